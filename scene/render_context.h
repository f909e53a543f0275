// The render context and frame driver: an OpenGL context on the saver
// window, the one-time scene set-up, the view set again when the window's
// size changes, and the frame that each timer tick asks for. Window objects call these; the scene itself is composed by
// ComposeFrame.
#pragma once

#include "platform/win32/win32.h"

// True once the rendering context and the scene are set up; never reset.
extern bool SceneReady;

// The count the scene falls back to for a run whose NumParticles is below 1
// or cannot be allocated for.
constexpr int FallbackParticleCount = 1000;

// The pixel format asked of the window: 24-bit RGBA, double-buffered,
// 16-bit depth, drawn by OpenGL.
PIXELFORMATDESCRIPTOR ScenePixelFormat();

// Puts a rendering context on the window, sets the scene up, starts the 1 ms
// frame timer and sets SceneReady. Stops silently at the first failure.
void InitSceneOnWindow(HWND window);

// The one-time scene set-up: particle image, fixed GL state, projection from
// the rectangle the window draws in (its client area, or the primary
// monitor's part of it, scene/draw_rectangle.h), light, and the buffers for
// NumParticles. The viewport is set only when that rectangle is not the
// whole client area.
void SetUpScene(HWND window);

// The fixed GL state of the scene, its projection for the given aspect ratio
// and its light, in the current context: SetUpScene's GL part.
void SetUpSceneState(float aspect);

// The projection for the given aspect ratio: 75 degrees of vertical field,
// near plane 1, far plane 256. The matrix mode is GL_MODELVIEW afterwards;
// the model-view matrix itself is left as it was.
void SetSceneProjection(float aspect);

// Points the viewport at a rectangle of a client area `clientHeight` pixels
// high (GL counts rows from the bottom).
void SetSceneViewport(const RECT& area, LONG clientHeight);

// After the window's size changed: the viewport and the projection again,
// for the rectangle the window now draws in. Nothing else of the scene
// changes.
void ResizeScene(HWND window);

// The projection's aspect ratio for a rectangle to draw in: width over
// height, 1 when the height is 0. For a client rectangle that is right over
// bottom.
float SceneAspectRatio(const RECT& area);

// Draws, advances and shows one frame; nothing without the scene's buffers.
void DrawScene();

// Asks for the next frame: the whole client area, repainted without erasing.
void RequestSceneFrame(HWND window);
