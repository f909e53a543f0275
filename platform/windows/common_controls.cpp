// The common controls' window classes (the dialog's sliders are
// "msctls_trackbar32") are registered before the program runs, so that a
// dialog template that names them can be created. Nothing refers to this
// file's object: the program's link takes the whole library
// (platform/mfc/CMakeLists.txt).
#include "platform/win32/win32.h"

namespace {

struct CommonControlClasses {
  CommonControlClasses() {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&classes);
  }
};

const CommonControlClasses Registered;

}  // namespace
