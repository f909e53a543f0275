// Dialog templates and the program's resource table. A template describes a
// dialog the way the platform's extended dialog template does — window style
// values, the font, and each control's class, style, id, caption and
// rectangle in dialog units — as plain records instead of a packed binary
// block. The program's resources (resources/) fill the table; DialogBoxParamA,
// LoadStringA and the icon pictures look it up by ordinal.
#pragma once

#include "platform/win32/win32.h"

#include <cstddef>

// Control id of a control that carries none (all bits set).
constexpr DWORD DialogNoId = 0xFFFFFFFFu;

// One control of a template.
struct DialogItemTemplate {
  const char* ClassName;  // "Button", "Edit", "Static" or "msctls_trackbar32"
  DWORD Style;
  DWORD ExStyle;
  DWORD Id;                   // DialogNoId for none
  short X, Y, Width, Height;  // dialog units
  const char* Text;           // caption; null when the caption is a resource
  WORD TextResource;          // the icon resource a static icon shows (when Text is null)
};

// A dialog template.
struct DialogTemplate {
  WORD Id;        // resource ordinal
  WORD Language;  // 1033 for English (United States)
  DWORD Style;
  DWORD ExStyle;
  short X, Y, Width, Height;  // dialog units
  const char* Title;
  WORD PointSize;  // font size in points (with DS_SETFONT)
  WORD Weight;     // 0: the default weight
  BYTE Italic;
  BYTE CharSet;  // 1: the default character set
  const char* FaceName;
  const DialogItemTemplate* Items;
  int ItemCount;
};

// One image of an icon resource, as PNG bytes with its square side.
struct IconImage {
  int Side;
  const unsigned char* Png;
  std::size_t PngSize;
};

// An icon resource: the same picture at one or more sides, smallest first.
struct IconResource {
  WORD Id;
  const IconImage* Images;
  int ImageCount;
};

struct StringResource {
  UINT Id;
  const char* Text;
};

// Everything the program's module carries as resources.
struct ModuleResources {
  const DialogTemplate* Dialogs;
  int DialogCount;
  const IconResource* Icons;
  int IconCount;
  const StringResource* Strings;
  int StringCount;
};

// The program's resources, defined in resources/.
extern const ModuleResources ProgramResources;

// Returns the template with the given ordinal (MAKEINTRESOURCEA), or null.
// Resources are looked up by ordinal only; a name string finds nothing.
const DialogTemplate* FindDialogTemplate(LPCSTR name);

// Returns the icon resource with the given ordinal, or null.
const IconResource* FindIconResource(LPCSTR name);

// Returns the text of string resource `id`, or null.
const char* FindStringResource(UINT id);
