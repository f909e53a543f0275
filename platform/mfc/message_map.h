// Message maps: each window-object class lists the messages it handles in a
// table, and the tables are chained from the most derived class up to CWnd.
// A table reads like this:
//
//   static constexpr MessageMapEntry entries[] = {
//       MapMessage<WM_CREATE, &CMyWnd::OnCreate>(),
//       MapMessage<WM_PAINT, &CMyWnd::OnPaint>(),
//       MapCommand<IDOK, &CMyDlg::OnOK>(),
//   };
//   static constexpr MessageMap map{&CBaseWnd::ClassMessageMap, entries};
//
// Each entry's handler signature is fixed by its message (MessageCracker
// below); a message the crackers do not know is mapped with MapRawMessage
// and a handler LRESULT (WPARAM, LPARAM), or gets a MessageCracker
// specialisation of its own.
#pragma once

#include "platform/mfc/device_context.h"
#include "platform/win32/win32.h"

#include <cstddef>

class CWnd;

struct MessageMapEntry {
  UINT Message;
  UINT Code;     // WM_COMMAND only: the notification code
  UINT FirstId;  // WM_COMMAND only: the control ids FirstId..LastId
  UINT LastId;
  LRESULT (*Invoke)(CWnd* target, WPARAM wParam, LPARAM lParam);

  // True when this entry handles the message.
  constexpr bool Matches(UINT message, WPARAM wParam) const {
    if (message != Message) return false;
    if (message != WM_COMMAND) return true;
    const UINT id = LOWORD(wParam);
    return HIWORD(wParam) == Code && id >= FirstId && id <= LastId;
  }
};

struct MessageMap {
  const MessageMap* (*Base)();  // the next map up the chain; null ends it
  const MessageMapEntry* Entries;
  std::size_t Count;

  template <std::size_t N>
  constexpr MessageMap(const MessageMap* (*base)(), const MessageMapEntry (&entries)[N])
      : Base(base), Entries(entries), Count(N) {}

  // The entry of this map alone that handles the message, or null.
  const MessageMapEntry* Find(UINT message, WPARAM wParam) const {
    for (std::size_t i = 0; i < Count; ++i) {
      if (Entries[i].Matches(message, wParam)) return &Entries[i];
    }
    return nullptr;
  }
};

// Declares a class's message map: the table itself and the virtual through
// which CWnd finds the most derived one.
#define DECLARE_WINDOW_MESSAGE_MAP()          \
 public:                                      \
  static const MessageMap* ClassMessageMap(); \
  const MessageMap* GetMessageMap() const override { return ClassMessageMap(); }

// How each message's parameters reach its handler.
template <UINT Message>
struct MessageCracker;

template <>
struct MessageCracker<WM_CREATE> {
  template <class T>
  static LRESULT Call(T* target, int (T::*handler)(LPCREATESTRUCT), WPARAM, LPARAM lParam) {
    return (target->*handler)(reinterpret_cast<LPCREATESTRUCT>(lParam));
  }
};

template <>
struct MessageCracker<WM_ERASEBKGND> {
  template <class T>
  static LRESULT Call(T* target, BOOL (T::*handler)(CDC*), WPARAM wParam, LPARAM) {
    CDC dc(reinterpret_cast<HDC>(wParam));
    return (target->*handler)(&dc);
  }
};

template <>
struct MessageCracker<WM_QUERYNEWPALETTE> {
  template <class T>
  static LRESULT Call(T* target, BOOL (T::*handler)(), WPARAM, LPARAM) {
    return (target->*handler)();
  }
};

template <>
struct MessageCracker<WM_TIMER> {
  template <class T>
  static LRESULT Call(T* target, void (T::*handler)(std::uintptr_t), WPARAM wParam, LPARAM) {
    (target->*handler)(static_cast<std::uintptr_t>(wParam));
    return 0;
  }
};

// The size kind, then the new client width and height.
template <>
struct MessageCracker<WM_SIZE> {
  template <class T>
  static LRESULT Call(T* target, void (T::*handler)(UINT, int, int), WPARAM wParam, LPARAM lParam) {
    (target->*handler)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
};

// Messages whose handlers take nothing and answer 0.
template <class T>
inline LRESULT CallPlainHandler(T* target, void (T::*handler)()) {
  (target->*handler)();
  return 0;
}

template <>
struct MessageCracker<WM_PAINT> {
  template <class T>
  static LRESULT Call(T* target, void (T::*handler)(), WPARAM, LPARAM) {
    return CallPlainHandler(target, handler);
  }
};

template <>
struct MessageCracker<WM_NCDESTROY> {
  template <class T>
  static LRESULT Call(T* target, void (T::*handler)(), WPARAM, LPARAM) {
    return CallPlainHandler(target, handler);
  }
};

namespace message_map_detail {

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using Class = C;
};

template <auto Handler>
using HandlerClass = typename MemberOf<decltype(Handler)>::Class;

template <UINT Message, auto Handler>
LRESULT InvokeCracked(CWnd* target, WPARAM wParam, LPARAM lParam) {
  return MessageCracker<Message>::Call(static_cast<HandlerClass<Handler>*>(target), Handler, wParam, lParam);
}

template <auto Handler>
LRESULT InvokeRaw(CWnd* target, WPARAM wParam, LPARAM lParam) {
  return (static_cast<HandlerClass<Handler>*>(target)->*Handler)(wParam, lParam);
}

// A command handler answers 1: the command was handled, which is what a
// dialog procedure reports to the dialog manager.
template <auto Handler>
LRESULT InvokeCommand(CWnd* target, WPARAM, LPARAM) {
  (static_cast<HandlerClass<Handler>*>(target)->*Handler)();
  return 1;
}

}  // namespace message_map_detail

// An entry for a message with a cracked handler.
template <UINT Message, auto Handler>
constexpr MessageMapEntry MapMessage() {
  return {Message, 0, 0, 0, &message_map_detail::InvokeCracked<Message, Handler>};
}

// An entry for a message whose handler takes the raw parameters.
template <UINT Message, auto Handler>
constexpr MessageMapEntry MapRawMessage() {
  return {Message, 0, 0, 0, &message_map_detail::InvokeRaw<Handler>};
}

// An entry for WM_COMMAND from one control with one notification code
// (BN_CLICKED, 0, by default); the handler takes nothing.
template <UINT Id, auto Handler, UINT Code = BN_CLICKED>
constexpr MessageMapEntry MapCommand() {
  return {WM_COMMAND, Code, Id, Id, &message_map_detail::InvokeCommand<Handler>};
}
