// The whole window-object layer in one include.
#pragma once

#include "platform/mfc/class_library_state.h"
#include "platform/mfc/controls.h"
#include "platform/mfc/device_context.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/file_dialog.h"
#include "platform/mfc/message_map.h"
#include "platform/mfc/runtime_class.h"
#include "platform/mfc/wnd.h"
