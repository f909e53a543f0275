// InstallTerminationSignals and EndByTerminationSignal on Windows: a program
// of the window subsystem gets no termination signals; the system closes it
// through its windows' messages (WM_CLOSE, WM_ENDSESSION), which the program
// handles already.
#include "platform/win32/win32.h"

int InstallTerminationSignals() { return TRUE; }

void EndByTerminationSignal() {}
