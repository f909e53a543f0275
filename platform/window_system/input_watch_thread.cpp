#include "platform/window_system/input_watch_thread.h"

#include "platform/posix/thread_cpus.h"

#include <signal.h>

namespace {

// Set by the window's thread before the thread starts; read by it.
struct WatchThread {
  InputWatchSink Sink{};
  WatchReading Reading{};
};

WatchThread g_WatchThread;

void* RunWatch(void*) {
  // Input must be judged at once however busy the drawing keeps its CPUs.
  const CpuConfinementExemption onEveryCpu;
  const WatchReading& reading = g_WatchThread.Reading;
  if (reading.Begin != nullptr) reading.Begin();
  for (;;) {
    reading.ReadAndReport();
    const WatchStep step = g_WatchThread.Sink.NextStep();
    if (step.Stop) return nullptr;
    if (step.JudgeNow) {
      reading.JudgeWhatWaits(step);
      continue;
    }
    reading.WaitForAnything(step);
  }
}

}  // namespace

bool StartInputWatchThread(pthread_t& thread, const InputWatchSink& sink, const WatchReading& reading) {
  g_WatchThread.Sink = sink;
  g_WatchThread.Reading = reading;
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const int started = pthread_create(&thread, nullptr, RunWatch, nullptr);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started == 0;
}
