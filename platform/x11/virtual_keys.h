// X key symbols to the platform's virtual-key codes.
#pragma once

#include <X11/X.h>

// The virtual-key code of an unshifted key symbol; 0xFF for keys that have
// none (they still arrive as key messages).
unsigned VirtualKeyFromKeysym(KeySym symbol);

// True for the Alt (and Meta) keys themselves.
bool IsAltKeysym(KeySym symbol);
