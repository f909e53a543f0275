// AfxWinInit, AfxWinTerm and the instance they keep (class_library_state.h; the layer's notes: platform/README.md).
#include "platform/mfc/class_library_state.h"

namespace {

struct ClassLibraryState {
  HINSTANCE Instance;
  int ShowCommand;
};

constinit ClassLibraryState g_ClassLibrary{nullptr, 0};

}  // namespace

// Records the instance and show command; the rest of the layer needs no
// set-up on this platform.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow) {
  g_ClassLibrary.Instance = hInstance;
  g_ClassLibrary.ShowCommand = nCmdShow;
  return TRUE;
}

void AfxWinTerm() { g_ClassLibrary = ClassLibraryState{nullptr, 0}; }

HINSTANCE AfxGetInstanceHandle() { return g_ClassLibrary.Instance; }
