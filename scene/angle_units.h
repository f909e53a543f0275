// The saver's single-precision factors between degrees and radians, in a
// header of their own that includes nothing: the settings' values, which
// zorvane-hack links, convert with the same factor as the scene and the
// dialog.
#pragma once

constexpr float DegreesToRadians = 0.017453292f;         // exactly 0.01745329238474369
constexpr float RadiansToDegrees = 180.0f / 3.1415927f;  // exactly 57.2957763671875
static_assert(static_cast<double>(RadiansToDegrees) == 57.2957763671875);
static_assert(static_cast<double>(DegreesToRadians) == 0.01745329238474369);
