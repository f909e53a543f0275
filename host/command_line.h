// Reading the command line the way the platform's display settings write it:
// the tail after the program name, and decimal window handles in it.
#pragma once

#include "platform/win32/win32.h"

// The command-line tail of the process: what follows the program name and
// the blanks after it.
const char* FindCommandTail();

// The same rules applied to a given command line; returns a pointer into it.
const char* FindCommandTailIn(const char* commandLine);

// Decimal digits at the start of text as an unsigned 32-bit handle, wrapping
// on overflow; 0 when the text does not start with a digit.
HWND ParseWindowHandle(const char* text);
