// zorvane-hack --window: the saver in a top-level window of the hack's own.
#pragma once

#include <string>
#include <vector>

// Makes a resizable top-level window titled "Zorvane", with the program's
// icon (_NET_WM_ICON), that the window manager may close, and runs the saver's preview in it as a child process
// (`saver` /p ID words...). SIGTERM, SIGINT and SIGHUP are passed on to the
// child. The window manager's close destroys the window, which ends the
// preview as its parent's going does. Returns the child's exit code; a
// child killed by a signal kills the hack by the same signal. 1 when no
// display or no child can be had.
int RunSaverInOwnWindow(const std::string& saver, const std::vector<std::string>& words);
