// Running a modal dialog from a template record (DialogBoxParamA finds the
// program's templates by ordinal and comes here).
#pragma once

#include "platform/dialogs/dialog_template.h"
#include "platform/win32/win32.h"

// Builds the dialog `dialogTemplate` describes, owned by `owner` (none when
// null), runs it modally with `proc` as dialog procedure and returns the
// result given to EndDialog; -1 when no dialog can be made (no template, no
// display).
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
