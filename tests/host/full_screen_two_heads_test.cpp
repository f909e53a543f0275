// The full-screen saver on two monitors side by side (Xorg with two Xinerama
// heads): the window covers both, and the figure is drawn in the primary
// monitor's rectangle, the left head, with that monitor's aspect.
#include "framework/helix_saver_wnd.h"
#include "host_test_support.h"
#include "scene/render_context.h"
#include "scene/saver_settings.h"
#include "scene_view.h"

namespace {

TEST(FullScreenTwoHeadsTest, TheFigureIsDrawnOnThePrimaryMonitor) {
  ResetHostState();
  const HWND window = CreateSaverWindow(nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(SceneReady);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 3840) << "the window covers both monitors";
  EXPECT_EQ(client.bottom, 1080);
  SceneView view = ReadSceneView();
  ExpectViewport(view, 0, 0, 1920, 1080);
  ExpectSceneProjection(view, 1920.0 / 1080.0);

  const float before = SaverSettings.CameraAngle;
  PumpMessagesFor(std::chrono::milliseconds(300));
  EXPECT_GT(SaverSettings.CameraAngle, before) << "frames are drawn";
  view = ReadSceneView();
  ExpectViewport(view, 0, 0, 1920, 1080);
  DestroyWindow(window);
}

}  // namespace
