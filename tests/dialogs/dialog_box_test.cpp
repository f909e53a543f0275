// The dialog manager on a real X server: a small fixture template run as a
// modal dialog, its messages, its control messages through the platform's
// window operations, and the keys, clicks and close box a user gives it.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/module_resources/resource_table.h"
#include "platform/x11/native_window.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

using namespace dialog_harness;

namespace {

constexpr int IdCheck = 10;
constexpr int IdEdit = 11;
constexpr int IdSlider = 12;
constexpr int IdOther = 13;

const DialogItemTemplate FixtureItems[] = {
    {"Static", 0x50020000, 0, DialogNoId, 5, 5, 60, 8, "Caption:", 0},
    {"Button", 0x50010001, 0, IDOK, 150, 5, 45, 15, "OK", 0},
    {"Button", 0x50010000, 0, IDCANCEL, 150, 22, 45, 15, "Cancel", 0},
    {"Button", 0x50010003, 0, IdCheck, 5, 20, 80, 10, "Tick me", 0},
    {"Edit", 0x50810080, 0, IdEdit, 5, 35, 80, 12, "", 0},
    {"msctls_trackbar32", 0x50010018, 0, IdSlider, 5, 52, 120, 10, "Slider1", 0},
    {"Button", 0x50010000, 0, IdOther, 150, 39, 45, 15, "Other", 0},
    {"Button", 0x50000007, 0, DialogNoId, 2, 66, 196, 30, "Group", 0},
    {"Static", 0x50001003, 0, DialogNoId, 10, 76, 20, 20, nullptr, 100},
};

// A fixture dialog titled after the running test, so that a window from
// another test is never mistaken for it.
class DialogBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetScript();
    m_Title = BaseTitle();
    m_Template = DialogTemplate{1,
                                1033,
                                0x90C800C0,
                                0,
                                0,
                                0,
                                200,
                                100,
                                m_Title.c_str(),
                                8,
                                0,
                                0,
                                1,
                                "MS Sans Serif",
                                FixtureItems,
                                static_cast<int>(std::size(FixtureItems))};
    alarm(60);  // a dialog nobody ends must not hang the suite
  }
  void TearDown() override {
    StopActions();
    alarm(0);
  }

  // Gives the next dialog a title of its own (for tests that run several).
  void Retitle(int round) {
    m_Title = BaseTitle() + " " + std::to_string(round);
    m_Template.Title = m_Title.c_str();
  }

  static std::string BaseTitle() {
    return std::string("Fixture ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  INT_PTR Run(LPARAM initParam = 0) {
    return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), &m_Template, nullptr, RecordingDialogProc, initParam);
  }

  std::string m_Title;
  DialogTemplate m_Template{};
};

std::string TextOf(HWND window) {
  char buffer[400];
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

}  // namespace

TEST_F(DialogBoxTest, InitialisationComesFirstNamingTheFirstTabStopAndTheParameter) {
  HWND dialog = nullptr, ok = nullptr;
  Window dialogWindow = None;
  CurrentScript().OnInit = [&](HWND h) {
    dialog = h;
    dialogWindow = XWindowOfHandle(h);
    ok = GetDlgItem(h, IDOK);
    EndDialog(h, 42);
  };
  EXPECT_EQ(Run(0x1234), 42);
  const auto& seen = CurrentScript().Seen;
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].Message, WM_INITDIALOG);
  EXPECT_EQ(seen[0].WParam, reinterpret_cast<WPARAM>(ok));
  EXPECT_EQ(seen[0].LParam, 0x1234);
  // The dialog's handle stands for its X window while it runs, and for no
  // X window once it has gone.
  EXPECT_NE(dialog, nullptr);
  EXPECT_NE(dialogWindow, None);
  EXPECT_EQ(XWindowOfHandle(dialog), None);
  // The dialog goes away with WM_DESTROY then WM_NCDESTROY, its last messages.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[seen.size() - 2].Message, WM_DESTROY);
  EXPECT_EQ(seen.back().Message, WM_NCDESTROY);
}

