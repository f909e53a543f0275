// The records of the windows this program created, and of their classes.
// What the display knows of a window (x11/: its X window, visual and
// colormap) is the back end's, behind one pointer of the record. A window
// handle is the core's (window_handles.h); windows of other programs (a
// preview's parent) have no record and are read through the back end.
#pragma once

#include "platform/win32/win32.h"
#include "platform/window_system/frame_presentation.h"

#include <memory>
#include <string>
#include <vector>

// The back end's state of a window and of a device context: types that the
// back end defines (x11/native_window.h); a window's includes that of its
// device context.
struct NativeWindow;
struct NativeSurface;

// Frees a window's back-end state through the table (FreeNativeWindow).
struct NativeWindowDeleter {
  void operator()(NativeWindow* native) const;
};

// A device context. An HDC points at one of these: each window owns one for
// its whole life, and one more stands for the whole screen.
struct DeviceContext {
  HWND Window;               // null for the screen
  NativeSurface* Native;     // what the back end draws on
  int PixelFormat;           // 0 until SetPixelFormat
  HPALETTE Palette;          // the palette last selected
  FramePresentation Frames;  // its pacing and its last swap
};

struct WindowClassRecord {
  std::string Name;
  WNDCLASSA Class;
};

struct WindowRecord {
  HWND Handle;
  std::unique_ptr<NativeWindow, NativeWindowDeleter> Native;
  WNDPROC Proc;
  const WindowClassRecord* Class;
  DWORD Style;
  DWORD ExStyle;
  HWND Parent;  // null for a top-level window
  bool ParentIsOurs;
  HINSTANCE Instance;
  HMENU Menu;
  std::string Title;
  int Width;
  int Height;
  bool FullScreen;  // an override-redirect popup covering the screen
  bool NeedsPaint;
  bool NeedsErase;
  bool Destroying;
  bool SkipDestroyMessage;  // WM_NCCREATE failed: only WM_NCDESTROY follows
  bool Enabled;
  bool CursorHidden;
  DeviceContext Dc;
};

// The record of one of our windows, or null (also for a window being removed).
WindowRecord* FindWindowRecord(HWND window);
// The record whose device context this is, or null.
WindowRecord* FindRecordOfDc(HDC dc);
// Every record, in creation order.
std::vector<std::unique_ptr<WindowRecord>>& WindowRecords();
// Adds a record and returns it; the table owns it.
WindowRecord* AddWindowRecord(std::unique_ptr<WindowRecord> record);
// Removes and frees a record.
void RemoveWindowRecord(HWND window);

// The registered class of that name (case ignored), or null.
const WindowClassRecord* FindWindowClass(LPCSTR name);

// The dialogs' operations when they own the handle, else null.
struct DialogWindowOps;
const DialogWindowOps* DialogOwnerOf(HWND window);
