// A preview inside another program's window follows that window's size:
// when the parent is resized, the preview takes the new client size, and by
// then the scene's viewport and projection are those of the new size.
#include "framework/helix_saver_wnd.h"
#include "host_test_support.h"
#include "scene/render_context.h"
#include "scene/saver_settings.h"
#include "scene_view.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <X11/Xlib.h>

using namespace x11_driver;

namespace {

bool ClientSizeIs(HWND window, int width, int height) {
  RECT client{};
  return GetClientRect(window, &client) && client.right == width && client.bottom == height;
}

TEST(PreviewResizeTest, TheViewFollowsAResizedParent) {
  ResetHostState();
  RawXClient manager;
  const Window pane = manager.CreateForeignWindow(320, 240, "settings pane");
  const HWND preview = CreateSaverWindow(HwndFromId(static_cast<std::uint32_t>(pane)));
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(SceneReady);
  SceneView view = ReadSceneView();
  ExpectViewport(view, 0, 0, 320, 240);
  ExpectSceneProjection(view, 320.0 / 240.0);

  const struct {
    int Width;
    int Height;
  } sizes[] = {{640, 240}, {640, 480}, {200, 300}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.Width << "x" << size.Height);
    XResizeWindow(manager.Connection(), pane, size.Width, size.Height);
    XSync(manager.Connection(), False);
    ASSERT_TRUE(PumpUntil([&] { return ClientSizeIs(preview, size.Width, size.Height); }, 3000));
    // Read at once: the size and the view change in one step, before the
    // next frame.
    view = ReadSceneView();
    ExpectViewport(view, 0, 0, size.Width, size.Height);
    ExpectSceneProjection(view, static_cast<double>(size.Width) / size.Height);
  }

  const float before = SaverSettings.CameraAngle;
  PumpMessagesFor(std::chrono::milliseconds(300));
  EXPECT_GT(SaverSettings.CameraAngle, before) << "frames go on after the resizes";

  manager.DestroyForeignWindow(pane);
  PumpMessagesFor(std::chrono::milliseconds(100));
  EXPECT_FALSE(IsWindow(preview)) << "the preview goes with its parent";
}

}  // namespace
