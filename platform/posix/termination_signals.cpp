// Termination signals through a self-pipe.
#include "platform/posix/termination_signals.h"

#include "platform/posix/message_loop_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

struct TerminationState {
  int ReadEnd = -1;
  int WriteEnd = -1;
  pid_t Owner = 0;  // the process that installed the handlers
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
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a request; losing this byte loses nothing.
    [[maybe_unused]] ssize_t written = write(g_Termination.WriteEnd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

// Creates the pipe and installs the handlers.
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
  for (int signalNumber : kTerminationSignals) {
    if (sigaction(signalNumber, &action, nullptr) != 0) installed = 0;
  }
  return installed;
}

// The pipe's read end, or -1.
int TerminationSignalDescriptor() { return g_Termination.ReadEnd; }

// Empties the pipe; true when anything was in it.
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
