// The class library's process state: set up once before the first window
// object handles a message, shut down when the saver window is gone.
#pragma once

#include "platform/win32/win32.h"

// Sets the class library up for the process with its module instance.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Shuts the process state down again.
void AfxWinTerm();
// The instance given to AfxWinInit; null before it and after AfxWinTerm.
HINSTANCE AfxGetInstanceHandle();