TEST_F(DialogBoxTest, ControlsHaveHandlesOfTheirOwnWhileTheDialogRuns) {
  HWND dialog = nullptr;
  std::vector<HWND> controls;
  CurrentScript().OnInit = [&](HWND h) {
    dialog = h;
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(TextOf(h), m_Title);
    for (int id : {IDOK, IDCANCEL, IdCheck, IdEdit, IdSlider, IdOther}) {
      HWND control = GetDlgItem(h, id);
      ASSERT_NE(control, nullptr) << id;
      EXPECT_EQ(XWindowOfHandle(control), None) << id << ": a control is no X window";
      EXPECT_GE(reinterpret_cast<std::uintptr_t>(control), 0x10000u) << id;
      EXPECT_EQ(GetParent(control), h) << id;
      EXPECT_TRUE(IsWindow(control)) << id;
      for (HWND other : controls) EXPECT_NE(other, control);
      controls.push_back(control);
    }
    EXPECT_EQ(GetDlgItem(h, 999), nullptr);
    EXPECT_EQ(GetDlgItem(h, -1), nullptr);              // controls without an id are not found by it
    EXPECT_EQ(GetDlgItem(controls[0], IDOK), nullptr);  // a control has no items
    EndDialog(h, 7);
  };
  EXPECT_EQ(Run(), 7);
  // Afterwards neither the dialog nor its controls are windows any more.
  EXPECT_FALSE(IsWindow(dialog));
  for (HWND control : controls) EXPECT_FALSE(IsWindow(control));
  EXPECT_FALSE(EndDialog(dialog, 1));
}

TEST_F(DialogBoxTest, CheckBoxesTickClearAndIgnoreOtherStates) {
  CurrentScript().OnInit = [](HWND h) {
    HWND check = GetDlgItem(h, IdCheck);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(check, BM_SETCHECK, 2, 0);  // not a state of a two-state box
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EndDialog(h, 1);
  };
  EXPECT_EQ(Run(), 1);
}

TEST_F(DialogBoxTest, SliderPositionsStayInsideTheRange) {
  CurrentScript().OnInit = [](HWND h) {
    HWND slider = GetDlgItem(h, IdSlider);
    // The platform's default range is 0 to 100, at 0.
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 100);
    // A new range takes the position along into it.
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 1);
    struct Case {
      LPARAM Set;
      LRESULT Got;
    };
    const Case cases[] = {{50, 50}, {100, 100}, {1, 1}, {0, 1}, {-7, 1}, {101, 100}, {100000, 100}};
    for (const Case& c : cases) {
      SendMessageA(slider, TBM_SETPOS, TRUE, c.Set);
      EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), c.Got) << "set " << c.Set;
    }
    SendMessageA(slider, TBM_SETPOS, TRUE, 50);
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(10, 20));
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 20);
    EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 10);
    EndDialog(h, 1);
  };
  EXPECT_EQ(Run(), 1);
}

TEST_F(DialogBoxTest, TextIsReadIntoTheCallersBufferAndCutToIt) {
  CurrentScript().OnInit = [](HWND h) {
    HWND edit = GetDlgItem(h, IdEdit);
    const std::string longText(300, 'x');
    EXPECT_TRUE(SetWindowTextA(edit, longText.c_str()));
    char buffer[260];
    std::memset(buffer, '?', sizeof buffer);
    EXPECT_EQ(GetWindowTextA(edit, buffer, sizeof buffer), 259);
    EXPECT_EQ(std::string(buffer), std::string(259, 'x'));
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 300);
    EXPECT_EQ(GetWindowTextA(edit, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // Captions read back as they were given, markup characters included.
    HWND check = GetDlgItem(h, IdCheck);
    EXPECT_EQ(TextOf(check), "Tick me");
    SetWindowTextA(check, "50% @home & away");
    EXPECT_EQ(TextOf(check), "50% @home & away");
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("by message"));
    EXPECT_EQ(TextOf(edit), "by message");
    SetWindowTextA(h, "Renamed");
    EXPECT_EQ(TextOf(h), "Renamed");
    EndDialog(h, 1);
  };
  EXPECT_EQ(Run(), 1);
}

TEST_F(DialogBoxTest, EnablingReportsWhetherTheControlWasDisabled) {
  CurrentScript().OnInit = [](HWND h) {
    HWND check = GetDlgItem(h, IdCheck);
    EXPECT_TRUE(IsWindowEnabled(check));
    EXPECT_FALSE(EnableWindow(check, FALSE));
    EXPECT_FALSE(IsWindowEnabled(check));
    EXPECT_TRUE(EnableWindow(check, FALSE));
    EXPECT_TRUE(EnableWindow(check, TRUE));
    EXPECT_TRUE(IsWindowEnabled(check));
    EndDialog(h, 1);
  };
  EXPECT_EQ(Run(), 1);
}

