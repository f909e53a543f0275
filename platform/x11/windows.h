// The X side of window life: the table's entries for creating, showing,
// hiding and destroying windows (window_system/back_end.h says what each
// does).
#pragma once

#include "platform/win32/win32.h"

#include <string>

struct NativeSurface;
struct NativeWindow;
struct WindowRecord;

NativeWindow* CreateNativeWindow(const WindowRecord& record, HWND parent, int x, int y);
NativeSurface* WindowSurface(NativeWindow& native);
void FollowForeignParentSize(HWND child, HWND parent, int width, int height);
void ShowNativeWindow(NativeWindow& native, bool raised);
void HideNativeWindow(NativeWindow& native);
void DestroyNativeWindow(WindowRecord& record, bool alreadyGone);
void SetNativeTitle(NativeWindow& native, const std::string& title);
