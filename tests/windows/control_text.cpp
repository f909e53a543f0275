// A small 32-bit Windows program that reads what a dialog of another process
// shows: the text of the control with the given id in the top-level window
// with the given title, written to FILE (without a line end). Usage:
// control_text FILE ID TITLE, the title being the rest of the line (in
// double quotes or not). It ends with 0 once the file is written, or with a
// code of its own (Failed...) when the window or the control is missing or
// the file cannot be written.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int FailedCommandLine = 100;
constexpr int NoWindow = 101;
constexpr int NoControl = 102;
constexpr int FailedText = 103;
constexpr int FailedFile = 104;
// The dialog answers at once; a hung one must not hang the test.
constexpr UINT AnswerTimeoutMs = 5000;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  const char* fileEnd = commandLine != nullptr ? std::strchr(commandLine, ' ') : nullptr;
  if (fileEnd == nullptr) return FailedCommandLine;
  const std::string file(commandLine, static_cast<std::size_t>(fileEnd - commandLine));
  char* titleStart = nullptr;
  const long id = std::strtol(fileEnd + 1, &titleStart, 10);
  if (titleStart == fileEnd + 1 || *titleStart != ' ' || titleStart[1] == '\0') return FailedCommandLine;

  // A title with blanks reaches the command line in double quotes.
  std::string title(titleStart + 1);
  if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);

  HWND window = FindWindowA(nullptr, title.c_str());
  if (window == nullptr) return NoWindow;
  HWND control = GetDlgItem(window, static_cast<int>(id));
  if (control == nullptr) return NoControl;
  char text[1024] = {};
  DWORD_PTR length = 0;
  if (SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                          AnswerTimeoutMs, &length) == 0) {
    return FailedText;
  }
  FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return FailedFile;
  const bool written = std::fwrite(text, 1, std::strlen(text), out) == std::strlen(text);
  return std::fclose(out) == 0 && written ? 0 : FailedFile;
}
