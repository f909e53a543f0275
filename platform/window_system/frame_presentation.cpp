// The pacing and the CPU share after each presented frame, and the test
// hooks that turn either off.
#include "platform/window_system/frame_presentation.h"

#include "platform/posix/thread_cpus.h"
#include "platform/win32/test_hooks.h"
#include "platform/window_system/frame_cpu_share.h"
#include "platform/window_system/timers.h"

#include <algorithm>

namespace {

struct PresentationState {
  bool PaceSwaps = true;
  bool ShareCpus = true;
  bool CpuShareStarted = false;
  FrameCpuShare CpuShare;
};

PresentationState g_Presentation;

// Takes a paced frame that took `busyNs` of a window whose period is
// `periodNs`, and lets the threads use the CPUs that the rule then gives,
// of those the process has now.
void ShareCpusAfterFrame(std::int64_t busyNs, std::int64_t periodNs) {
  if (!g_Presentation.CpuShareStarted) {
    g_Presentation.CpuShareStarted = true;
    g_Presentation.CpuShare = StartFrameCpuShare(ProcessCpuCount());
  }
  const int before = g_Presentation.CpuShare.Allowed;
  const int allowed = TakeFrameForCpuShare(g_Presentation.CpuShare, busyNs, periodNs);
  if (allowed != before) FitFrameCpuShare(g_Presentation.CpuShare, ConfineThreadsToCpus(allowed));
}

}  // namespace

void FramePresented(HWND window, FramePresentation& frames, std::int64_t swappedNs) {
  // The frame began when its timers were let go, or at the last swap if
  // nothing held them.
  const std::int64_t frameStart = std::max(frames.LastSwapNs, WindowTimersHeldUntil(window));
  if (g_Presentation.PaceSwaps) {
    // A paint that came before the hold ended (an exposure) counts as light.
    if (g_Presentation.ShareCpus && frames.LastSwapNs != 0) {
      ShareCpusAfterFrame(std::max<std::int64_t>(0, swappedNs - frameStart), frames.Pacing.PeriodNs);
    }
    const std::int64_t holdUntil = PaceSwap(frames.Pacing, swappedNs);
    if (holdUntil != 0) HoldWindowTimers(window, holdUntil);
  }
  HoldWindowTimersAfterSwap(window, swappedNs);
  frames.LastSwapNs = swappedNs;
}

void TestHookPaceSwaps(bool pace) { g_Presentation.PaceSwaps = pace; }
void TestHookShareCpus(bool share) { g_Presentation.ShareCpus = share; }
