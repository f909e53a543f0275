// Descriptors that the message loop watches beside the X connection: when
// one is readable while GetMessageA waits, its callback runs there (for
// instance the read end of a self-pipe that a signal handler writes to; the
// callback then posts a message). No X headers: any layer may include this.
#pragma once

using MessageLoopWatchCallback = void (*)(int fd, void* context);

// Starts watching fd; FALSE when fd is negative or the table (8) is full.
// Watching an fd again replaces its callback.
int WatchDescriptorInMessageLoop(int fd, MessageLoopWatchCallback onReadable, void* context);

// Stops watching fd.
void UnwatchDescriptorInMessageLoop(int fd);
