// Descriptors that the message loop watches beside its own: when one is
// readable while GetMessageA waits, its callback runs there (for instance the
// read end of a self-pipe that a signal handler writes to; the callback then
// posts a message). Plain POSIX: any layer may include this.
#pragma once

#include <ctime>

using MessageLoopWatchCallback = void (*)(int fd, void* context);

// Starts watching fd; FALSE when fd is negative or the table (8) is full.
// Watching an fd again replaces its callback.
int WatchDescriptorInMessageLoop(int fd, MessageLoopWatchCallback onReadable, void* context);

// Stops watching fd.
void UnwatchDescriptorInMessageLoop(int fd);

// The loop's wait: polls loopFd (when not negative) and the watched
// descriptors for at most timeout (null: no limit), then runs the callbacks
// of the watched descriptors that are readable. Returns at once when there
// is nothing to poll; a signal ends the wait early.
void PollLoopDescriptors(int loopFd, const timespec* timeout);

// Whether any descriptor is watched.
bool AnyDescriptorWatched();
