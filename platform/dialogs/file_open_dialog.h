// The platform's file-open dialog, on FLTK's own file chooser.
#pragma once

#include "platform/win32/win32.h"

#include <string>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// What the file-open dialog is given and what it answers; the fields the
// program uses, in the platform's order.
struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;       // pairs of description and patterns, each ended by NUL, the list by a second NUL
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;       // 1-based; 0 takes the first
  LPSTR lpstrFile;          // in: the initial file name; out: the chosen file's full path
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;     // out: the chosen file's name without its folder
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;   // null: the current folder
  LPCSTR lpstrTitle;        // null: "Open"
  DWORD Flags;
  WORD nFileOffset;         // out: where the name starts in lpstrFile
  WORD nFileExtension;      // out: where its extension starts (after the dot), or 0
  LPCSTR lpstrDefExt;       // appended, after a dot, to a name given without extension
};

// Shows the file-open dialog, modal. TRUE when the user chose a file and its
// full path fits lpstrFile; FALSE when cancelled, when it does not fit or when
// no dialog can be shown.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);

// Turns the platform's filter list (double-NUL ended pairs) into the file
// chooser's form: "Description (pattern)" entries separated by tabs, "*.*"
// becoming "*" and several patterns "{a,b}".
std::string FileChooserFilter(LPCSTR filter);
