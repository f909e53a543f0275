// The window-object layer on its own: message maps searched from the most
// derived class up, the current message behind Default(), the permanent
// handle map and the checked downcast. No window is needed: handles are
// plain numbers here and DefWindowProc is recorded.
#include "platform/mfc/class_library.h"
#include "framework/helix_saver_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers append here in the order they run, so comparing the whole log checks the route a
// message took, including that nothing extra ran.
std::vector<std::string> g_Log;

class CBaseTestWnd : public CWnd {
  DECLARE_RUNTIME_CLASS();
  DECLARE_WINDOW_MESSAGE_MAP();

 public:
  // Replaces the platform's default processing, so the made-up handles are not passed on from
  // here. Adding 100 to the message makes a default answer recognisable in the result: WM_CREATE
  // is 1 and gives 101.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM) override {
    g_Log.push_back("default " + std::to_string(message) + " " + std::to_string(wParam));
    return 100 + static_cast<LRESULT>(message);
  }
  void OnPaint() { g_Log.push_back("base paint"); }
  void OnTimer(std::uintptr_t id) { g_Log.push_back("base timer " + std::to_string(id)); }
  int OnCreate(LPCREATESTRUCT) {
    g_Log.push_back("base create");
    return static_cast<int>(Default());
  }
};
DEFINE_RUNTIME_CLASS(CBaseTestWnd, CWnd)

const MessageMap* CBaseTestWnd::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapMessage<WM_PAINT, &CBaseTestWnd::OnPaint>(),
      MapMessage<WM_TIMER, &CBaseTestWnd::OnTimer>(),
      MapMessage<WM_CREATE, &CBaseTestWnd::OnCreate>(),
  };
  // The first member names the base's map, where the search goes on when no entry here matches.
  static constexpr MessageMap map{&CWnd::ClassMessageMap, entries};
  return &map;
}

class CDerivedTestWnd : public CBaseTestWnd {
  DECLARE_RUNTIME_CLASS();
  DECLARE_WINDOW_MESSAGE_MAP();

 public:
  // This hides the base's OnTimer and is not virtual; the derived map entry is what selects it.
  // The base's version is not called from here, so its line stays out of the log.
  void OnTimer(std::uintptr_t id) {
    g_Log.push_back("derived timer " + std::to_string(id));
    // A message sent from inside a handler is handled, and then the outer
    // one is current again.
    AfxCallWndProc(this, m_hWnd, WM_PAINT, 0, 0);
    // Default() must take up the timer again, not the nested paint: the log has to end with
    // message 275 and its id, not with 15.
    Default();
  }
  void OnOk() { g_Log.push_back("derived ok"); }
  // A raw handler gets both parameters undecoded, and its return value is the message's result.
  LRESULT OnRaw(WPARAM wParam, LPARAM lParam) {
    g_Log.push_back("derived raw " + std::to_string(wParam) + " " + std::to_string(lParam));
    return 7;
  }
};
DEFINE_RUNTIME_CLASS(CDerivedTestWnd, CBaseTestWnd)

const MessageMap* CDerivedTestWnd::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapMessage<WM_TIMER, &CDerivedTestWnd::OnTimer>(),
      MapCommand<IDOK, &CDerivedTestWnd::OnOk>(),
      MapRawMessage<WM_APP + 5, &CDerivedTestWnd::OnRaw>(),
  };
  // The link must name the direct base: with CWnd here, paint and create messages would no longer
  // find the handlers of CBaseTestWnd.
  static constexpr MessageMap map{&CBaseTestWnd::ClassMessageMap, entries};
  return &map;
}

// Tests share this number, and one of them starts by expecting no entry for it, so a test that
// attaches it must leave it detached.
const HWND Handle = HwndFromId(0x1234);

class ClassLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Log.clear(); }
};

TEST_F(ClassLibraryTest, MessagesFindTheMostDerivedHandlerThenTheBasesThenTheDefault) {
  struct Case {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
    std::vector<std::string> Log;
  };
  // The timer gives 0 although Default() returned 375, because OnTimer returns void. A handled
  // command gives 1. OnOk answers just IDOK with BN_CLICKED: notification code 5 makes the WPARAM
  // 5 * 65536 + 1 = 327681, which matches no entry and falls through to the default with 100 +
  // 273.
  const Case cases[] = {
      {WM_TIMER, 3, 0, 0, {"derived timer 3", "base paint", "default 275 3"}},
      {WM_PAINT, 0, 0, 0, {"base paint"}},
      {WM_CREATE, 0, 0, 101, {"base create", "default 1 0"}},
      {WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0, 1, {"derived ok"}},
      {WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0, 100 + WM_COMMAND, {"default 273 2"}},
      {WM_COMMAND, MAKEWPARAM(IDOK, 5), 0, 100 + WM_COMMAND, {"default 273 327681"}},
      {WM_APP + 5, 9, 11, 7, {"derived raw 9 11"}},
      {WM_SIZE, 4, 0, 100 + WM_SIZE, {"default 5 4"}},
  };
  CDerivedTestWnd wnd;
  for (const Case& c : cases) {
    g_Log.clear();
    EXPECT_EQ(AfxCallWndProc(&wnd, Handle, c.Message, c.WParam, c.LParam), c.Result) << "message " << c.Message;
    EXPECT_EQ(g_Log, c.Log) << "message " << c.Message;
  }
}

