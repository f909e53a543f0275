// WGL's functions over the back end's GL: the pixel formats and contexts it
// offers, the checks of the device contexts they are used on, and after a
// presented swap the core's pacing (frame_presentation).
#include "platform/window_system/gl_contexts.h"

#include "platform/win32/monotonic_clock.h"
#include "platform/win32/test_hooks.h"
#include "platform/window_system/back_end.h"
#include "platform/window_system/frame_presentation.h"
#include "platform/window_system/window_table.h"

#include <memory>
#include <vector>

namespace {

struct GlContextRecord {
  std::unique_ptr<NativeGlContext, NativeGlContextDeleter> Native;
  int PixelFormat;
  bool SwapIntervalSet;
};

struct GlState {
  std::vector<std::unique_ptr<GlContextRecord>> Contexts;
  DeviceContext* CurrentDc = nullptr;
  bool FailContexts = false;
};

GlState g_Gl;

// The window context of an HDC, or null (the screen has no pixel format).
DeviceContext* WindowDc(HDC dc) {
  WindowRecord* record = FindRecordOfDc(dc);
  return record ? &record->Dc : nullptr;
}

GlContextRecord* FindContext(HGLRC context) {
  for (auto& record : g_Gl.Contexts) {
    if (reinterpret_cast<HGLRC>(record.get()) == context) return record.get();
  }
  return nullptr;
}

}  // namespace

void ForgetDcForGl(DeviceContext* dc) {
  if (g_Gl.CurrentDc != dc) return;
  ActiveBackEnd().MakeGlCurrent(nullptr, nullptr);
  g_Gl.CurrentDc = nullptr;
}

// The closest pixel format for the descriptor that the window can take; 0
// when none fits.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  DeviceContext* context = WindowDc(dc);
  if (context == nullptr || descriptor == nullptr) return 0;
  return ActiveBackEnd().ChooseGlConfig(*context->Native, *descriptor);
}

// Applies a pixel format to a window once; FALSE when it does not fit the
// window or another format is set already.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  DeviceContext* context = WindowDc(dc);
  const BackEnd& backEnd = ActiveBackEnd();
  const int count = backEnd.GlConfigCount();
  if (context == nullptr || format < 1 || format > count) return FALSE;
  if (context->PixelFormat != 0) return context->PixelFormat == format ? TRUE : FALSE;
  if (!backEnd.GlConfigFits(*context->Native, format)) return FALSE;
  context->PixelFormat = format;
  return TRUE;
}

// A rendering context for the window's pixel format.
HGLRC wglCreateContext(HDC dc) {
  DeviceContext* context = WindowDc(dc);
  if (context == nullptr || context->PixelFormat == 0 || g_Gl.FailContexts) return nullptr;
  NativeGlContext* created = ActiveBackEnd().CreateGlContext(context->PixelFormat);
  if (created == nullptr) return nullptr;
  g_Gl.Contexts.push_back(std::make_unique<GlContextRecord>(
      GlContextRecord{std::unique_ptr<NativeGlContext, NativeGlContextDeleter>(created), context->PixelFormat, false}));
  return reinterpret_cast<HGLRC>(g_Gl.Contexts.back().get());
}

// Makes the context current on the window (null context: none current).
// The window's refresh period is read the first time, and one swap per
// refresh asked for once per context.
BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  const BackEnd& backEnd = ActiveBackEnd();
  if (context == nullptr) {
    if (!backEnd.MakeGlCurrent(nullptr, nullptr)) return FALSE;
    g_Gl.CurrentDc = nullptr;
    return TRUE;
  }
  DeviceContext* target = WindowDc(dc);
  GlContextRecord* record = FindContext(context);
  if (target == nullptr || record == nullptr || target->PixelFormat != record->PixelFormat) return FALSE;
  if (!backEnd.MakeGlCurrent(target->Native, record->Native.get())) return FALSE;
  g_Gl.CurrentDc = target;
  if (target->Frames.Pacing.PeriodNs == 0) target->Frames.Pacing.PeriodNs = backEnd.RefreshPeriodNs(*target->Native);
  if (!record->SwapIntervalSet) {
    record->SwapIntervalSet = true;
    backEnd.SwapEachRefresh(*target->Native);
  }
  return TRUE;
}

// The device context the current rendering context draws on.
HDC wglGetCurrentDC() { return reinterpret_cast<HDC>(g_Gl.CurrentDc); }

void RereadSwapPeriods() {
  const BackEnd& backEnd = ActiveBackEnd();
  for (auto& record : WindowRecords()) {
    SwapPacing& pacing = record->Dc.Frames.Pacing;
    if (pacing.PeriodNs != 0) pacing.PeriodNs = backEnd.RefreshPeriodNs(*record->Dc.Native);
  }
}

// Shows the back buffer of a window; the core then paces the window's
// frames.
BOOL SwapBuffers(HDC dc) {
  DeviceContext* context = WindowDc(dc);
  if (context == nullptr || context->PixelFormat == 0) return FALSE;
  if (!ActiveBackEnd().SwapGlBuffers(*context->Native)) return FALSE;
  FramePresented(context->Window, context->Frames, MonotonicNanoseconds());
  return TRUE;
}

void TestHookFailGlContext(bool fail) { g_Gl.FailContexts = fail; }

void NativeGlContextDeleter::operator()(NativeGlContext* context) const { ActiveBackEnd().FreeGlContext(context); }
