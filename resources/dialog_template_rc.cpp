// Prints the program's dialog templates (program_resources.cpp) as DIALOGEX
// blocks of a resource script, so that the Windows build's resource
// compiler packs the same template that the Linux build reads as records.
// Built and run on the build machine; usage: dialog_template_rc OUTPUT.rc
#include "platform/module_resources/resource_table.h"

#include <cstdio>
#include <string>

namespace {

// A resource script's string: quotes doubled, backslashes escaped.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"')
      out += "\"\"";
    else if (*c == '\\')
      out += "\\\\";
    else
      out += *c;
  }
  return out + "\"";
}

// A control's id as the script writes it: DialogNoId is -1.
long long ControlId(DWORD id) { return id == DialogNoId ? -1 : static_cast<long long>(id); }

void PrintTemplate(std::FILE* out, const DialogTemplate& dialog) {
  std::fprintf(out, "%u DIALOGEX %d, %d, %d, %d\n", dialog.Id, dialog.X, dialog.Y, dialog.Width, dialog.Height);
  std::fprintf(out, "LANGUAGE %u, %u\n", dialog.Language & 0x3FFu, static_cast<unsigned>(dialog.Language) >> 10);
  std::fprintf(out, "STYLE 0x%08X\n", static_cast<unsigned>(dialog.Style));
  std::fprintf(out, "EXSTYLE 0x%08X\n", static_cast<unsigned>(dialog.ExStyle));
  std::fprintf(out, "CAPTION %s\n", Quoted(dialog.Title).c_str());
  std::fprintf(out, "FONT %u, %s, %u, %u, %u\n", dialog.PointSize, Quoted(dialog.FaceName).c_str(), dialog.Weight,
               dialog.Italic, dialog.CharSet);
  std::fprintf(out, "BEGIN\n");
  for (int i = 0; i < dialog.ItemCount; ++i) {
    const DialogItemTemplate& item = dialog.Items[i];
    // A caption that is a resource (a static icon's) is written as its ordinal.
    const std::string text = item.Text != nullptr ? Quoted(item.Text) : std::to_string(item.TextResource);
    std::fprintf(out, "  CONTROL %s, %lld, %s, 0x%08X, %d, %d, %d, %d, 0x%08X\n", text.c_str(), ControlId(item.Id),
                 Quoted(item.ClassName).c_str(), static_cast<unsigned>(item.Style), item.X, item.Y, item.Width,
                 item.Height, static_cast<unsigned>(item.ExStyle));
  }
  std::fprintf(out, "END\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_template_rc OUTPUT.rc\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "// Written by dialog_template_rc from resources/program_resources.cpp.\n");
  for (int i = 0; i < ProgramResources.DialogCount; ++i) PrintTemplate(out, ProgramResources.Dialogs[i]);
  return std::fclose(out) == 0 ? 0 : 1;
}