TEST_F(DialogBoxTest, PostedMessagesArriveInOrderAfterTheInitialisation) {
  CurrentScript().OnInit = [](HWND h) {
    EXPECT_TRUE(PostMessageA(h, WM_APP + 1, 1, 0));
    EXPECT_TRUE(PostMessageA(GetDlgItem(h, IdEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("posted")));
    EXPECT_TRUE(PostMessageA(h, WM_APP + 2, 2, 0));
  };
  CurrentScript().OnOther = [](HWND h, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_APP + 2) {
      EXPECT_EQ(TextOf(GetDlgItem(h, IdEdit)), "posted");
      EndDialog(h, 5);
    }
    return message >= WM_APP ? TRUE : FALSE;
  };
  EXPECT_EQ(Run(), 5);
  std::vector<UINT> apps;
  for (UINT number : SeenNumbers()) {
    if (number >= WM_APP) apps.push_back(number);
  }
  EXPECT_EQ(apps, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
  EXPECT_EQ(SeenNumbers().front(), WM_INITDIALOG);
}

// Keys: Enter is the default button, Escape is Cancel, and each reports the
// button's own handle.
TEST_F(DialogBoxTest, EnterPressesOkAndEscapePressesCancel) {
  struct Case {
    const char* Key;
    int Id;
  };
  int round = 0;
  for (const Case& c : {Case{"Return", IDOK}, Case{"Escape", IDCANCEL}}) {
    ResetScript();
    Retitle(++round);
    HWND button = nullptr;
    CurrentScript().OnInit = [&](HWND h) {
      button = GetDlgItem(h, c.Id);
      ActOnWindow(m_Title, {std::string("key ") + c.Key});
    };
    EXPECT_EQ(Run(), c.Id) << c.Key;
    const auto commands = SeenCommands();
    ASSERT_EQ(commands.size(), 1u) << c.Key;
    EXPECT_EQ(commands[0].Id, c.Id);
    EXPECT_EQ(commands[0].Code, BN_CLICKED);
    EXPECT_EQ(commands[0].Control, button);
  }
}

TEST_F(DialogBoxTest, TheCloseBoxAsksToCloseAndThenCancels) {
  CurrentScript().OnInit = [](HWND h) { RequestClose(h); };
  EXPECT_EQ(Run(), IDCANCEL);
  const auto numbers = SeenNumbers();
  auto close = std::find(numbers.begin(), numbers.end(), WM_CLOSE);
  auto command = std::find(numbers.begin(), numbers.end(), WM_COMMAND);
  ASSERT_NE(close, numbers.end());
  ASSERT_NE(command, numbers.end());
  EXPECT_LT(close, command);
  EXPECT_EQ(SeenCommands()[0].Id, IDCANCEL);
}

TEST_F(DialogBoxTest, ADialogThatAnswersCloseItselfIsNotCancelled) {
  int closes = 0;
  CurrentScript().OnInit = [](HWND h) { RequestClose(h); };
  CurrentScript().OnOther = [&](HWND h, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message != WM_CLOSE) return FALSE;
    ++closes;
    EndDialog(h, 9);
    return TRUE;
  };
  EXPECT_EQ(Run(), 9);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(SeenCommands().empty());
}

// Focus starts on the first tab stop (OK) and Tab walks the controls in
// template order, skipping labels and group boxes; space presses the
// focused button or ticks the focused box.
TEST_F(DialogBoxTest, TabWalksTheControlsInTemplateOrder) {
  struct Case {
    int Tabs;
    int Id;
  };
  int round = 0;
  for (const Case& c : {Case{0, IDOK}, Case{1, IDCANCEL}, Case{2, IdCheck}, Case{5, IdOther}}) {
    ResetScript();
    Retitle(++round);
    CurrentScript().OnInit = [&](HWND) {
      std::string keys = "key";
      for (int i = 0; i < c.Tabs; ++i) keys += " Tab";
      ActOnWindow(m_Title, {keys + " space"});
    };
    // The first command ends the dialog, whichever control it comes from.
    CurrentScript().OnCommand = [](HWND h, WPARAM wParam, LPARAM) -> INT_PTR {
      EndDialog(h, LOWORD(wParam));
      return TRUE;
    };
    Run();
    const auto commands = SeenCommands();
    ASSERT_FALSE(commands.empty()) << c.Tabs << " tabs";
    EXPECT_EQ(commands[0].Id, c.Id) << c.Tabs << " tabs";
  }
}

