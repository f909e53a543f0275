#include "framework/screen_saver_wnd.h"

// NOTE: the framework's one include from the host above it: by design the
// object's default processing is the host's close rules (SaverDefaultProc).
#include "host/close_rules.h"

constinit CScreenSaverWnd* g_pSaverWnd = nullptr;

DEFINE_RUNTIME_CLASS(CScreenSaverWnd, CWnd)

const MessageMap* CScreenSaverWnd::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapMessage<WM_CREATE, &CScreenSaverWnd::OnCreate>(),
      MapMessage<WM_ERASEBKGND, &CScreenSaverWnd::OnEraseBkgnd>(),
      MapMessage<WM_PAINT, &CScreenSaverWnd::OnPaint>(),
      MapMessage<WM_QUERYNEWPALETTE, &CScreenSaverWnd::OnQueryNewPalette>(),
      MapMessage<WM_PALETTECHANGED, &CScreenSaverWnd::OnPaletteChanged>(),
  };
  static constexpr MessageMap map{&CWnd::ClassMessageMap, entries};
  return &map;
}

// Registers the singleton.
CScreenSaverWnd::CScreenSaverWnd() : m_bEraseBackground(TRUE), m_pPalette(nullptr) { g_pSaverWnd = this; }

// Clears the singleton.
CScreenSaverWnd::~CScreenSaverWnd() { g_pSaverWnd = nullptr; }

void CScreenSaverWnd::DrawFrame(CDC*) {}
void CScreenSaverWnd::InitScene() {}
void CScreenSaverWnd::StoreSettings() {}
void CScreenSaverWnd::LoadSettings() {}

// Unhandled messages and Default() go through the close rules.
LRESULT CScreenSaverWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return SaverDefaultProc(m_hWnd, message, wParam, lParam);
}

// Creation fails when the default processing refuses it; otherwise the
// settings are read again and the scene set up.
int CScreenSaverWnd::OnCreate(LPCREATESTRUCT) {
  if (Default() == -1) return -1;
  LoadSettings();
  InitScene();
  return 0;
}

// Paints the whole client area black while erasing is on.
BOOL CScreenSaverWnd::OnEraseBkgnd(CDC* pDC) {
  if (m_bEraseBackground) {
    RECT client{};
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(0, 0, 0));
  }
  return TRUE;
}

// One frame; the paint context ends on every way out.
void CScreenSaverWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_pPalette != nullptr) {
    dc.SelectPalette(m_pPalette, FALSE);
    RealizePalette(dc.m_hDC);
  }
  DrawFrame(&dc);
}

// Maps the palette into the system palette through a client context.
BOOL CScreenSaverWnd::OnQueryNewPalette() {
  if (m_pPalette == nullptr) return FALSE;
  CClientDC dc(this);
  dc.SelectPalette(m_pPalette, FALSE);
  RealizePalette(dc.m_hDC);
  return TRUE;
}

// Another window changed the system palette: realise ours again.
void CScreenSaverWnd::OnPaletteChanged(CWnd* pFocusWnd) {
  if (pFocusWnd != this) OnQueryNewPalette();
}
