// Our own: the words of the program's usage text that name the platform's
// things, each platform's own (platform/win32 on Linux, platform/windows on
// Windows).
#pragma once

struct UsageWords {
  const char* Program;         // the program's file name
  const char* PreviewWindow;   // what the preview's ID names
  const char* PasswordChange;  // whether the platform has a screen-saver password
  const char* SettingsFile;    // where the settings file lives
};

const UsageWords& PlatformUsageWords();
