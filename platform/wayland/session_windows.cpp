// Each findable window of ours write-locks a file in the user's runtime
// folder named by the session, its class and its title; the lock, not the
// file, says the window is up (platform/README.md, "The Wayland back end",
// gives the form and why).
#include "platform/wayland/session_windows.h"

#include "platform/win32/name_compare.h"
#include "platform/win32/text_buffer.h"
#include "platform/window_system/window_handles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view LockPrefix = "zorvane-";
constexpr std::string_view LockSuffix = ".lock";
constexpr char PartSeparator = '.';
// The compositor's socket when WAYLAND_DISPLAY is not set, as the client
// library connects.
constexpr const char* DefaultSession = "wayland-0";

struct OwnWindow {
  HWND Window;
  std::string ClassName;
  std::string Title;
  std::string FileName;  // empty: not findable by others
  int Fd;
};

// A window of another program, by the lock file that stands for it.
struct FoundWindow {
  HWND Handle;
  std::string FileName;
  std::string Title;
};

struct SessionWindowsState {
  std::vector<OwnWindow> Own;
  std::vector<FoundWindow> Found;
};

SessionWindowsState g_SessionWindows;

bool StandsForItself(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Every byte but a letter, a digit, '-' and '_' is written %XX, so that no
// part holds the separator or a slash.
std::string Escaped(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string escaped;
  for (char c : text) {
    if (StandsForItself(c)) {
      escaped += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      escaped += '%';
      escaped += Hex[byte >> 4];
      escaped += Hex[byte & 0xF];
    }
  }
  return escaped;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view part) {
  std::string text;
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '%') {
      if (!StandsForItself(part[i])) return std::nullopt;
      text += part[i];
      continue;
    }
    if (i + 2 >= part.size()) return std::nullopt;
    const int high = HexDigit(part[i + 1]);
    const int low = HexDigit(part[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    text += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return text;
}

// The start of every lock file name of this session.
std::string SessionPrefix() {
  const char* session = std::getenv("WAYLAND_DISPLAY");
  if (session == nullptr || session[0] == '\0') session = DefaultSession;
  return std::string(LockPrefix) + Escaped(session) + PartSeparator;
}

std::optional<std::string> LockFileName(const std::string& className, const std::string& title) {
  std::string name = SessionPrefix() + Escaped(className) + PartSeparator + Escaped(title) + std::string(LockSuffix);
  if (name.size() > NAME_MAX) return std::nullopt;
  return name;
}

// The user's runtime folder, opened; -1 when it is not set, not absolute,
// a link, or not the user's alone.
int OpenRuntimeFolder() {
  const char* path = std::getenv("XDG_RUNTIME_DIR");
  if (path == nullptr || path[0] != '/') return -1;
  const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  struct stat status {};
  if (fstat(folder, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    close(folder);
    return -1;
  }
  return folder;
}

// Opens a lock file of the folder; -1 unless it is a plain file of the
// user's.
int OpenLockFile(int folder, const std::string& name, int flags) {
  const int fd = openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

struct flock WholeFile(short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return whole;
}

// Whether a live process holds the lock of the named file: tested, never
// taken, so that a saver taking its own lock meanwhile cannot fail.
bool IsHeld(int folder, const std::string& name) {
  const int fd = OpenLockFile(folder, name, O_RDONLY);
  if (fd < 0) return false;
  struct flock probe = WholeFile(F_RDLCK);
  const bool held = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  close(fd);
  return held;
}

// The lock of the named file, taken; -1 when it cannot be, or another
// process holds it already (that one stays the window found).
int TakeLock(const std::string& name) {
  const int folder = OpenRuntimeFolder();
  if (folder < 0) return -1;
  int fd = OpenLockFile(folder, name, O_RDWR | O_CREAT);
  close(folder);
  struct flock whole = WholeFile(F_WRLCK);
  if (fd >= 0 && fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    close(fd);
    fd = -1;
  }
  return fd;
}

// The file stays: a removal racing another process's open would let two
// processes lock files of one name.
void ReleaseLock(OwnWindow& own) {
  if (own.Fd >= 0) close(own.Fd);
  own.Fd = -1;
}

bool Matches(std::string_view name, LPCSTR wanted) { return wanted == nullptr || SameNameIgnoringCase(name, wanted); }

// A lock file of this session by its name: its class and title.
struct LockName {
  std::string ClassName;
  std::string Title;
};

std::optional<LockName> ReadLockName(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + LockSuffix.size() || !name.starts_with(prefix) || !name.ends_with(LockSuffix))
    return std::nullopt;
  name.remove_prefix(prefix.size());
  name.remove_suffix(LockSuffix.size());
  const std::size_t separator = name.find(PartSeparator);
  if (separator == std::string_view::npos) return std::nullopt;
  std::optional<std::string> className = Unescaped(name.substr(0, separator));
  std::optional<std::string> title = Unescaped(name.substr(separator + 1));
  if (!className || !title) return std::nullopt;
  return LockName{std::move(*className), std::move(*title)};
}

bool IsOwnLock(std::string_view name) {
  return std::any_of(g_SessionWindows.Own.begin(), g_SessionWindows.Own.end(),
                     [&](const OwnWindow& own) { return own.FileName == name; });
}

// The handle that stands for the window behind the lock file, given on
// first sight and kept.
HWND HandleOfLock(const std::string& name, const std::string& title) {
  for (const FoundWindow& found : g_SessionWindows.Found) {
    if (found.FileName == name) return found.Handle;
  }
  const HWND handle = NewWindowHandle();
  g_SessionWindows.Found.push_back({handle, name, title});
  return handle;
}

const FoundWindow* FoundOf(HWND window) {
  for (const FoundWindow& found : g_SessionWindows.Found) {
    if (found.Handle == window) return &found;
  }
  return nullptr;
}

}  // namespace

void MakeWindowFindable(HWND window, const std::string& className, const std::string& title) {
  ForgetFindableWindow(window);
  OwnWindow own{window, className, title, {}, -1};
  if (std::optional<std::string> name = LockFileName(className, title)) {
    own.Fd = TakeLock(*name);
    if (own.Fd >= 0) own.FileName = std::move(*name);
  }
  g_SessionWindows.Own.push_back(std::move(own));
}

void ForgetFindableWindow(HWND window) {
  std::erase_if(g_SessionWindows.Own, [window](OwnWindow& own) {
    if (own.Window != window) return false;
    ReleaseLock(own);
    return true;
  });
}

// Ours first, the newest first, as they are the topmost; then the others'.
HWND FindSessionWindow(LPCSTR className, LPCSTR windowName) {
  for (auto own = g_SessionWindows.Own.rbegin(); own != g_SessionWindows.Own.rend(); ++own) {
    if (Matches(own->ClassName, className) && Matches(own->Title, windowName)) return own->Window;
  }
  const int folder = OpenRuntimeFolder();
  if (folder < 0) return nullptr;
  const int listed = dup(folder);
  DIR* entries = listed < 0 ? nullptr : fdopendir(listed);
  if (entries == nullptr) {
    if (listed >= 0) close(listed);
    close(folder);
    return nullptr;
  }
  const std::string prefix = SessionPrefix();
  HWND found = nullptr;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    std::optional<LockName> lock = ReadLockName(name, prefix);
    if (!lock || IsOwnLock(name) || !Matches(lock->ClassName, className) || !Matches(lock->Title, windowName)) continue;
    if (IsHeld(folder, name)) {
      found = HandleOfLock(name, lock->Title);
      break;
    }
  }
  closedir(entries);
  close(folder);
  return found;
}

bool IsSessionWindowUp(HWND window) {
  const FoundWindow* found = FoundOf(window);
  if (found == nullptr) return false;
  const int folder = OpenRuntimeFolder();
  if (folder < 0) return false;
  const bool held = IsHeld(folder, found->FileName);
  close(folder);
  return held;
}

int SessionWindowTitle(HWND window, LPSTR buffer, int maxCount) {
  const FoundWindow* found = FoundOf(window);
  if (found == nullptr || !IsSessionWindowUp(window)) return 0;
  return static_cast<int>(CopyTextToBuffer(found->Title, buffer, static_cast<std::size_t>(maxCount)));
}
