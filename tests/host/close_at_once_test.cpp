// The saver's close test for the platform's watch over long frames: it
// answers as the close rules act (one definition of what closes), changes
// nothing, and says yes only to a close that then goes ahead without a
// password prompt.
#include "host_test_support.h"

#include <gtest/gtest.h>

namespace {

// The stand-in password check: it refuses, and counts its calls.
int g_PromptCalls = 0;
// It must refuse: a close that reaches this function then leaves the window standing, which marks
// it as one that did not go ahead at once.
BOOL RefusingPrompt(HWND) {
  ++g_PromptCalls;
  return FALSE;
}

// The call counter is a namespace global and outlives a test, so it is zeroed here along with the
// base class's fresh state and window.
class CloseAtOnceTest : public DefaultProcWindowTest {
 protected:
  void SetUp() override {
    DefaultProcWindowTest::SetUp();
    g_PromptCalls = 0;
  }
};

struct Message {
  const char* What;
  UINT Number;
  WPARAM WParam;
};
// The table carries no expected results on purpose: the test compares SaverClosesAtOnce with what
// SaverDefaultProc does for the same row, so both closing and harmless messages belong in it.
const Message InputMessages[] = {
    {"a key", WM_KEYDOWN, 'A'},
    {"a key with Alt", WM_SYSKEYDOWN, 'X'},
    {"the left button", WM_LBUTTONDOWN, MK_LBUTTON},
    {"the right button", WM_RBUTTONDOWN, MK_RBUTTON},
    {"the middle button", WM_MBUTTONDOWN, MK_MBUTTON},
    {"losing activation", WM_ACTIVATEAPP, 0},
    {"gaining activation", WM_ACTIVATEAPP, 1},
    {"a critical resume", WM_POWER, PWR_CRITICALRESUME},
    {"another power notice", WM_POWER, 1},
    {"a power broadcast", WM_POWERBROADCAST, 0},
    {"a key coming up", WM_KEYUP, 'A'},
    {"a button coming up", WM_LBUTTONUP, 0},
    {"a timer tick", WM_TIMER, 1},
    {"a paint", WM_PAINT, 0},
};

// In each pass SaverClosesAtOnce is asked first and SaverDefaultProc acts second, on the same
// state. The order matters because acting on a movement that closes renews ReferenceCursor, and
// the question would then see a movement of 0. WM_CLOSE is only posted and taken off again, never
// dispatched, so one window serves all the passes.
TEST_F(CloseAtOnceTest, AgreesWithTheCloseRulesOnEveryInputInEveryState) {
  struct State {
    const char* What;
    BOOL SaverHostStateRecord::*Flag;  // null: the running saver
  };
  const State states[] = {{"running", nullptr},
                          {"preview", &SaverHostStateRecord::IsPreview},
                          {"closing", &SaverHostStateRecord::IsClosing},
                          {"verifying", &SaverHostStateRecord::IsVerifying}};
  POINT cursor{};
  // SaverClosesAtOnce gets this position as an argument while SaverDefaultProc is given none, so
  // the two agree only if the pointer rests during the test.
  ASSERT_TRUE(GetCursorPos(&cursor));
  for (const State& s : states) {
    for (const Message& m : InputMessages) {
      ResetHostState();
      if (s.Flag != nullptr) SaverHostState.*s.Flag = TRUE;
      const BOOL atOnce = SaverClosesAtOnce(m_Window, m.Number, m.WParam, cursor);
      SaverDefaultProc(m_Window, m.Number, m.WParam, 0);
      // Emptying the queue keeps a close posted for this message from being counted against the
      // next one.
      const bool rulesClose = TakeAllQueued(m_Window, WM_CLOSE) > 0;
      EXPECT_EQ(atOnce != FALSE, rulesClose) << m.What << " while " << s.What;
    }
    // A movement of 5 from the reference point, and one of 4.
    for (LONG dx : {4, 5}) {
      ResetHostState();
      if (s.Flag != nullptr) SaverHostState.*s.Flag = TRUE;
      // The distance is made by shifting the reference, not the pointer: with the cursor at x 640
      // and dx 5 the reference is 635, which closes a running saver, while 636 does not.
      SaverHostState.ReferenceCursor = {cursor.x - dx, cursor.y};
      const BOOL atOnce = SaverClosesAtOnce(m_Window, WM_MOUSEMOVE, 0, cursor);
      SaverDefaultProc(m_Window, WM_MOUSEMOVE, 0, 0);
      const bool rulesClose = TakeAllQueued(m_Window, WM_CLOSE) > 0;
      EXPECT_EQ(atOnce != FALSE, rulesClose) << "a movement of " << dx << " while " << s.What;
    }
  }
}

TEST_F(CloseAtOnceTest, JudgesAMovementByTheCursorItIsGivenAndChangesNothing) {
  SaverHostState.ReferenceCursor = {100, 100};
  struct Case {
    POINT Cursor;
    bool Closes;
  };
  // The distance is the sum of both axes and must exceed 4. From 100,100 the cursor 98,102 gives 2
  // + 2 = 4 and stays open, while 97,98 gives 3 + 2 = 5 and closes.
  const Case cases[] = {{{100, 100}, false}, {{104, 100}, false}, {{98, 102}, false},
                        {{105, 100}, true},  {{97, 98}, true},    {{-100, 4000}, true}};
  for (const Case& c : cases) {
    // The reference is set once for all rows, so a call that renewed it would upset the rows after
    // it as well as the checks below.
    EXPECT_EQ(SaverClosesAtOnce(m_Window, WM_MOUSEMOVE, 0, c.Cursor) != FALSE, c.Closes)
        << "cursor at " << c.Cursor.x << "," << c.Cursor.y;
  }
  EXPECT_EQ(SaverHostState.ReferenceCursor.x, 100) << "the reference point stays where it was";
  EXPECT_EQ(SaverHostState.ReferenceCursor.y, 100);
  EXPECT_EQ(TakeAllQueued(m_Window, WM_CLOSE), 0) << "the test posts nothing: the close is the m_Window thread's";
  EXPECT_TRUE(IsWindow(m_Window));
}

TEST_F(CloseAtOnceTest, ACloseGoesAheadAtOnceUnlessAPasswordCheckStandsInTheWay) {
  struct Case {
    const char* What;
    BOOL Win95;
    bool Password;
    BOOL Verifying;
    BOOL Preview;
    bool AtOnce;
  };
  const Case cases[] = {
      {"another platform family", FALSE, false, FALSE, FALSE, true},
      {"the Windows 95 family without a password", TRUE, false, FALSE, FALSE, true},
      {"a password in force", TRUE, true, FALSE, FALSE, false},
      {"a password being verified", TRUE, true, TRUE, FALSE, false},
      {"a preview, password or not", TRUE, true, FALSE, TRUE, true},
  };
  for (const Case& c : cases) {
    // A row whose close goes ahead destroys the window, so the next one needs a new window. It is
    // stored in m_Window so that TearDown finds the last one.
    if (!IsWindow(m_Window)) m_Window = CreateDefaultProcWindow();
    ASSERT_NE(m_Window, nullptr);
    ResetHostState();
    g_PromptCalls = 0;
    SaverHostState.IsWin95Family = c.Win95;
    SaverHostState.VerifyPasswordProc = c.Password ? RefusingPrompt : nullptr;
    SaverHostState.IsVerifying = c.Verifying;
    SaverHostState.IsPreview = c.Preview;
    EXPECT_EQ(SaverClosesAtOnce(m_Window, WM_CLOSE, 0, POINT{}) != FALSE, c.AtOnce) << c.What;
    // A preview accepts a close request but ignores keys, hence yes for WM_CLOSE and no for the
    // key in that row.
    EXPECT_EQ(SaverClosesAtOnce(m_Window, WM_KEYDOWN, 'A', POINT{}) != FALSE, c.AtOnce && !c.Preview)
        << "a key, " << c.What;
    // What the close request then really does.
    SaverDefaultProc(m_Window, WM_CLOSE, 0, 0);
    // Both halves are needed: a window that still stands and a close that had to ask first each
    // count as not at once.
    const bool destroyedWithoutPrompt = !IsWindow(m_Window) && g_PromptCalls == 0;
    EXPECT_EQ(destroyedWithoutPrompt, c.AtOnce) << c.What << " (prompts: " << g_PromptCalls << ")";
    SaverHostState.IsVerifying = FALSE;
  }
}

}  // namespace
