// The saver window framework on real windows: the bridge attaches the
// waiting object at the window's first message and stores the settings when
// the window goes away; the object reads the settings and sets up the scene
// at creation, refuses creation when the default processing does, erases in
// black, paints through DrawFrame and keeps its palette realised.
#include "framework/saver_wnd_bridge.h"
#include "framework/screen_saver_wnd.h"
#include "host/saver_host_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A saver window object that records the framework's calls. While it
// exists it is g_pSaverWnd; the program's own object is put back after.
class CRecordingSaverWnd : public CScreenSaverWnd {
 public:
  std::vector<std::string> Calls;
  bool RefuseCreation = false;
  HDC PaintDc = nullptr;

  void DrawFrame(CDC* pDC) override {
    Calls.push_back("draw");
    PaintDc = pDC->m_hDC;
  }
  void InitScene() override { Calls.push_back("init scene"); }
  void StoreSettings() override {
    Calls.push_back(m_hWnd == nullptr && AfxGetInstanceHandle() == nullptr ? "store, detached and shut down" : "store");
  }
  void LoadSettings() override { Calls.push_back("load"); }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CREATE && RefuseCreation) return -1;
    return CScreenSaverWnd::DefWindowProc(message, wParam, lParam);
  }
};

// Dispatches what is queued, the paint included (these windows have no timer).
void UpdateWindowMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class SaverWndBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ProgramObject = g_pSaverWnd;
    SaverHostState.IsPreview = TRUE;  // no close rules for these windows
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.style = CS_OWNDC;
      wc.lpfnWndProc = SaverWndBridge;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "BridgeTestWindow";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    UpdateWindowMessages();
    g_pSaverWnd = m_ProgramObject;
    SaverHostState.IsPreview = FALSE;
  }
  static HWND MakeWindow() {
    return CreateWindowExA(0, "BridgeTestWindow", "bridge", WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }
  CScreenSaverWnd* m_ProgramObject = nullptr;
};

TEST_F(SaverWndBridgeTest, WithoutAnObjectEveryMessageIsAnsweredZero) {
  g_pSaverWnd = nullptr;
  const HWND fake = HwndFromId(0x4321);
  for (UINT message : {WM_NCCREATE, WM_CREATE, WM_PAINT, WM_TIMER, WM_NCDESTROY}) {
    EXPECT_EQ(SaverWndBridge(fake, message, 0, 0), 0) << message;
  }
  EXPECT_EQ(CWnd::FromHandlePermanent(fake), nullptr);
}

TEST_F(SaverWndBridgeTest, TheWindowsLifeRunsThroughTheObject) {
  CRecordingSaverWnd saver;
  ASSERT_EQ(g_pSaverWnd, &saver);
  const HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(saver.m_hWnd, window);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), &saver);
  EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleA(nullptr)) << "set up with the window's instance";
  EXPECT_EQ(saver.Calls, (std::vector<std::string>{"load", "init scene"}));

  saver.Calls.clear();
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindowMessages();
  EXPECT_EQ(saver.Calls, (std::vector<std::string>{"draw"}));
  EXPECT_EQ(saver.PaintDc, GetDC(window)) << "DrawFrame gets the paint context";

  saver.Calls.clear();
  DestroyWindow(window);
  EXPECT_EQ(saver.Calls, (std::vector<std::string>{"store, detached and shut down"}));
  EXPECT_EQ(saver.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(SaverWndBridgeTest, CreationRefusedByTheDefaultProcessingReadsAndSetsUpNothing) {
  CRecordingSaverWnd saver;
  saver.RefuseCreation = true;
  const HWND window = MakeWindow();
  EXPECT_EQ(window, nullptr);
  for (const std::string& call : saver.Calls) {
    EXPECT_TRUE(call != "load" && call != "init scene") << call;
  }
}

TEST_F(SaverWndBridgeTest, TheEraseAnswersTrueWhetherOrNotItPaints) {
  CRecordingSaverWnd saver;
  const HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  const HDC dc = GetDC(window);
  EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
  saver.m_bEraseBackground = FALSE;
  EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
  DestroyWindow(window);
}

TEST_F(SaverWndBridgeTest, APaletteIsRealisedOnPaintsAndPaletteMessagesButNotForOwnChanges) {
  CRecordingSaverWnd saver;
  const HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  const HDC dc = GetDC(window);
  const HWND other = HwndFromId(0x1FFFFFF);
  CPalette palette(reinterpret_cast<HPALETTE>(0x5150));
  // Which palette the window's own context holds; the look selects none.
  auto selected = [dc] { return SelectPalette(dc, nullptr, FALSE); };

  EXPECT_EQ(SendMessageA(window, WM_QUERYNEWPALETTE, 0, 0), FALSE) << "no palette";
  SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0);
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindowMessages();
  EXPECT_EQ(saver.Calls.back(), "draw");

  saver.m_pPalette = &palette;
  EXPECT_EQ(SendMessageA(window, WM_QUERYNEWPALETTE, 0, 0), TRUE);
  EXPECT_EQ(selected(), palette.m_hObject) << "selected by the palette query";
  SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(window), 0);
  EXPECT_NE(selected(), palette.m_hObject) << "its own change realises nothing";
  SendMessageA(window, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(selected(), palette.m_hObject) << "another window's change realises it again";

  InvalidateRect(window, nullptr, FALSE);
  UpdateWindowMessages();
  EXPECT_EQ(selected(), palette.m_hObject) << "selected for the paint";
  saver.m_pPalette = nullptr;
  DestroyWindow(window);
}

}  // namespace
