// The Wayland side of window life: the one full-screen window as a surface
// on every output, shown, hidden and destroyed.
#pragma once

#include "platform/wayland/native_window.h"
#include "platform/window_system/back_end.h"

WaylandWindow* CreateWaylandWindow(const WindowRecord& record, HWND parent, int x, int y);
WaylandSurface* WaylandWindowSurface(WaylandWindow& native);
void ShowWaylandWindow(WaylandWindow& native, bool raised);
void HideWaylandWindow(WaylandWindow& native);
void DestroyWaylandWindow(WindowRecord& record, bool alreadyGone);
// Frees what DestroyWaylandWindow left: the record itself.
void FreeWaylandWindow(WaylandWindow* native);
void SetWaylandTitle(WaylandWindow& native, const std::string& title);
// Our windows' handles by their number, and their numbers.
HWND HandleOfWaylandWindow(std::uint32_t nativeId);
std::uint32_t WaylandIdOfWindow(HWND window);
