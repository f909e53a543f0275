// The program's static objects, all defined in this one unit so that their
// order of construction is the order of their definitions below, whatever
// the order of linking. They are destroyed in reverse at process exit.
//
// First come the two bitmap path strings of the settings record: they are
// character arrays inside SaverSettings (scene/saver_settings.cpp), which is
// constant-initialised and so exists before any constructor here runs, and
// outlives every destructor here.

#include "framework/helix_saver_wnd.h"
#include "settings/helix_saver_dlg.h"

// Seeds the random generator and reads the settings; at exit it stores them
// and frees the scene's buffers.
CHelixSaverWnd theSaverWnd;

// The configuration dialog object; its window exists only while the
// configuration mode runs the dialog.
CHelixSaverDlg theSaverDlg;
