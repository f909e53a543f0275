// The X11/GLX back end's table of operations.
#pragma once

#include "platform/window_system/back_end.h"

const BackEnd& X11BackEnd();
