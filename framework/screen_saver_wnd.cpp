// CScreenSaverWnd's message handlers and its empty operations, and
// g_pSaverWnd (screen_saver_wnd.h).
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

CScreenSaverWnd::CScreenSaverWnd() : m_bEraseBackground(TRUE), m_pPalette(nullptr) { g_pSaverWnd = this; }

CScreenSaverWnd::~CScreenSaverWnd() { g_pSaverWnd = nullptr; }

void CScreenSaverWnd::DrawFrame(CDC*) {}
void CScreenSaverWnd::InitScene() {}
void CScreenSaverWnd::StoreSettings() {}
void CScreenSaverWnd::LoadSettings() {}

LRESULT CScreenSaverWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return SaverDefaultProc(m_hWnd, message, wParam, lParam);
}

int CScreenSaverWnd::OnCreate(LPCREATESTRUCT) {
  if (Default() == -1) return -1;
  LoadSettings();
  InitScene();
  return 0;
}

BOOL CScreenSaverWnd::OnEraseBkgnd(CDC* pDC) {
  if (m_bEraseBackground) {
    RECT client{};
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB(0, 0, 0));
  }
  return TRUE;
}

// The paint context ends on every way out.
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

void CScreenSaverWnd::OnPaletteChanged(CWnd* pFocusWnd) {
  if (pFocusWnd != this) OnQueryNewPalette();
}