TEST_F(ClassLibraryTest, ABaseObjectNeverReachesADerivedHandler) {
  CBaseTestWnd base;
  g_Log.clear();
  AfxCallWndProc(&base, Handle, WM_TIMER, 8, 0);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"base timer 8"}));
}

TEST_F(ClassLibraryTest, AttachedHandlesAreFoundUntilDetachedOrTheObjectIsGone) {
  EXPECT_EQ(CWnd::FromHandlePermanent(Handle), nullptr);
  {
    CBaseTestWnd wnd;
    EXPECT_TRUE(wnd.Attach(Handle));
    // A refused second Attach must leave the first handle in place, as the next two checks show.
    EXPECT_FALSE(wnd.Attach(HwndFromId(0x999))) << "one handle per object";
    EXPECT_EQ(wnd.m_hWnd, Handle);
    EXPECT_EQ(CWnd::FromHandlePermanent(Handle), &wnd);
    EXPECT_EQ(wnd.Detach(), Handle);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(Handle), nullptr);
    // Attached again on purpose, so that the object is destroyed while it still has a handle. An
    // entry left in the map would then point to a dead object.
    EXPECT_TRUE(wnd.Attach(Handle));
  }
  EXPECT_EQ(CWnd::FromHandlePermanent(Handle), nullptr) << "a destroyed object leaves no entry behind";
  EXPECT_EQ(CWnd::FromHandlePermanent(nullptr), nullptr);
}

TEST_F(ClassLibraryTest, WmNcDestroyDetachesAfterTheDefaultProcessing) {
  CBaseTestWnd wnd;
  wnd.Attach(Handle);
  AfxCallWndProc(&wnd, Handle, WM_NCDESTROY, 0, 0);
  // The object takes part in the default processing for this message, 130, even though it ends up
  // detached. It is the last message a window gets, so a later entry for the handle would be
  // stale.
  EXPECT_EQ(g_Log, (std::vector<std::string>{"default 130 0"}));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(Handle), nullptr);
}

TEST_F(ClassLibraryTest, TheCheckedDowncastAcceptsTheClassAndItsBasesOnly) {
  CBaseTestWnd base;
  CDerivedTestWnd derived;
  struct Case {
    const char* What;
    CObject* Object;
    const CRuntimeClass* Class;
    bool Accepted;
  };
  // The saver window case covers two classes that both derive from CWnd: sharing a base is not
  // enough, the requested class must lie on the object's own line of bases.
  const Case cases[] = {
      {"a derived object as its base", &derived, &CBaseTestWnd::RuntimeClassRecord, true},
      {"a derived object as CWnd", &derived, &CWnd::RuntimeClassRecord, true},
      {"a derived object as CObject", &derived, &CObject::RuntimeClassRecord, true},
      {"an object as its own class", &base, &CBaseTestWnd::RuntimeClassRecord, true},
      {"a base object as the derived class", &base, &CDerivedTestWnd::RuntimeClassRecord, false},
      {"a window object as the saver window", &base, &CScreenSaverWnd::RuntimeClassRecord, false},
      {"no object", nullptr, &CWnd::RuntimeClassRecord, false},
  };
  for (const Case& c : cases) {
    // Acceptance returns the same object pointer and refusal returns null, which also covers the
    // case without an object.
    EXPECT_EQ(AfxDynamicDownCast(c.Class, c.Object), c.Accepted ? c.Object : nullptr) << c.What;
  }
  EXPECT_STREQ(derived.GetRuntimeClass()->m_lpszClassName, "CDerivedTestWnd");
}

TEST_F(ClassLibraryTest, TheProgramsWindowClassReportsTheFrameworksRecord) {
  const CRuntimeClass* reported = g_pSaverWnd->GetRuntimeClass();
  EXPECT_EQ(g_pSaverWnd, &theSaverWnd);
  // The program's object reports the framework class by name, so a runtime class check sees it as
  // a CScreenSaverWnd.
  EXPECT_STREQ(reported->m_lpszClassName, "CScreenSaverWnd");
  EXPECT_EQ(reported->m_pBaseClass, &CWnd::RuntimeClassRecord);
}

TEST_F(ClassLibraryTest, TheClassLibraryStateHoldsTheInstanceUntilShutDown) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x400000);
  // A writable array, because the command line parameter is a pointer to non-const characters,
  // which a string literal does not convert to.
  char none[] = "";
  EXPECT_TRUE(AfxWinInit(instance, nullptr, none, SW_SHOWNORMAL));
  EXPECT_EQ(AfxGetInstanceHandle(), instance);
  // Besides being tested, this clears the shared instance handle so that the made-up value does
  // not reach later tests.
  AfxWinTerm();
  EXPECT_EQ(AfxGetInstanceHandle(), nullptr);
}

}  // namespace
