// A test fixture for the window layer on a real X server: a test fails when
// an X error went by untrapped while it ran (the layer drops such errors, so
// only this count shows them).
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#pragma once

#include <gtest/gtest.h>

#include "platform/x11/x11_connection.h"

class NoUntrappedXErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    m_ErrorsBefore = X11UntrappedErrorCount();
  }
  void TearDown() override { EXPECT_EQ(X11UntrappedErrorCount(), m_ErrorsBefore) << "an X error escaped"; }

  // Lets the errors so far pass: for a test that races with the server on
  // purpose and asserts nothing about them.
  void ForgiveErrorsSoFar() { m_ErrorsBefore = X11UntrappedErrorCount(); }

 private:
  int m_ErrorsBefore = 0;
};
