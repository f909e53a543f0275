// The program's start: the mode dispatcher.
#pragma once

#include "platform/win32/win32.h"

// Reads the mode from the command-line tail, runs it and returns the exit
// code.
int SaverMain(HINSTANCE instance, const char* tail);
