// The render context and frame driver (render_context.h).
#include "scene/render_context.h"

#include "scene/draw_rectangle.h"
#include "scene/frame_composition.h"
#include "scene/frame_rate_overlay.h"
#include "scene/particle_image.h"
#include "scene/saver_settings.h"
#include "scene/scene_buffers.h"

#include "platform/win32/long_frame_close.h"

#include <GL/gl.h>
#include <GL/glu.h>

bool SceneReady = false;

namespace {

constexpr std::uintptr_t FrameTimerId = 1;
constexpr UINT FrameTimerPeriodMs = 1;

// Allocates the buffers for the run's particle count. A count below 1, or
// one the buffers cannot be had for, never reaches the scene: the run falls
// back to FallbackParticleCount, and the record says so, because the frame
// composition reads its N from the record at every frame.
void AllocateBuffersForRun() {
  if (SaverSettings.NumParticles >= 1 && AllocateSceneBuffers(SaverSettings.NumParticles)) return;
  SaverSettings.NumParticles = FallbackParticleCount;
  AllocateSceneBuffers(FallbackParticleCount);
}

}  // namespace

// Every field not named stays 0: no alpha, accumulation, stencil or
// auxiliary buffers, the main plane.
PIXELFORMATDESCRIPTOR ScenePixelFormat() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// The window's own device context (the class gives each window one) keeps
// the rendering context for the whole run; neither is ever released.
void InitSceneOnWindow(HWND window) {
  if (window == nullptr) return;
  const HDC dc = GetDC(window);
  const PIXELFORMATDESCRIPTOR pfd = ScenePixelFormat();
  const int format = ChoosePixelFormat(dc, &pfd);
  if (format == 0) return;
  if (!SetPixelFormat(dc, format, &pfd)) return;
  const HGLRC context = wglCreateContext(dc);
  if (context == nullptr || !wglMakeCurrent(dc, context)) return;
  SetUpScene(window);
  SetTimer(window, FrameTimerId, FrameTimerPeriodMs, nullptr);
  SceneReady = true;
}

// Width over height as single precision; the integers are exact in float,
// so the one division rounds once.
float SceneAspectRatio(const RECT& area) {
  const LONG height = area.bottom - area.top;
  if (height == 0) return 1.0f;
  return static_cast<float>(area.right - area.left) / static_cast<float>(height);
}

void SetSceneProjection(float aspect) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(75.0, aspect, 1.0, 256.0);
  glMatrixMode(GL_MODELVIEW);
}

void SetSceneViewport(const RECT& area, LONG clientHeight) {
  glViewport(area.left, clientHeight - area.bottom, area.right - area.left, area.bottom - area.top);
}

// Everything not set here stays at GL's initial values, which the frame
// composition relies on (black clear colour, smooth shading, modulate, no
// fog, the viewport of the window as first made current).
void SetUpSceneState(float aspect) {
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  SetSceneProjection(aspect);
  glLoadIdentity();

  // Given under the identity model-view, so the light stays put relative to
  // the viewer.
  glEnable(GL_LIGHT0);
  const GLfloat position[] = {1.0f, 1.0f, 0.0f, 1.0f};
  const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
}

// With one monitor, or in a preview, the rectangle is the client area and
// the viewport stays GL's initial one, the whole window.
void SetUpScene(HWND window) {
  LoadParticleImage();

  RECT client{};
  GetClientRect(window, &client);
  const RECT area = SceneDrawRectangle(window);
  SetUpSceneState(SceneAspectRatio(area));
  if (!SameRectangle(area, client)) SetSceneViewport(area, client.bottom);

  AllocateBuffersForRun();
}

// The model-view matrix is the identity between frames (each frame pushes
// and pops its own), so only the viewport and the projection change.
void ResizeScene(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const RECT area = SceneDrawRectangle(window);
  SetSceneViewport(area, client.bottom);
  SetSceneProjection(SceneAspectRatio(area));
}

// The particle image is uploaded again every frame into the one current
// texture; there is no texture object. A frame abandoned for a close stops
// early, in the scene's passes or, inside the swap, while the rasteriser
// still draws it, and is not shown: its window is off the screen, and no
// frame begins after it, since that would take the animation a step past the
// one the close stores.
void DrawScene() {
  if (!ParticleBufferExists() || FrameAbandoned()) return;
  glClear(GL_COLOR_BUFFER_BIT);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, ParticleImage.Width, ParticleImage.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               ParticleImage.Pixels.get());
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -20.0f);
  ComposeFrame();
  glPopMatrix();
  if (FrameAbandoned()) return;
  if (g_FrameRateOverlay.Shown) DrawFrameRateOverlay();
  SwapBuffers(wglGetCurrentDC());
}

void RequestSceneFrame(HWND window) { InvalidateRect(window, nullptr, FALSE); }
