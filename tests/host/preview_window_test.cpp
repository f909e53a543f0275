// The preview window as the host makes it inside a parent of the test's:
// a child the size of the parent's client area; help and context-menu
// requests go to the parent; input and system commands are not the host's.
#include "framework/helix_saver_wnd.h"
#include "host_test_support.h"
#include "scene/render_context.h"
#include "scene/saver_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewWindowTest, APreviewLeavesInputAloneAndPassesHelpRequestsToItsParent) {
  ResetHostState();
  const HWND parent = CreateDefaultProcWindow();
  ASSERT_NE(parent, nullptr);
  SaverHostState.IsPreview = TRUE;  // the parent's own procedure applies no close rules
  const HWND preview = CreateSaverWindow(parent);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(GetParent(preview), parent);
  RECT client{};
  GetClientRect(preview, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_TRUE(SceneReady);

  for (UINT message : {WM_HELP, WM_CONTEXTMENU}) {
    EXPECT_EQ(SendMessageA(preview, message, reinterpret_cast<WPARAM>(preview), 0x1234), 1) << message;
    MSG posted{};
    ASSERT_TRUE(PeekMessageA(&posted, parent, message, message, PM_REMOVE)) << message;
    EXPECT_EQ(posted.wParam, reinterpret_cast<WPARAM>(parent)) << "the parent's own handle";
    EXPECT_EQ(posted.lParam, 0x1234) << "the request's data goes on unchanged";
  }

  for (UINT message : {WM_KEYDOWN, WM_LBUTTONDOWN, WM_ACTIVATEAPP, WM_POWERBROADCAST}) {
    SendMessageA(preview, message, 0, 0);
  }
  SendMessageA(preview, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  EXPECT_EQ(TakeAllQueued(preview, WM_CLOSE), 0) << "no input closes a preview";

  const float before = SaverSettings.CameraAngle;
  PumpMessagesFor(std::chrono::milliseconds(300));
  EXPECT_GT(SaverSettings.CameraAngle, before) << "the preview draws frames";

  DestroyWindow(parent);
  PumpMessagesFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(IsWindow(preview)) << "the preview goes with its parent";
  EXPECT_EQ(theSaverWnd.m_hWnd, nullptr);
}

}  // namespace
