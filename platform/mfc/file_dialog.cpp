// CFileDialog over the platform's file-open dialog.
#include "platform/mfc/file_dialog.h"

#include <vector>

namespace {

// "A|*.a|B|*.b||" to the platform's list "A\0*.a\0B\0*.b\0\0".
std::string PlatformFilter(LPCSTR filter) {
  std::string list = filter != nullptr ? filter : "";
  for (char& c : list) {
    if (c == '|') c = '\0';
  }
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

}  // namespace

CFileDialog::CFileDialog(BOOL, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd)
    : m_defaultExtension(lpszDefExt != nullptr ? lpszDefExt : ""),
      m_fileName(lpszFileName != nullptr ? lpszFileName : ""),
      m_filter(PlatformFilter(lpszFilter)),
      m_flags(dwFlags),
      m_owner(pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr) {}

INT_PTR CFileDialog::DoModal() {
  // The longest path the dialog hands back is the platform's: a longer one
  // counts as no choice, rather than being cut to another name.
  std::vector<char> file(MAX_PATH, '\0');
  m_fileName.copy(file.data(), file.size() - 1);
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = m_owner;
  request.lpstrFilter = m_filter.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = file.data();
  request.nMaxFile = static_cast<DWORD>(file.size());
  request.Flags = m_flags;
  request.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
  if (!GetOpenFileNameA(&request)) return IDCANCEL;
  m_path = file.data();
  return IDOK;
}
