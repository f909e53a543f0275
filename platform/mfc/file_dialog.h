// CFileDialog: the platform's file-open dialog as an object, with the filter
// written the class library's way ("Text|*.txt|All|*.*||").
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/win32/win32.h"

#include <string>

class CFileDialog {
 public:
  // Only the open form exists here; bOpenFileDialog is kept for the
  // familiar signature.
  CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr, DWORD dwFlags = 0,
              LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

  // Shows the dialog, modal: IDOK when a file was chosen, IDCANCEL otherwise.
  INT_PTR DoModal();
  // The chosen file's full path, after IDOK.
  const char* GetPathName() const { return m_path.c_str(); }

 private:
  std::string m_defaultExtension;
  std::string m_fileName;
  std::string m_filter;  // pairs ended by NUL, the list by a second NUL
  DWORD m_flags;
  HWND m_owner;
  std::string m_path;
};
