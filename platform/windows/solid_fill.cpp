// FillSolidRectDC on Windows: a brush of the colour, for this fill only.
#include "platform/win32/win32.h"

BOOL FillSolidRectDC(HDC dc, const RECT* rect, COLORREF colour) {
  if (dc == nullptr || rect == nullptr) return FALSE;
  HBRUSH brush = CreateSolidBrush(colour);
  if (brush == nullptr) return FALSE;
  const BOOL filled = FillRect(dc, rect, brush) != 0 ? TRUE : FALSE;
  DeleteObject(brush);
  return filled;
}
