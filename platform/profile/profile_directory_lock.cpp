// The profile directory's writers' lock and its bounded wait
// (profile_directory_lock.h; the layer's notes: platform/README.md).
#include "platform/profile/profile_directory_lock.h"

#include "platform/win32/monotonic_clock.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr long long WaitNanoseconds = 1'000'000'000;
// After the wait has run out the timer goes on ticking at this interval, so
// that a wait entered just after a tick is still cut short.
constexpr long long RetickNanoseconds = 10'000'000;

struct LockState {
  bool WentWithoutLast = false;  // the last wait ran out; the lock was not had since
};

LockState g_Lock;

timespec Duration(long long nanoseconds) {
  return {static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

// The signal that cuts a wait short; nothing else in the program uses it.
int WakeSignal() { return SIGRTMIN + 3; }

void OnWakeSignal(int) {}

enum class Wait { Taken, RanOut, Failed };

// Tries the lock without waiting, for as long as a wait would last, when no
// timer can cut a blocking wait short.
Wait PollForLock(int fd, std::int64_t deadline) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Wait::Taken;
    if (errno != EWOULDBLOCK && errno != EINTR) return Wait::Failed;
    if (MonotonicNanoseconds() >= deadline) return Wait::RanOut;
    timespec pause = Duration(2'000'000);
    nanosleep(&pause, nullptr);
  }
}

// Waits in flock, which hands the lock over in turn to those who wait, for at
// most WaitNanoseconds: a timer sends this thread alone a signal whose
// handler does nothing but end the wait. The signal's disposition and this
// thread's signal mask are given back afterwards.
Wait WaitForLock(int fd) {
  const std::int64_t deadline = MonotonicNanoseconds() + WaitNanoseconds;
  const int wake = WakeSignal();
  struct sigaction onWake {};
  struct sigaction previousAction {};
  onWake.sa_handler = OnWakeSignal;
  sigemptyset(&onWake.sa_mask);
  onWake.sa_flags = 0;  // no SA_RESTART: the signal ends the flock
  if (sigaction(wake, &onWake, &previousAction) != 0) return PollForLock(fd, deadline);
  sigset_t wakeOnly;
  sigset_t previousMask;
  sigemptyset(&wakeOnly);
  sigaddset(&wakeOnly, wake);
  pthread_sigmask(SIG_UNBLOCK, &wakeOnly, &previousMask);

  sigevent toThisThread{};
  toThisThread.sigev_notify = SIGEV_THREAD_ID;
  toThisThread.sigev_signo = wake;
  toThisThread._sigev_un._tid = gettid();  // sigev_notify_thread_id
  timer_t timer{};
  Wait result;
  if (timer_create(CLOCK_MONOTONIC, &toThisThread, &timer) != 0) {
    result = PollForLock(fd, deadline);
  } else {
    itimerspec when{};
    when.it_value = Duration(WaitNanoseconds);
    when.it_interval = Duration(RetickNanoseconds);
    timer_settime(timer, 0, &when, nullptr);
    for (;;) {
      if (flock(fd, LOCK_EX) == 0) {
        result = Wait::Taken;
        break;
      }
      if (errno != EINTR) {
        result = Wait::Failed;
        break;
      }
      // Our timer, or another signal of the process, ended the wait.
      if (MonotonicNanoseconds() >= deadline) {
        result = Wait::RanOut;
        break;
      }
    }
    timer_delete(timer);
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  sigaction(wake, &previousAction, nullptr);
  return result;
}

}  // namespace

DirectoryLock LockProfileDirectory(int fd, const std::string& directory, const char* fileName) {
  if (fd < 0) return DirectoryLock::Failed;
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      g_Lock.WentWithoutLast = false;
      return DirectoryLock::Taken;
    }
    if (errno != EINTR) break;
  }
  if (errno != EWOULDBLOCK) return DirectoryLock::Failed;
  if (g_Lock.WentWithoutLast) return DirectoryLock::WentWithout;
  switch (WaitForLock(fd)) {
    case Wait::Taken:
      return DirectoryLock::Taken;
    case Wait::Failed:
      return DirectoryLock::Failed;
    case Wait::RanOut:
      break;
  }
  g_Lock.WentWithoutLast = true;
  std::fprintf(stderr, "%s: another process has held the lock on %s for a second; writing %s without it\n",
               program_invocation_short_name, directory.c_str(), fileName);
  return DirectoryLock::WentWithout;
}
