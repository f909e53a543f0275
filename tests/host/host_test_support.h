// What the host's tests share: a fresh host state, a plain window whose
// procedure is the host's default procedure (the last stage of the saver
// window's message path), looks at the message queue, and a fixture of the
// first two.
#pragma once

#include "host/close_rules.h"
#include "host/password_check.h"
#include "host/run_saver.h"
#include "host/saver_host_state.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <chrono>

// The host state as at program start (the record's own initial values), with
// the instance the start-up sets.
inline void ResetHostState() {
  SaverHostState = SaverHostStateRecord{};
  SaverHostState.Instance = GetModuleHandleA(nullptr);
}

// A visible window whose procedure is SaverDefaultProc.
inline HWND CreateDefaultProcWindow() {
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SaverDefaultProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HostTestWindow";
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExA(0, "HostTestWindow", "host test", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Removes one queued message of the number for the window; true if there was one.
inline bool TakeQueued(HWND window, UINT message) {
  MSG msg{};
  return PeekMessageA(&msg, window, message, message, PM_REMOVE) != 0;
}

// Removes every queued message of the number for the window; returns how many.
inline int TakeAllQueued(HWND window, UINT message) {
  int count = 0;
  while (TakeQueued(window, message)) ++count;
  return count;
}

// Dispatches the thread's messages for about the given time.
inline void PumpMessagesFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  MSG msg{};
  // NOTE: a running saver always has a tick or a paint due, so the queue is
  // never found empty; the clock alone ends the pumping.
  while (std::chrono::steady_clock::now() < end) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Sleep(1);
    }
  }
}

// A fresh host state and a default-procedure window with no close queued;
// afterwards the window is gone and no quit is left queued.
class DefaultProcWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHostState();
    m_Window = CreateDefaultProcWindow();
    ASSERT_NE(m_Window, nullptr);
    TakeAllQueued(m_Window, WM_CLOSE);
  }
  void TearDown() override {
    if (IsWindow(m_Window)) DestroyWindow(m_Window);
    TakeAllQueued(nullptr, WM_QUIT);
  }
  HWND m_Window = nullptr;
};
