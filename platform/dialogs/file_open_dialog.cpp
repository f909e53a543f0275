// The file-open dialog on FLTK's file chooser (its own widgets, so it needs
// no desktop toolkit), scaled to the screen's resolution as the dialogs are.
// NOTE: not FLTK's native chooser, which runs GTK's where a GTK is installed:
// GTK's chooser writes records of its own under HOME (gtk-2.0/ in the config
// folder, recently-used.xbel in the data folder), where the program writes
// nothing but its settings file, and runs a loop of its own that a
// termination signal cannot end.
#include "platform/dialogs/dialog_display.h"
#include "platform/dialogs/dialog_registry.h"
#include "platform/dialogs/file_chooser_filter.h"
#include "platform/dialogs/widget_scale.h"
#include "platform/win32/text_buffer.h"
#include "platform/win32/win32.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/filename.H>

#include <cstring>
#include <vector>

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
  if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0) return FALSE;
  if (!OpenDialogDisplay()) return FALSE;

  char start[FL_PATH_MAX];
  const char* folder =
      request->lpstrInitialDir != nullptr && *request->lpstrInitialDir ? request->lpstrInitialDir : ".";
  fl_filename_absolute(start, sizeof start, folder);
  if (request->lpstrFile[0] != '\0') {
    std::strncat(start, "/", sizeof start - std::strlen(start) - 1);
    std::strncat(start, request->lpstrFile, sizeof start - std::strlen(start) - 1);
  }
  const std::string filter = FileChooserFilter(request->lpstrFilter);
  const int type = (request->Flags & OFN_FILEMUSTEXIST) != 0 ? Fl_File_Chooser::SINGLE : Fl_File_Chooser::CREATE;
  Fl_File_Chooser chooser(start, filter.empty() ? nullptr : filter.c_str(), type,
                          request->lpstrTitle != nullptr ? request->lpstrTitle : "Open");
  chooser.preview(0);
  const double scale = static_cast<double>(DialogDotsPerInch()) / BaseDotsPerInch;
  ScaleWindowLayout(*chooser.newButton->top_window(), scale);
  chooser.iconsize(static_cast<uchar>(chooser.iconsize() * scale + 0.5));
  if (request->nFilterIndex > 0) chooser.filter_value(static_cast<int>(request->nFilterIndex) - 1);
  chooser.show();
  while (chooser.shown() && !EndRequested()) Fl::wait();
  if (EndRequested()) return FALSE;  // the program is being ended
  const char* chosen = chooser.value();
  if (chosen == nullptr || *chosen == '\0') return FALSE;

  char path[FL_PATH_MAX];
  fl_filename_absolute(path, sizeof path, chosen);
  std::string full = path;
  const char* name = fl_filename_name(path);
  if (request->lpstrDefExt != nullptr && *request->lpstrDefExt != '\0' && std::strchr(name, '.') == nullptr) {
    full += '.';
    full += request->lpstrDefExt;
  }
  if (full.size() + 1 > request->nMaxFile) return FALSE;
  std::memcpy(request->lpstrFile, full.c_str(), full.size() + 1);

  const std::size_t nameOffset = full.rfind('/') + 1;
  const std::size_t dot = full.rfind('.');
  request->nFileOffset = static_cast<WORD>(nameOffset);
  request->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameOffset ? dot + 1 : 0);
  CopyTextToBuffer(std::string_view(full).substr(nameOffset), request->lpstrFileTitle, request->nMaxFileTitle);
  return TRUE;
}
