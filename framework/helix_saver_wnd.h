// CHelixSaverWnd: the program's saver window object. It binds the
// framework's four operations to the particle scene and the settings file.
// It has no state of its own: the scene and the settings are process-wide.
#pragma once

#include "framework/screen_saver_wnd.h"

#include <cstdint>

class CHelixSaverWnd : public CScreenSaverWnd {
  DECLARE_WINDOW_MESSAGE_MAP();

 public:
  // Seeds the random generator with the time, then reads the settings.
  CHelixSaverWnd();
  // Stores the settings, then frees the scene's buffers.
  ~CHelixSaverWnd() override;

  // One frame of the scene, once it is set up.
  void DrawFrame(CDC* pDC) override;
  // Rendering context, scene set-up, frame timer.
  void InitScene() override;
  // Writes the settings file.
  void StoreSettings() override;
  // Reads the settings file.
  void LoadSettings() override;

 protected:
  // WM_TIMER: the default processing, then a repaint without erasing.
  void OnTimer(std::uintptr_t nIDEvent);
  // WM_SIZE: the default processing, then, once the scene is set up, its
  // viewport and projection for the new size.
  void OnSize(UINT nType, int cx, int cy);
};

// The program's saver window object (framework/static_objects.cpp).
extern CHelixSaverWnd theSaverWnd;
