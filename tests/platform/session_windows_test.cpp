// The windows of a Wayland session that its programs find by class and
// title (platform/wayland/session_windows): another program is a child
// process that makes a window findable and holds it until it is told to
// end or is killed, in a runtime folder of the test's own.
#include "platform/wayland/session_windows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Checks that a window made findable by one process is found by others of the same session,
// through lock files in the runtime folder, for as long as its process lives and keeps it
// findable. The fixture gives each test a fresh private folder and a session name through the
// environment. The other programs are forked children, which inherit that environment, so a test
// has to set its variables before it forks. Results come back through a pipe or an exit code.
constexpr const char* SaverClass = "WindowsScreenSaverClass";
constexpr const char* SaverTitle = "Screen Saver";
// The two handles are bare numbers, distinct so that a result shows whose window was found.
const HWND TheirWindow = reinterpret_cast<HWND>(0x7001);
const HWND OurWindow = reinterpret_cast<HWND>(0x7002);

// A process that makes TheirWindow findable under a class and title and
// holds it until Stop or Kill.
class OtherProgram {
 public:
  // Returns once the child has made its window findable and sent a byte, so a lookup that follows
  // cannot run too early. The byte is sent whatever MakeWindowFindable achieved: Ready means
  // tried, not findable. If a pipe or the fork fails, Ready stays false and Stop does nothing.
  OtherProgram(const std::string& className, const std::string& title) {
    int ready[2];
    int hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    m_Pid = fork();
    if (m_Pid == 0) {
      close(ready[0]);
      // The child's copy of the write end must go, or its read below would never see the end of
      // the pipe and Stop would wait for ever.
      close(hold[1]);
      MakeWindowFindable(TheirWindow, className, title);
      char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      // No byte is ever sent; read returns 0 when the parent closes its end.
      while (read(hold[0], &byte, 1) > 0) {
      }
      // _exit skips the exit handlers and static destructors copied from the test program.
      _exit(0);
    }
    // With this copy closed, a child that dies before writing makes the read below return 0
    // instead of blocking.
    close(ready[1]);
    close(hold[0]);
    m_Hold = hold[1];
    char byte = 0;
    m_Ready = m_Pid > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~OtherProgram() { Stop(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool Ready() const { return m_Ready; }
  void Stop() { End(false); }
  void Kill() { End(true); }

 private:
  void End(bool kill) {
    if (m_Pid <= 0) return;
    // The parameter hides the function of the same name, hence the leading colons.
    if (kill) ::kill(m_Pid, SIGKILL);
    close(m_Hold);
    // Waiting until the child is gone means its locks are gone too when the caller looks again.
    // Clearing m_Pid then makes the destructor's Stop do nothing.
    waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }

  pid_t m_Pid = -1;
  int m_Hold = -1;
  bool m_Ready = false;
};

// What a finder in a process of its own reports about our windows.
struct Sighting {
  bool Found;
  bool IsOurs;
};

// Runs FindSessionWindow in a child process that has given up our windows
// as its own (their locks stay ours).
Sighting SeenFromAnotherProgram(LPCSTR className, LPCSTR windowName) {
  const pid_t pid = fork();
  if (pid == 0) {
    // fork copied the record that OurWindow is this process's own; without this the child would
    // get our handle back, not one that stands for a stranger's window.
    ForgetFindableWindow(OurWindow);
    const HWND found = FindSessionWindow(className, windowName);
    // 0 is nothing found, 1 a handle other than ours, 2 our own. A child ended by a signal becomes
    // -1 below, which sets neither flag.
    _exit(found == nullptr ? 0 : found == OurWindow ? 2 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return {code == 1, code == 2};
}

class SessionWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* scratch = std::getenv("ZORVANE_SCRATCH");
    std::string pattern = std::string(scratch != nullptr ? scratch : "/tmp") + "/session-XXXXXX";
    // mkdtemp replaces the X's in the string itself, so the pattern is the folder's real name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Base = pattern;
    m_Runtime = m_Base / "runtime";
    // Mode 0700 matters: a folder that others can read is refused, as a later test shows.
    ASSERT_EQ(mkdir(m_Runtime.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-test", 1);
  }
  void TearDown() override {
    ForgetFindableWindow(OurWindow);
    std::error_code ignored;
    fs::remove_all(m_Base, ignored);
  }

  int LockFileCount() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(m_Runtime)) count += entry.path().extension() == ".lock";
    return count;
  }

  fs::path m_Base;
  fs::path m_Runtime;
};

TEST_F(SessionWindowsTest, AnotherProgramsWindowIsFoundByItsClassAndTitleCaseIgnored) {
  OtherProgram other(SaverClass, SaverTitle);
  ASSERT_TRUE(other.Ready());
  const HWND found = FindSessionWindow(SaverClass, SaverTitle);
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, TheirWindow) << "their handle is their process's; ours stands for it here";

  struct Query {
    LPCSTR ClassName;
    LPCSTR Title;
    bool Finds;
  };
  // A null matches anything, and names must match whole: "Screen" and "WindowsScreenSaver" are
  // mere beginnings of the real ones.
  const Query queries[] = {
      {"windowsscreensaverclass", "SCREEN SAVER", true},
      {nullptr, SaverTitle, true},
      {SaverClass, nullptr, true},
      {nullptr, nullptr, true},
      {"OtherClass", SaverTitle, false},
      {SaverClass, "Preview", false},
      {SaverClass, "Screen", false},
      {"WindowsScreenSaver", SaverTitle, false},
  };
  for (const Query& query : queries) {
    const std::string name =
        std::string(query.ClassName ? query.ClassName : "(any)") + ", " + (query.Title ? query.Title : "(any)");
    EXPECT_EQ(FindSessionWindow(query.ClassName, query.Title), query.Finds ? found : nullptr)
        << name << ": the same handle each time it is found";
  }
  EXPECT_TRUE(IsSessionWindowUp(found));
  char title[64] = "";
  // 12 is the length of "Screen Saver" without its terminator.
  EXPECT_EQ(SessionWindowTitle(found, title, sizeof title), 12);
  EXPECT_STREQ(title, SaverTitle);
  EXPECT_FALSE(IsSessionWindowUp(OurWindow)) << "a handle that stands for no window of theirs";

  setenv("WAYLAND_DISPLAY", "wayland-other", 1);
  EXPECT_EQ(FindSessionWindow(SaverClass, SaverTitle), nullptr) << "a window of another session";
}

TEST_F(SessionWindowsTest, AWindowWhoseProgramIsGoneIsNotFoundThoughItsFileStays) {
  for (const bool killed : {false, true}) {
    OtherProgram other(SaverClass, SaverTitle);
    ASSERT_TRUE(other.Ready());
    const HWND found = FindSessionWindow(SaverClass, SaverTitle);
    ASSERT_NE(found, nullptr);
    killed ? other.Kill() : other.Stop();
    // Still 1 in the second round, since the same class and title lead to the same file name.
    EXPECT_EQ(LockFileCount(), 1) << (killed ? "killed" : "ended");
    EXPECT_EQ(FindSessionWindow(SaverClass, SaverTitle), nullptr) << (killed ? "killed" : "ended");
    EXPECT_FALSE(IsSessionWindowUp(found));
    char title[64] = "";
    EXPECT_EQ(SessionWindowTitle(found, title, sizeof title), 0);
  }
}

TEST_F(SessionWindowsTest, NothingIsFindableThroughARuntimeFolderThatIsNotTheUsersAlone) {
  const fs::path link = m_Base / "link";
  fs::create_directory_symlink(m_Runtime, link);
  struct Folder {
    const char* Name;
    std::string Path;
    mode_t Mode;
  };
  // The first two rows fail by mode alone; the last two have mode 0700, so the form of the path is
  // what rules them out.
  const Folder folders[] = {
      {"others may write in it", m_Runtime, 0777},
      {"others may read it", m_Runtime, 0755},
      {"a link to the user's folder", link, 0700},
      {"a relative path", "runtime", 0700},
  };
  for (const Folder& folder : folders) {
    ASSERT_EQ(chmod(m_Runtime.c_str(), folder.Mode), 0);
    setenv("XDG_RUNTIME_DIR", folder.Path.c_str(), 1);
    OtherProgram other(SaverClass, SaverTitle);
    ASSERT_TRUE(other.Ready());
    EXPECT_EQ(LockFileCount(), 0) << folder.Name;
    EXPECT_EQ(FindSessionWindow(SaverClass, SaverTitle), nullptr) << folder.Name;
  }
  // The last row left the folder at 0700, so the missing variable is the one thing that hides the
  // window.
  unsetenv("XDG_RUNTIME_DIR");
  OtherProgram other(SaverClass, SaverTitle);
  ASSERT_TRUE(other.Ready());
  EXPECT_EQ(FindSessionWindow(SaverClass, SaverTitle), nullptr) << "no runtime folder";
}

TEST_F(SessionWindowsTest, ALinkInPlaceOfTheLockFileIsNeitherFollowedNorFound) {
  const fs::path target = m_Base / "target";
  // Session, class and title make up the name, with the blank written as %20. It has to equal the
  // name the child will use, or the link would not be in its way.
  const fs::path lockName = m_Runtime / "zorvane-wayland-test.WindowsScreenSaverClass.Screen%20Saver.lock";
  fs::create_symlink(target, lockName);
  OtherProgram other(SaverClass, SaverTitle);
  ASSERT_TRUE(other.Ready());
  EXPECT_FALSE(fs::exists(target)) << "the link's target is not made";
  EXPECT_EQ(FindSessionWindow(SaverClass, SaverTitle), nullptr);
}

TEST_F(SessionWindowsTest, OurWindowIsFoundUnderItsLatestTitleHereAndByOthersUntilForgotten) {
  MakeWindowFindable(OurWindow, SaverClass, "First");
  EXPECT_EQ(FindSessionWindow(SaverClass, "First"), OurWindow) << "ours is our own handle";
  EXPECT_TRUE(SeenFromAnotherProgram(SaverClass, "First").Found);

  // The same handle again replaces the title rather than adding a second one.
  MakeWindowFindable(OurWindow, SaverClass, "Second title");
  EXPECT_EQ(FindSessionWindow(SaverClass, "First"), nullptr);
  EXPECT_EQ(FindSessionWindow(SaverClass, "second TITLE"), OurWindow);
  const Sighting old = SeenFromAnotherProgram(SaverClass, "First");
  EXPECT_FALSE(old.Found || old.IsOurs) << "the old title's lock is let go";
  EXPECT_TRUE(SeenFromAnotherProgram(SaverClass, "Second title").Found);

  ForgetFindableWindow(OurWindow);
  EXPECT_EQ(FindSessionWindow(SaverClass, "Second title"), nullptr);
  EXPECT_FALSE(SeenFromAnotherProgram(SaverClass, "Second title").Found);
}

}  // namespace
