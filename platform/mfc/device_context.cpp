// CDC, CPaintDC and CClientDC (device_context.h; the layer's notes: platform/README.md).
#include "platform/mfc/device_context.h"

#include "platform/mfc/wnd.h"

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) { FillSolidRectDC(m_hDC, rect, colour); }

HPALETTE CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  return ::SelectPalette(m_hDC, pPalette != nullptr ? pPalette->m_hObject : nullptr, bForceBackground);
}

// Begins painting the window.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = BeginPaint(m_hWnd, &m_ps); }

// Ends painting the window.
CPaintDC::~CPaintDC() { EndPaint(m_hWnd, &m_ps); }

// Opens a context on the window's client area.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) { m_hDC = GetDC(m_hWnd); }

// Releases the client-area context.
CClientDC::~CClientDC() {
  if (m_hDC != nullptr) ReleaseDC(m_hWnd, m_hDC);
}
