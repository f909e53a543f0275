// The platform's filter list of the file-open dialog in the form FLTK's file
// chooser takes.
#pragma once

#include "platform/win32/win32.h"

#include <string>

// Turns the platform's filter list (double-NUL ended pairs) into the file
// chooser's form: "Description (pattern)" entries separated by tabs, "*.*"
// becoming "*" and several patterns "{a,b}".
std::string FileChooserFilter(LPCSTR filter);
