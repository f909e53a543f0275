// CHelixSaverWnd's operations: the scene and the settings file behind the
// framework's four (helix_saver_wnd.h).
#include "framework/helix_saver_wnd.h"

#include "scene/random_source.h"
#include "scene/render_context.h"
#include "scene/scene_buffers.h"
#include "settings/settings_file.h"

#include <ctime>

const MessageMap* CHelixSaverWnd::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapMessage<WM_TIMER, &CHelixSaverWnd::OnTimer>(),
      MapMessage<WM_SIZE, &CHelixSaverWnd::OnSize>(),
  };
  static constexpr MessageMap map{&CScreenSaverWnd::ClassMessageMap, entries};
  return &map;
}

// The settings reader is called on this class directly: the object is still
// being built, so no virtual call is meant here.
CHelixSaverWnd::CHelixSaverWnd() {
  SeedRandomSource(static_cast<unsigned>(std::time(nullptr)));
  CHelixSaverWnd::LoadSettings();
}

// Stores first, while the settings still describe this run, then frees the
// buffers; both calls are direct for the same reason as in the constructor.
CHelixSaverWnd::~CHelixSaverWnd() {
  CHelixSaverWnd::StoreSettings();
  FreeSceneBuffers();
}

void CHelixSaverWnd::DrawFrame(CDC*) {
  if (SceneReady) DrawScene();
}

void CHelixSaverWnd::InitScene() { InitSceneOnWindow(m_hWnd); }

void CHelixSaverWnd::StoreSettings() { StoreSettingsToFile(); }

void CHelixSaverWnd::LoadSettings() { LoadSettingsFromFile(); }

// Every tick, whatever its id, is first given to the close rules.
void CHelixSaverWnd::OnTimer(std::uintptr_t) {
  Default();
  RequestSceneFrame(m_hWnd);
}

// The scene reads the new client area itself: where the figure goes depends
// on the window's place among the monitors too.
void CHelixSaverWnd::OnSize(UINT, int, int) {
  Default();
  if (SceneReady) ResizeScene(m_hWnd);
}
