// Termination signals through a self-pipe.
#include "platform/posix/termination_signals.h"

#include "platform/posix/message_loop_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// LeakSanitizer's check, present only in a build with it.
extern "C" [[gnu::weak]] void __lsan_do_leak_check();  // NOLINT(bugprone-reserved-identifier)

namespace {

constexpr int TerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct TerminationState {
  int ReadEnd = -1;
  int WriteEnd = -1;
  pid_t Owner = 0;                       // the process that installed the handlers
  volatile sig_atomic_t LastSignal = 0;  // the last one that arrived, or 0
  bool EndBySignal = false;
};

TerminationState g_Termination;

// The handler: one byte into the pipe, nothing else. A process forked from
// ours without exec shares the pipe; there the signal gets its default
// action instead, so the parent never sees the child's signal.
void OnTerminationSignal(int signalNumber) {
  const int savedErrno = errno;
  if (getpid() != g_Termination.Owner) {
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
  } else {
    g_Termination.LastSignal = signalNumber;
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a request; losing this byte loses nothing.
    [[maybe_unused]] ssize_t written = write(g_Termination.WriteEnd, &byte, 1);
  }
  errno = savedErrno;
}

// Run by exit() after the static objects' destructors and the atexit
// handlers, which are registered once the program has started: the C
// library's ending of the loaded objects (where the destructor functions
// run) was registered before them. The settings are stored by then.
[[gnu::destructor]] void EndByTheSignalTaken() {
  if (!g_Termination.EndBySignal || g_Termination.Owner != getpid()) return;
  const int signalNumber = g_Termination.LastSignal;
  if (signalNumber == 0) return;
  // The leak checker of a sanitizer build checks after this function, which
  // would end the process first: it checks here instead.
  if (__lsan_do_leak_check != nullptr) __lsan_do_leak_check();
  std::fflush(nullptr);
  signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
}

}  // namespace

void EndByTakenTerminationSignal() { g_Termination.EndBySignal = true; }

int InstallTerminationHandlers() {
  if (g_Termination.ReadEnd >= 0) {
    if (g_Termination.Owner == getpid()) return 1;
    // A forked child that wants the handlers for itself gets a pipe of its
    // own: the inherited one is the parent's.
    UnwatchDescriptorInMessageLoop(g_Termination.ReadEnd);
    close(g_Termination.ReadEnd);
    close(g_Termination.WriteEnd);
    g_Termination.ReadEnd = g_Termination.WriteEnd = -1;
  }
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return 0;
  g_Termination.ReadEnd = ends[0];
  g_Termination.WriteEnd = ends[1];
  g_Termination.Owner = getpid();

  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes elsewhere carry on; the loop's poll returns
  // early either way and finds the pipe readable.
  action.sa_flags = SA_RESTART;
  int installed = 1;
  for (int signalNumber : TerminationSignals) {
    if (sigaction(signalNumber, &action, nullptr) != 0) installed = 0;
  }
  return installed;
}

int TerminationSignalDescriptor() { return g_Termination.ReadEnd; }

bool TakeTerminationRequest() {
  if (g_Termination.ReadEnd < 0) return false;
  bool requested = false;
  char bytes[64];
  for (;;) {
    ssize_t n = read(g_Termination.ReadEnd, bytes, sizeof bytes);
    if (n > 0) {
      requested = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return requested;
  }
}
