// The close rules of the full-screen saver, applied by SaverDefaultProc to
// a real window: which messages post WM_CLOSE, in which states, and how the
// pointer's movement is measured.
#include "host_test_support.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A password check that lets every close go ahead.
BOOL AcceptEveryClose(HWND) { return TRUE; }

// PostsClose leaves no WM_CLOSE behind, so calls can follow one another on the same window. The
// message is never dispatched, so a positive answer does not destroy the window.
class CloseRulesTest : public DefaultProcWindowTest {
 protected:
  // Sends the message through the rules; true when it posted a close.
  bool PostsClose(UINT message, WPARAM wParam) {
    SaverDefaultProc(m_Window, message, wParam, 0);
    return TakeAllQueued(m_Window, WM_CLOSE) > 0;
  }
};

struct InputCase {
  const char* What;
  UINT Message;
  WPARAM WParam;
  bool Closes;
};

// The last column holds for a running saver only. The test of the preview, closing and verifying
// states runs the same rows and expects no close from any of them.
const InputCase InputCases[] = {
    {"a key", WM_KEYDOWN, 'A', true},
    {"a key with Alt", WM_SYSKEYDOWN, 'X', true},
    {"the left button", WM_LBUTTONDOWN, 0, true},
    {"the right button", WM_RBUTTONDOWN, 0, true},
    {"the middle button", WM_MBUTTONDOWN, 0, true},
    {"losing activation", WM_ACTIVATEAPP, 0, true},
    {"gaining activation", WM_ACTIVATEAPP, 1, false},
    {"a critical resume", WM_POWER, PWR_CRITICALRESUME, true},
    {"another power notice", WM_POWER, 1, false},
    {"a power broadcast", WM_POWERBROADCAST, 0, true},
    {"a power broadcast of any kind", WM_POWERBROADCAST, 7, true},
    {"a key coming up", WM_KEYUP, 'A', false},
    {"a button coming up", WM_LBUTTONUP, 0, false},
    {"being shown", WM_SHOWWINDOW, 1, false},
    {"a timer tick", WM_TIMER, 1, false},
};

// The host state is not reset between rows, so the test also shows that posting a close does not
// yet count as closing: the Alt key after the plain key must still post one.
TEST_F(CloseRulesTest, InputActivationAndPowerEventsOfTheRunningSaver) {
  for (const InputCase& c : InputCases) {
    EXPECT_EQ(PostsClose(c.Message, c.WParam), c.Closes) << c.What;
  }
}

TEST_F(CloseRulesTest, NothingClosesAPreviewASaverAlreadyClosingOrOneVerifying) {
  struct State {
    const char* What;
    BOOL SaverHostStateRecord::*Flag;
  };
  const State states[] = {{"preview", &SaverHostStateRecord::IsPreview},
                          {"closing", &SaverHostStateRecord::IsClosing},
                          {"verifying", &SaverHostStateRecord::IsVerifying}};
  for (const State& s : states) {
    ResetHostState();
    SaverHostState.*s.Flag = TRUE;
    // The reference is put far off so that the movement at the end would be long: from a cursor at
    // 0,0 it is 20000. Only the state flag can then be what holds the close back.
    SaverHostState.ReferenceCursor = {-10000, -10000};
    for (const InputCase& c : InputCases) {
      EXPECT_FALSE(PostsClose(c.Message, c.WParam)) << c.What << " while " << s.What;
    }
    EXPECT_FALSE(PostsClose(WM_MOUSEMOVE, 0)) << "a long movement while " << s.What;
  }
}

// The rows tell the sum of both axes from other measures. A move of -3,2 closes with 3 + 2 = 5,
// though neither axis passes 4 and the straight line is only about 3.6, while -1,3 adds up to
// exactly 4 and does not.
TEST_F(CloseRulesTest, PointerMovementOfMoreThanFourPixelsCloses) {
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  struct MoveCase {
    LONG Dx, Dy;
    bool Closes;
  };
  // The reference point is put at cursor - (dx, dy): the pointer has moved by (dx, dy).
  const MoveCase cases[] = {{0, 0, false}, {4, 0, false}, {0, -4, false}, {2, -2, false}, {-1, 3, false},
                            {5, 0, true},  {0, 5, true},  {-3, 2, true},  {3, -3, true},  {-400, 250, true}};
  for (const MoveCase& c : cases) {
    // With the cursor at 640,360 the row -3,2 puts the reference at 643,358.
    const POINT reference{cursor.x - c.Dx, cursor.y - c.Dy};
    SaverHostState.ReferenceCursor = reference;
    // The message's own coordinates are not looked at.
    SaverDefaultProc(m_Window, WM_MOUSEMOVE, 0, MAKELPARAM(1000, 1000));
    const bool closed = TakeAllQueued(m_Window, WM_CLOSE) > 0;
    EXPECT_EQ(closed, c.Closes) << "moved by " << c.Dx << "," << c.Dy;
    // A close takes the reference afresh; a small movement leaves it, so
    // small movements add up.
    const POINT expected = c.Closes ? cursor : reference;
    EXPECT_EQ(SaverHostState.ReferenceCursor.x, expected.x) << "moved by " << c.Dx << "," << c.Dy;
    EXPECT_EQ(SaverHostState.ReferenceCursor.y, expected.y) << "moved by " << c.Dx << "," << c.Dy;
  }
}

