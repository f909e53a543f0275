// The watched descriptors and the poll on them, never a sleep loop.
#include "platform/posix/message_loop_watch.h"

#include <poll.h>

#include <array>

namespace {

struct Watch {
  int Fd;
  MessageLoopWatchCallback OnReadable;
  void* Context;
};

constexpr int MaxWatches = 8;

struct WatchTable {
  std::array<Watch, MaxWatches> Watches{};
  int WatchCount = 0;
};

WatchTable g_Watches;

}  // namespace

int WatchDescriptorInMessageLoop(int fd, MessageLoopWatchCallback onReadable, void* context) {
  if (fd < 0 || onReadable == nullptr) return 0;
  for (int i = 0; i < g_Watches.WatchCount; ++i) {
    if (g_Watches.Watches[i].Fd == fd) {
      g_Watches.Watches[i] = {fd, onReadable, context};
      return 1;
    }
  }
  if (g_Watches.WatchCount == MaxWatches) return 0;
  g_Watches.Watches[g_Watches.WatchCount++] = {fd, onReadable, context};
  return 1;
}

void UnwatchDescriptorInMessageLoop(int fd) {
  for (int i = 0; i < g_Watches.WatchCount; ++i) {
    if (g_Watches.Watches[i].Fd == fd) {
      g_Watches.Watches[i] = g_Watches.Watches[--g_Watches.WatchCount];
      return;
    }
  }
}

bool AnyDescriptorWatched() { return g_Watches.WatchCount > 0; }

void PollLoopDescriptors(int loopFd, const timespec* timeout) {
  std::array<pollfd, MaxWatches + 1> fds{};
  int count = 0;
  if (loopFd >= 0) fds[count++] = {loopFd, POLLIN, 0};
  const int firstWatch = count;
  // The callbacks may change the table, so work on a copy of it.
  std::array<Watch, MaxWatches> watches = g_Watches.Watches;
  const int watchCount = g_Watches.WatchCount;
  for (int i = 0; i < watchCount; ++i) fds[count++] = {watches[i].Fd, POLLIN, 0};
  if (count == 0) return;
  int ready = ppoll(fds.data(), static_cast<nfds_t>(count), timeout, nullptr);
  if (ready <= 0) return;  // timeout, or a signal (EINTR): the caller looks again
  for (int i = 0; i < watchCount; ++i) {
    if (fds[firstWatch + i].revents != 0) watches[i].OnReadable(watches[i].Fd, watches[i].Context);
  }
}
