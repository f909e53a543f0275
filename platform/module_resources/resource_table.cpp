// Looking up the program's resources by ordinal.
#include "platform/module_resources/resource_table.h"

#include "platform/win32/text_buffer.h"

#include <cstdint>

namespace {

// Returns the ordinal a MAKEINTRESOURCEA name carries, or -1 for a name string.
int Ordinal(LPCSTR name) {
  // A null name passes as ordinal 0, because the test looks only at the bits above the low word.
  if (!IS_INTRESOURCE(name)) return -1;
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
}

}  // namespace

const DialogTemplate* FindDialogTemplate(LPCSTR name) {
  int ordinal = Ordinal(name);
  for (int i = 0; i < ProgramResources.DialogCount; ++i) {
    // Id is a WORD, so the -1 of a name string matches no entry. The first of duplicate ids wins,
    // and the result points into the table itself.
    if (ProgramResources.Dialogs[i].Id == ordinal) return &ProgramResources.Dialogs[i];
  }
  return nullptr;
}

const IconResource* FindIconResource(LPCSTR name) {
  int ordinal = Ordinal(name);
  for (int i = 0; i < ProgramResources.IconCount; ++i) {
    if (ProgramResources.Icons[i].Id == ordinal) return &ProgramResources.Icons[i];
  }
  return nullptr;
}

const char* FindStringResource(UINT id) {
  for (int i = 0; i < ProgramResources.StringCount; ++i) {
    if (ProgramResources.Strings[i].Id == id) return ProgramResources.Strings[i].Text;
  }
  return nullptr;
}

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int maxCount) {
  const char* text = FindStringResource(id);
  // Tested before the cast below, where a negative count would turn into a huge size.
  if (maxCount <= 0) return 0;
  // An unknown id is copied as an empty string.
  return static_cast<int>(CopyTextToBuffer(text != nullptr ? text : "", buffer, static_cast<std::size_t>(maxCount)));
}
