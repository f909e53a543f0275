// The rules by which the full-screen saver closes: a key, a button, a mouse
// movement beyond the threshold, loss of activation or a power event.
#pragma once

#include "platform/win32/win32.h"

// The default window procedure of the saver window object: the close rules,
// then the platform's default processing.
LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the close rules close the running full-screen saver on this input
// message, with the cursor at `cursor` in screen coordinates (only
// WM_MOUSEMOVE looks at it): a key, a button, a movement beyond the
// threshold from ReferenceCursor, the loss of activation, a power event.
// Nothing closes a preview, a saver already closing or one whose password is
// being verified. It only reads SaverHostState: what a close does (the
// WM_CLOSE, the new reference point) is SaverDefaultProc's.
bool InputClosesSaver(UINT message, WPARAM wParam, POINT cursor);

// The saver window's close test for the platform's watch over long frames
// (CloseAtOnceTest): TRUE when the message would close the window at once,
// that is when it is WM_CLOSE or an input that the close rules close on,
// and the close then goes ahead without a password prompt. It only reads
// SaverHostState: the platform calls it from another thread while the
// window's thread is painting, and a paint writes nothing of the host's.
BOOL SaverClosesAtOnce(HWND window, UINT message, WPARAM wParam, POINT cursor);
