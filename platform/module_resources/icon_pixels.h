// The pixels of an icon resource at a chosen size: the dialog's icon control
// shows them, and a window's icon can be set from them (the windows of ours,
// the dialogs' and zorvane-hack's own all take the same one).
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <vector>

// Decodes icon resource `name` (MAKEINTRESOURCEA) as `side` × `side` pixels of
// four bytes (red, green, blue, alpha), rows top first. The resource's image
// nearest above that side is scaled to it. Returns false, leaving `rgba`
// empty, when there is no such icon or `side` is not positive.
bool LoadIconRgba(LPCSTR name, int side, std::vector<std::uint8_t>& rgba);

// The same pixels as 0xAARRGGBB values, the form X window icons take.
bool LoadIconArgb(LPCSTR name, int side, std::vector<std::uint32_t>& argb);

// The sides of the pictures a window's icon carries.
constexpr int WindowIconSides[] = {32, 64};

// The icon resource's pictures at WindowIconSides in the layout of the
// _NET_WM_ICON property: for each, its width, its height and its 0xAARRGGBB
// pixels, one value per unsigned long, as Xlib takes a format-32 property.
// Empty when the resource has no pictures.
std::vector<unsigned long> LoadWindowIconProperty(LPCSTR name);
