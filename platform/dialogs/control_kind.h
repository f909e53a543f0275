// The kinds of control a dialog template can describe, told apart by the
// platform's class name and style value.
#pragma once

#include "platform/module_resources/resource_table.h"

enum class ControlKind { GroupBox, CheckBox, PushButton, Edit, Slider, Label, Icon, Other };

// The kind of control a template item describes, from its class and style.
ControlKind ControlKindOf(const DialogItemTemplate& item);
