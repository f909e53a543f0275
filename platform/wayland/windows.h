// The Wayland side of window life: the one full-screen window as a surface
// on every output, shown, hidden and destroyed.
#pragma once

#include "platform/wayland/native_window.h"
#include "platform/wayland/wayland_connection.h"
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

// Outputs that come and go while the window is up: a new one gets a
// covering surface (black, once configured); one that goes takes its
// surface, and the figure follows the drawing output (DrawingOutput) to
// wherever it now is, the window taking that output's size in pixels; with
// no output left the saver draws nothing until one comes.
void CoverArrivedOutput(const WaylandOutput& output);
void UncoverLeavingOutput(const WaylandOutput& output);
// Asks the keyboard back for our overlays after a surface of ours that had
// it went with its output.
void AskKeyboardBack();
// The output's scale or mode changed: the figure's buffer follows its scale.
void OutputRedescribed(const WaylandOutput& output);
void FollowDrawingOutput();
