// The tests' PASSWORD.CPL: its VerifyScreenSavePwd asks nobody and answers
// what password-answer.txt in the process's current folder says (1 lets
// the close go ahead, 0 or no file refuses it), and records each call with
// the window it was given (its class and title) and whether the system is
// told a screen saver runs. It also records when it is loaded, and when it
// is unloaded: by FreeLibrary, or left loaded until the process ends.
#include "password_calls.h"

#include <cstdio>

// The check function the saver finds by name (no decoration: built with
// --kill-at).
extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window) {
  int answer = 0;
  if (FILE* file = std::fopen("password-answer.txt", "r")) {
    if (std::fscanf(file, "%d", &answer) != 1) answer = 0;
    std::fclose(file);
  }
  char windowClass[64] = "none";
  char title[64] = "none";
  if (IsWindow(window)) {
    GetClassNameA(window, windowClass, sizeof windowClass);
    GetWindowTextA(window, title, sizeof title);
  }
  BOOL running = FALSE;
  if (!SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0)) running = -1;
  char details[256];
  std::snprintf(details, sizeof details, "class=%s title=%s running=%d answer=%d", windowClass, title, running, answer);
  RecordPasswordCall("VerifyScreenSavePwd", details);
  return answer == 1 ? TRUE : FALSE;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID atProcessEnd) {
  if (reason == DLL_PROCESS_ATTACH) RecordPasswordCall("PASSWORD.CPL", "loaded");
  if (reason == DLL_PROCESS_DETACH) {
    RecordPasswordCall("PASSWORD.CPL", atProcessEnd == nullptr ? "unloaded" : "left loaded at the end");
  }
  return TRUE;
}
