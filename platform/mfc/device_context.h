// Device-context objects: a plain wrapper of a context handle, the paint
// context of one WM_PAINT and the client-area context of a window. The
// context objects close what they opened when they go away, on every way
// out of the code that made them.
#pragma once

#include "platform/win32/win32.h"

class CWnd;

// A palette handle the window object can select into a context. Not owned:
// the object never creates or deletes a palette.
class CPalette {
 public:
  HPALETTE m_hObject = nullptr;

  CPalette() = default;
  explicit CPalette(HPALETTE palette) : m_hObject(palette) {}
  operator HPALETTE() const { return m_hObject; }
};

// A device context handle; it owns nothing.
class CDC {
 public:
  HDC m_hDC = nullptr;

  CDC() = default;
  explicit CDC(HDC dc) : m_hDC(dc) {}
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  operator HDC() const { return m_hDC; }
  // Fills the rectangle with one colour.
  void FillSolidRect(const RECT* rect, COLORREF colour);
  // Selects the palette into the context (bForceBackground FALSE: as the
  // foreground palette); returns the palette selected before.
  HPALETTE SelectPalette(CPalette* pPalette, BOOL bForceBackground);
};

// The paint context of a window: painting begins when it is made and ends
// when it goes away.
class CPaintDC : public CDC {
 public:
  PAINTSTRUCT m_ps{};

  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

 private:
  HWND m_hWnd;
};

// A context on a window's client area, released when it goes away.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 private:
  HWND m_hWnd;
};
