// The kernel-style process services: tick count, yielding, the command line,
// character stepping and process exit.
#include "platform/win32/monotonic_clock.h"
#include "platform/win32/win32.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// Milliseconds on the monotonic clock, wrapping at 32 bits.
DWORD GetTickCount() { return static_cast<DWORD>(MonotonicNanoseconds() / 1000000); }

// Sleep(0) gives up the rest of the time slice; other values sleep that long.
void Sleep(DWORD ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0) {
  }
}

// Builds the command line from /proc/self/cmdline: the arguments joined with
// single spaces, the program name in double quotes when it contains a blank.
static std::string ReadCommandLine() {
  std::string raw;
  if (FILE* file = std::fopen("/proc/self/cmdline", "rb")) {
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) raw.append(chunk, got);
    std::fclose(file);
  }
  std::string line;
  size_t start = 0;
  bool first = true;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    std::string argument = raw.substr(start, end - start);
    if (!first) line += ' ';
    if (first && argument.find(' ') != std::string::npos) {
      line += '"' + argument + '"';
    } else {
      line += argument;
    }
    first = false;
    start = end + 1;
  }
  return line;
}

// The process's whole command line, read once.
LPSTR GetCommandLineA() {
  static std::string commandLine = ReadCommandLine();
  return commandLine.data();
}

// Steps over one UTF-8 character; a byte that does not start a well-formed
// sequence counts as a character of its own. Never steps past the NUL.
LPSTR CharNextA(LPCSTR text) {
  auto* p = reinterpret_cast<const unsigned char*>(text);
  if (*p == 0) return const_cast<LPSTR>(text);
  int trailing = 0;
  if (*p >= 0xC2 && *p <= 0xDF) {
    trailing = 1;
  } else if (*p >= 0xE0 && *p <= 0xEF) {
    trailing = 2;
  } else if (*p >= 0xF0 && *p <= 0xF4) {
    trailing = 3;
  }
  for (int i = 1; i <= trailing; ++i) {
    if ((p[i] & 0xC0) != 0x80) return const_cast<LPSTR>(text + 1);
  }
  return const_cast<LPSTR>(text + 1 + trailing);
}

// Ends the process the ordinary way, so static objects are destroyed.
void ExitProcess(UINT exitCode) { std::exit(static_cast<int>(exitCode)); }
