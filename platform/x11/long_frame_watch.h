// The reading half of the watch over long frames on X: the table's
// StartInputWatch, StopInputWatch and TakeWatchedWindowOffScreen
// (window_system/back_end.h says what each must do).
#pragma once

#include "platform/window_system/input_watch.h"

bool StartInputWatch(HWND window, const InputWatchSink& sink);
void StopInputWatch();
void TakeWatchedWindowOffScreen();
