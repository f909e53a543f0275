// What the program says when its command line names no mode.
#pragma once

// Writes the modes, one line each, the version and where the settings live
// to standard error.
void ShowUsage();
