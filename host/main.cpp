// The program's entry routine. The static objects (the settings record, the
// saver window object, the dialog object) are already built when it runs:
// the settings have been read and the random source seeded.
#include "host/command_line.h"
#include "host/saver_main.h"
#include "platform/win32/win32.h"

int main(int, char**) {
  // The run-time's own reading of the arguments is not used: the tail is read
  // from the command line the way the display settings write it.
  InstallTerminationSignals();
  ExitProcess(static_cast<UINT>(SaverMain(GetModuleHandleA(nullptr), FindCommandTail())));
}
