// SIGTERM, SIGINT and SIGHUP end the program the way a close does. The
// handlers only write a byte to a self-pipe; the message loop watches its
// read end and posts WM_CLOSE to every top-level window of ours, so each
// window goes away through its normal path and the settings are stored.
// With no window at all the program ends through exit(0), outside the
// handler, so the static objects are destroyed (and store the settings).
// No X headers: the start-up and the dialogs may include this.
#pragma once

// Creates the self-pipe, installs the three handlers and has the message
// loop watch the pipe. Call it once, first thing in the start-up: a signal
// that arrives later is kept until a loop reads it. Calling it again does
// nothing. FALSE when the pipe or a handler cannot be set up.
int InstallTerminationSignals();

// The read end of the self-pipe (non-blocking, close-on-exec), for a loop
// other than the message loop (the modal dialog's) to wait on; -1 before
// InstallTerminationSignals.
int TerminationSignalDescriptor();

// Empties the self-pipe and says whether a termination signal had arrived
// since the last call.
bool TakeTerminationRequest();
