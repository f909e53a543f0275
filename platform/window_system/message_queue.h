// The thread's queues as the event translation and the window code see them.
#pragma once

#include "platform/win32/win32.h"

// Appends an input message (key, button, pointer); a pointer movement that
// follows another one of the same window replaces it. FALSE when full.
bool QueueInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Remembers where the pointer was last seen (root coordinates), for the
// position that every message carries.
void NotePointerPosition(int rootX, int rootY);

// Remembers the character that a key press produced, for TranslateMessage.
void NoteKeyCharacter(LPARAM keyData, unsigned char character);
