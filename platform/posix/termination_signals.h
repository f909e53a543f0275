// SIGTERM, SIGINT and SIGHUP as requests to end the program. The handlers
// only write a byte to a self-pipe; a loop watches its read end and takes the
// request there, outside the handler: the message loop (InstallTerminationSignals
// in win32.h has it close every window) and the modal dialog's. Plain POSIX:
// no X headers.
#pragma once

// Creates the self-pipe (non-blocking, close-on-exec) and installs the three
// handlers. Call it first thing in the start-up: a signal that arrives later
// is kept until a loop reads it. Calling it again does nothing; a forked
// child that calls it gets a pipe of its own. FALSE when the pipe or a
// handler cannot be set up.
int InstallTerminationHandlers();

// The read end of the self-pipe, for a loop to wait on; -1 before
// InstallTerminationHandlers.
int TerminationSignalDescriptor();

// Empties the self-pipe and says whether a termination signal had arrived
// since the last call.
bool TakeTerminationRequest();

// From this call on, the process ends by the last termination signal that
// arrived, if one did, once exit() has run everything else: the static
// objects' destructors and the handlers registered with atexit.
void EndByTakenTerminationSignal();
