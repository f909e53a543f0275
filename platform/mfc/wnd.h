// CWnd, the window object: a C++ object bound to one native window handle,
// whose messages go through the message maps of its class chain and end,
// when no map handles them, in its DefWindowProc.
#pragma once

#include "platform/mfc/device_context.h"
#include "platform/mfc/message_map.h"
#include "platform/mfc/runtime_class.h"
#include "platform/win32/win32.h"

class CWnd : public CObject {
  DECLARE_RUNTIME_CLASS();

 public:
  HWND m_hWnd = nullptr;  // null while no native window is attached

  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  // Forgets the handle, if one is still attached; the native window itself
  // is never touched.
  ~CWnd() override;

  // Binds the handle to this object and enters the pair in the permanent
  // handle map. FALSE when the handle is null or the object already has one.
  BOOL Attach(HWND hWnd);
  // Unbinds the handle and removes it from the map; returns it.
  HWND Detach();
  // The object permanently bound to the handle, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);

  // The client rectangle of the attached window.
  BOOL GetClientRect(LPRECT rect) const;
  // Sets the window's text.
  void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
  // Reads at most maxCount - 1 characters of the window's text, NUL-terminated.
  int GetWindowText(LPSTR buffer, int maxCount) const { return ::GetWindowTextA(m_hWnd, buffer, maxCount); }
  // Enables the window, or disables (greys out) it.
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }

  // The default processing of the message being handled.
  LRESULT Default();

  // The message maps from the most derived class up, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The processing of a message no map entry handles.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // WM_NCDESTROY: the default processing, then the handle is detached.
  void OnNcDestroy();

  static const MessageMap* ClassMessageMap();
  virtual const MessageMap* GetMessageMap() const { return ClassMessageMap(); }

 protected:
  // Searches the map chain; true and the handler's result when an entry
  // handles the message.
  bool DispatchToMessageMaps(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

 private:
  friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  MSG m_msgCurrent{};  // the message being handled, for Default()
};

// Records the message as the object's current one, runs it through the
// object's WindowProc and returns the result. Nested calls restore the outer
// message on return.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// WM_PALETTECHANGED hands its handler the window that changed the palette:
// its own object, or a stand-in for a window that has none.
template <>
struct MessageCracker<WM_PALETTECHANGED> {
  template <class T>
  static LRESULT Call(T* target, void (T::*handler)(CWnd*), WPARAM wParam, LPARAM) {
    const HWND changer = reinterpret_cast<HWND>(wParam);
    if (CWnd* known = CWnd::FromHandlePermanent(changer)) {
      (target->*handler)(known);
      return 0;
    }
    CWnd standIn;
    standIn.m_hWnd = changer;
    (target->*handler)(&standIn);
    standIn.m_hWnd = nullptr;
    return 0;
  }
};
