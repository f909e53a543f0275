// What the saver window's GL context says of the scene's view: the
// viewport, the projection and the matrix mode, read back from GL.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

struct SceneView {
  GLint Viewport[4];  // x, y from the bottom left, width, height
  GLfloat Projection[16];
  GLfloat ModelView[16];
  GLint MatrixMode;
};

inline SceneView ReadSceneView() {
  SceneView view{};
  glGetIntegerv(GL_VIEWPORT, view.Viewport);
  glGetFloatv(GL_PROJECTION_MATRIX, view.Projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, view.ModelView);
  glGetIntegerv(GL_MATRIX_MODE, &view.MatrixMode);
  return view;
}

// The viewport is the rectangle given (GL's x, y from the bottom left).
inline void ExpectViewport(const SceneView& view, GLint x, GLint y, GLint width, GLint height) {
  EXPECT_EQ(view.Viewport[0], x);
  EXPECT_EQ(view.Viewport[1], y);
  EXPECT_EQ(view.Viewport[2], width);
  EXPECT_EQ(view.Viewport[3], height);
}

// The projection is gluPerspective(75, aspect, 1, 256), the model-view
// matrix the identity, and the matrix mode GL_MODELVIEW, as the scene
// leaves them between frames.
inline void ExpectSceneProjection(const SceneView& view, double aspect) {
  const double focal = 1.0 / std::tan(75.0 / 2.0 * M_PI / 180.0);
  EXPECT_NEAR(view.Projection[0], focal / aspect, 1e-5) << "the aspect " << aspect;
  EXPECT_NEAR(view.Projection[5], focal, 1e-5) << "75 degrees of vertical field";
  EXPECT_NEAR(view.Projection[10], (256.0 + 1.0) / (1.0 - 256.0), 1e-5);
  EXPECT_NEAR(view.Projection[14], 2.0 * 256.0 * 1.0 / (1.0 - 256.0), 1e-5);
  EXPECT_EQ(view.MatrixMode, GL_MODELVIEW);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(view.ModelView[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}