TEST_F(DialogBoxTest, EnterOnAFocusedPushButtonPressesThatButton) {
  CurrentScript().OnInit = [&](HWND) { ActOnWindow(m_Title, {"key Tab Tab Tab Tab Tab Return"}); };
  CurrentScript().OnCommand = [](HWND h, WPARAM wParam, LPARAM) -> INT_PTR {
    EndDialog(h, LOWORD(wParam));
    return TRUE;
  };
  EXPECT_EQ(Run(), IdOther);
  const auto commands = SeenCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].Id, IdOther);
}

TEST_F(DialogBoxTest, ClickingACheckBoxTicksItAndTellsTheDialog) {
  // The box lies at dialog units (5, 20), 80 by 10; its pixels follow from
  // the dialog's size, 200 by 100 units.
  LRESULT stateAtClick = -1;
  HWND check = nullptr;
  CurrentScript().OnInit = [&](HWND h) {
    check = GetDlgItem(h, IdCheck);
    RECT client{};
    GetClientRect(h, &client);
    const int x = 15 * client.right / 200;
    const int y = 25 * client.bottom / 100;
    ActOnWindow(m_Title, {"mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y), "click 1"});
  };
  CurrentScript().OnCommand = [&](HWND h, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (LOWORD(wParam) == IdCheck) stateAtClick = SendMessageA(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0);
    EndDialog(h, LOWORD(wParam));
    return TRUE;
  };
  EXPECT_EQ(Run(), IdCheck);
  const auto commands = SeenCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].Id, IdCheck);
  EXPECT_EQ(commands[0].Code, BN_CLICKED);
  EXPECT_EQ(commands[0].Control, check);
  EXPECT_EQ(stateAtClick, BST_CHECKED);
}

TEST_F(DialogBoxTest, DisabledButtonsAndBoxesTakeNoKeysOrClicks) {
  CurrentScript().OnInit = [&](HWND h) {
    EnableWindow(GetDlgItem(h, IDOK), FALSE);
    EnableWindow(GetDlgItem(h, IdCheck), FALSE);
    RECT client{};
    GetClientRect(h, &client);
    const int x = 15 * client.right / 200;
    const int y = 25 * client.bottom / 100;
    // Off the push buttons first: Enter on a focused push button presses it.
    ActOnWindow(m_Title,
                {"key Tab Tab", "key Return", "mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y),
                 "click 1", "sleep 0.3", "key Escape"});
  };
  EXPECT_EQ(Run(), IDCANCEL);
  const auto commands = SeenCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].Id, IDCANCEL);
}

TEST_F(DialogBoxTest, TypedTextReachesTheEdit) {
  std::string typed;
  CurrentScript().OnInit = [&](HWND h) {
    SetWindowTextA(GetDlgItem(h, IdEdit), "old");
    // Tab into the edit selects its text, so typing replaces it.
    ActOnWindow(m_Title, {"key Tab Tab Tab", "type 'new text'", "key Return"});
  };
  CurrentScript().OnCommand = [&](HWND h, WPARAM wParam, LPARAM) -> INT_PTR {
    if (LOWORD(wParam) == IDOK) {
      typed = TextOf(GetDlgItem(h, IdEdit));
      EndDialog(h, IDOK);
    }
    return TRUE;
  };
  EXPECT_EQ(Run(), IDOK);
  EXPECT_EQ(typed, "new text");
}

TEST(DialogBoxParam, FindsTheProgramsTemplatesByOrdinalOnly) {
  ResetScript();
  CurrentScript().OnInit = [](HWND h) {
    char title[100];
    GetWindowTextA(h, title, sizeof title);
    EXPECT_STREQ(title, "Zorvane OpenGL Screen Saver Configuration");
    EndDialog(h, 3);
  };
  EXPECT_EQ(
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, RecordingDialogProc, 0),
      3);
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2004), nullptr, RecordingDialogProc, 0), -1);
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), "CONFIG", nullptr, RecordingDialogProc, 0), -1);
}