TEST_F(CloseRulesTest, TheWidestCoordinateDifferenceIsHandledWithoutOverflow) {
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  // From a cursor at 0,0 each axis differs by 2147483648, one more than a 32-bit signed integer
  // holds. The sum is 4294967296, which cut to 32 bits would be 0 and look like no movement at
  // all.
  SaverHostState.ReferenceCursor = {INT_MIN, INT_MIN};
  EXPECT_TRUE(PostsClose(WM_MOUSEMOVE, 0));
}

TEST_F(CloseRulesTest, TheCursorRequestIsAnsweredHiddenWhileRunning) {
  // For WM_SETCURSOR the answer TRUE ends further processing, so nothing puts a visible cursor
  // back.
  EXPECT_EQ(SaverDefaultProc(m_Window, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_Window), 0), TRUE);
  SaverHostState.IsPreview = TRUE;
  EXPECT_EQ(SaverDefaultProc(m_Window, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_Window), 0), 0)
      << "a preview leaves the cursor to the platform";
}

TEST_F(CloseRulesTest, OutsideTheWindows95FamilyACloseDestroysTheWindowAtOnce) {
  // Asked before the close, while there is still a window. The 0 differs from the 1 that the
  // Windows 95 family gets when no check function is loaded.
  EXPECT_EQ(SaverDefaultProc(m_Window, VerifyPasswordMessage, 0, 0), 0) << "the check message is not the host's";
  EXPECT_TRUE(IsWindow(m_Window));
  SaverDefaultProc(m_Window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(m_Window));
  // The close goes straight to destruction here and does not pass through the closing state that
  // an accepted password check sets.
  EXPECT_FALSE(SaverHostState.IsClosing);
}

TEST_F(CloseRulesTest, TheAutoPlayQueryClosesInEveryStateAndIsCancelledOnlyUnderAPassword) {
  // The number is assigned at run time, so it cannot stand in the message tables above and reaches
  // the rules through AutoPlayMessage.
  const UINT autoPlay = RegisterWindowMessageA("QueryCancelAutoPlay");
  ASSERT_NE(autoPlay, 0u);
  struct Case {
    const char* What;
    BOOL Preview;
    BOOL Closing;
    bool PasswordLoaded;
    LRESULT Answer;
  };
  // The answer 1 cancels auto-play. It follows from a check function being loaded, not from what
  // that function would say: AcceptEveryClose lets every close through, yet its rows expect 1. The
  // preview and closing rows still post a close, unlike the input messages in those states.
  const Case cases[] = {{"full screen", FALSE, FALSE, false, 0},
                        {"full screen under a password", FALSE, FALSE, true, 1},
                        {"preview", TRUE, FALSE, false, 0},
                        {"closing", FALSE, TRUE, true, 1}};
  for (const Case& c : cases) {
    ResetHostState();
    SaverHostState.AutoPlayMessage = autoPlay;
    SaverHostState.IsPreview = c.Preview;
    SaverHostState.IsClosing = c.Closing;
    SaverHostState.VerifyPasswordProc = c.PasswordLoaded ? AcceptEveryClose : nullptr;
    EXPECT_EQ(SaverDefaultProc(m_Window, autoPlay, 0, 0), c.Answer) << c.What;
    EXPECT_EQ(TakeAllQueued(m_Window, WM_CLOSE), 1) << c.What;
  }
  // The reset clears AutoPlayMessage, so the same number is now an ordinary unknown message and
  // posts nothing.
  ResetHostState();
  EXPECT_EQ(SaverDefaultProc(m_Window, autoPlay, 0, 0), 0) << "no auto-play message registered";
  EXPECT_EQ(TakeAllQueued(m_Window, WM_CLOSE), 0);
}

}  // namespace
