// The command-line tail and the decimal window handles in it
// (command_line.h).
#include "host/command_line.h"

const char* FindCommandTail() { return FindCommandTailIn(GetCommandLineA()); }

const char* FindCommandTailIn(const char* commandLine) {
  const char* p = commandLine;
  if (*p == '"') {
    // A quoted program name runs to the closing quote, blanks and all; with
    // no closing quote the whole line is the name and the tail is empty.
    p = CharNextA(p);
    while (*p != '\0' && *p != '"') p = CharNextA(p);
    if (*p == '"') ++p;
  } else if (static_cast<unsigned char>(*p) > 0x20) {
    while (static_cast<unsigned char>(*p) > 0x20) p = CharNextA(p);
  }
  while (*p != '\0' && static_cast<unsigned char>(*p) <= 0x20) p = CharNextA(p);
  return p;
}

HWND ParseWindowHandle(const char* text) {
  std::uint32_t value = 0;
  for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10u + static_cast<std::uint32_t>(*p - '0');  // wraps, as unsigned arithmetic does
  }
  return HwndFromId(value);
}
