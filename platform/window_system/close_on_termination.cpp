// A termination signal ends the program the way a close does: the message
// loop watches the termination pipe and posts WM_CLOSE to every top-level
// window of ours, so each window goes away through its normal path and the
// settings are stored. With no window at all the program ends through
// exit(0), outside the handler, so the static objects are destroyed (and
// store the settings).
#include "platform/posix/message_loop_watch.h"
#include "platform/posix/termination_signals.h"
#include "platform/win32/win32.h"
#include "platform/window_system/window_table.h"

#include <cstdlib>

namespace {

// Asks every top-level window of ours to close; with none, ends the program.
void CloseEverythingOnRequest(int, void*) {
  if (!TakeTerminationRequest()) return;
  int asked = 0;
  for (const auto& record : WindowRecords()) {
    // A preview's parent is another program's window: the preview is the
    // top of our own tree.
    const bool topLevel = record->Parent == nullptr || !record->ParentIsOurs;
    if (!topLevel || record->Destroying) continue;
    if (PostMessageA(record->Handle, WM_CLOSE, 0, 0)) asked += 1;
  }
  if (asked == 0) std::exit(0);
}

}  // namespace

// Installs the handlers and has the message loop watch their pipe.
int InstallTerminationSignals() {
  const int installed = InstallTerminationHandlers();
  const int descriptor = TerminationSignalDescriptor();
  if (descriptor < 0 || !WatchDescriptorInMessageLoop(descriptor, CloseEverythingOnRequest, nullptr)) return 0;
  return installed;
}

// The layer's termination signals are the POSIX ones.
void EndByTerminationSignal() { EndByTakenTerminationSignal(); }
