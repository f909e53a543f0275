// CScreenSaverWnd: the framework's saver window object. It adds the four
// operations a screen saver overrides (draw a frame, set up drawing, store
// and load the settings), erases in black, paints through DrawFrame and
// sends every message it does not handle through the host's close rules.
#pragma once

#include "platform/mfc/class_library.h"

class CScreenSaverWnd : public CWnd {
  DECLARE_RUNTIME_CLASS();
  DECLARE_WINDOW_MESSAGE_MAP();

 public:
  BOOL m_bEraseBackground;  // while TRUE, an erase paints the client area black
  CPalette* m_pPalette;     // not owned; selected and realised on every paint while set

  // Registers the object as g_pSaverWnd.
  CScreenSaverWnd();
  // Clears g_pSaverWnd.
  ~CScreenSaverWnd() override;

  // Draws the current picture into the context. The base does nothing.
  virtual void DrawFrame(CDC* pDC);
  // Sets up drawing once the native window exists. The base does nothing.
  virtual void InitScene();
  // Writes the settings to their store. The base does nothing.
  virtual void StoreSettings();
  // Reads the settings from their store. The base does nothing.
  virtual void LoadSettings();

  // The host's close rules, then the platform's default processing.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // WM_CREATE: default processing; then the settings and the scene.
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // WM_ERASEBKGND: black fill while m_bEraseBackground; always TRUE.
  BOOL OnEraseBkgnd(CDC* pDC);
  // WM_PAINT: a paint context, the palette if any, DrawFrame.
  void OnPaint();
  // WM_QUERYNEWPALETTE: realises the palette; FALSE without one.
  BOOL OnQueryNewPalette();
  // WM_PALETTECHANGED: realises the palette again unless this window changed it.
  void OnPaletteChanged(CWnd* pFocusWnd);
};

// The one saver window object; null before it is built and after it is gone.
extern CScreenSaverWnd* g_pSaverWnd;
