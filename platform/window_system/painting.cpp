// Painting and device contexts: the pending paint and erase of each window,
// BeginPaint/EndPaint, the windows' own contexts and the screen's, the solid
// fill of an erase (the back end draws it), stock brushes and palettes
// (nothing to do on a TrueColor visual).
#include "platform/window_system/painting.h"

#include "platform/window_system/back_end.h"
#include "platform/window_system/window_table.h"

#include <cstring>

namespace {

struct StockBrush {
  COLORREF Colour;
  bool Hollow;
};

// WHITE, LTGRAY, GRAY, DKGRAY, BLACK and NULL brush, by stock number.
constexpr int StockBrushCount = 6;
const StockBrush StockBrushes[StockBrushCount] = {
    {RGB(255, 255, 255), false}, {RGB(192, 192, 192), false}, {RGB(128, 128, 128), false},
    {RGB(64, 64, 64), false},    {RGB(0, 0, 0), false},       {0, true},
};

// The palette every context starts with.
int g_DefaultPalette;
HPALETTE DefaultPalette() { return reinterpret_cast<HPALETTE>(&g_DefaultPalette); }

const StockBrush* StockBrushOf(HBRUSH brush) {
  for (const StockBrush& stock : StockBrushes) {
    if (reinterpret_cast<HBRUSH>(const_cast<StockBrush*>(&stock)) == brush) return &stock;
  }
  return nullptr;
}

// A context handed out by GetDC or BeginPaint: a window's own, or the screen's.
DeviceContext* ValidDc(HDC dc) {
  if (WindowRecord* record = FindRecordOfDc(dc)) return &record->Dc;
  DeviceContext* screen = ActiveBackEnd().ScreenDc();
  return (screen != nullptr && reinterpret_cast<HDC>(screen) == dc) ? screen : nullptr;
}

}  // namespace

// Marks a window of ours (all of them for null) for painting; with `erase`
// the paint erases the background first.
BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  if (window == nullptr) {
    for (auto& record : WindowRecords()) {
      record->NeedsPaint = true;
      record->NeedsErase = record->NeedsErase || erase;
    }
    return TRUE;
  }
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return FALSE;
  record->NeedsPaint = true;
  if (erase) record->NeedsErase = true;
  return TRUE;
}

// Starts painting: the window counts as painted, and WM_ERASEBKGND is sent
// first when an erase is pending. The context is the window's own.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr || paint == nullptr) return nullptr;
  HDC dc = reinterpret_cast<HDC>(&record->Dc);
  std::memset(paint, 0, sizeof *paint);
  paint->hdc = dc;
  paint->rcPaint = RECT{0, 0, record->Width, record->Height};
  bool erase = record->NeedsErase;
  record->NeedsPaint = false;
  record->NeedsErase = false;
  if (erase) paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

// Ends painting.
BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return FindWindowRecord(window) != nullptr ? TRUE : FALSE; }

// The window's own context for its whole life; the screen's for null.
HDC GetDC(HWND window) {
  if (window == nullptr) return reinterpret_cast<HDC>(ActiveBackEnd().ScreenDc());
  WindowRecord* record = FindWindowRecord(window);
  return record ? reinterpret_cast<HDC>(&record->Dc) : nullptr;
}

// Own and screen contexts stay; releasing one is only acknowledged.
int ReleaseDC(HWND, HDC dc) { return ValidDc(dc) != nullptr ? 1 : 0; }

// The screen rectangle for the screen's context, the client area for a
// window's; SIMPLEREGION (NULLREGION when empty), 0 for no context.
int GetClipBox(HDC dc, LPRECT rect) {
  DeviceContext* context = ValidDc(dc);
  if (context == nullptr || rect == nullptr) return 0;
  if (context->Window == nullptr) {
    *rect = ActiveBackEnd().ScreenRectangle();
  } else {
    WindowRecord* record = FindWindowRecord(context->Window);
    *rect = RECT{0, 0, record->Width, record->Height};
  }
  return (rect->right > 0 && rect->bottom > 0) ? SIMPLEREGION : NULLREGION;
}

// The window of a context; null for the screen's and for no context.
HWND WindowFromDC(HDC dc) {
  WindowRecord* record = FindRecordOfDc(dc);
  return record ? record->Handle : nullptr;
}

BOOL FillSolidRectDC(HDC dc, const RECT* rect, COLORREF colour) {
  DeviceContext* context = ValidDc(dc);
  if (context == nullptr || rect == nullptr) return FALSE;
  ActiveBackEnd().FillNativeRect(*context->Native, *rect, colour);
  return TRUE;
}

// Selects a palette and returns the one selected before. A TrueColor
// visual needs no palette, so nothing else happens.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DeviceContext* context = ValidDc(dc);
  if (context == nullptr) return nullptr;
  HPALETTE previous = context->Palette ? context->Palette : DefaultPalette();
  context->Palette = palette;
  return previous;
}

// Maps the selected palette into the system palette: on a TrueColor visual
// no entry needs mapping, so 0; GDI_ERROR for no context.
UINT RealizePalette(HDC dc) { return ValidDc(dc) != nullptr ? 0 : 0xFFFFFFFFu; }

// The stock brushes 0-5 (white to black, and the hollow brush).
HGDIOBJ GetStockObject(int object) {
  if (object < 0 || object >= StockBrushCount) return nullptr;
  return const_cast<StockBrush*>(&StockBrushes[object]);
}

LRESULT EraseWithClassBrush(HWND window, HDC dc) {
  WindowRecord* record = FindWindowRecord(window);
  if (record == nullptr) return 0;
  const StockBrush* brush = StockBrushOf(record->Class->Class.hbrBackground);
  if (brush == nullptr || brush->Hollow) return 0;
  RECT client{0, 0, record->Width, record->Height};
  return FillSolidRectDC(dc, &client, brush->Colour) ? 1 : 0;
}
