// The pointer positions the Wayland back end reports: moves since the
// pointer's enter, from where the report stood before it, by whole pixels.
#include "platform/wayland/pointer_report.h"

#include <gtest/gtest.h>

namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

TEST(PointerReportTest, StartsWhereItStoodAndMovesByWhatThePointerMovedSinceEnter) {
  PointerReport report;
  PointerEntered(report, 640.0, 360.0);
  EXPECT_TRUE(Same(report.Reported, POINT{0, 0}));
  EXPECT_TRUE(Same(PointerMoved(report, 640.0, 360.0), POINT{0, 0}));
  EXPECT_TRUE(Same(PointerMoved(report, 642.0, 362.0), POINT{2, 2}));
  EXPECT_TRUE(Same(PointerMoved(report, 637.0, 361.0), POINT{-3, 1}));
}

TEST(PointerReportTest, PositionsCountByThePixelTheyLieIn) {
  PointerReport report;
  PointerEntered(report, 10.75, 20.25);
  // Still inside the pixel of the enter: no move.
  EXPECT_TRUE(Same(PointerMoved(report, 10.99, 20.0), POINT{0, 0}));
  EXPECT_TRUE(Same(PointerMoved(report, 11.0, 19.99), POINT{1, -1}));
  EXPECT_TRUE(Same(PointerMoved(report, 9.5, 20.5), POINT{-1, 0}));
}

TEST(PointerReportTest, AnotherEnterKeepsTheReportedPosition) {
  PointerReport report;
  PointerEntered(report, 100.0, 100.0);
  PointerMoved(report, 103.0, 100.0);
  // The pointer crosses to another output's surface: what it moved in
  // between is not seen, and the report goes on from where it was.
  PointerEntered(report, 0.0, 100.0);
  EXPECT_TRUE(Same(report.Reported, POINT{3, 0}));
  EXPECT_TRUE(Same(PointerMoved(report, 1.0, 102.0), POINT{4, 2}));
}

}  // namespace
