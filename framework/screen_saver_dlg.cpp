// CScreenSaverDlg and g_pSaverDlg.
#include "framework/screen_saver_dlg.h"

#include "framework/screen_saver_wnd.h"

constinit CScreenSaverDlg* g_pSaverDlg = nullptr;

DEFINE_RUNTIME_CLASS(CScreenSaverDlg, CDialog)

// The whole of the dialog object's map: it does not chain to the class
// library's maps, so a message without an entry answers 0.
const MessageMap* CScreenSaverDlg::ClassMessageMap() {
  static constexpr MessageMapEntry entries[] = {
      MapMessage<WM_NCDESTROY, &CScreenSaverDlg::OnNcDestroy>(),
      MapMessage<WM_CREATE, &CScreenSaverDlg::OnCreate>(),
      MapCommand<IDOK, &CScreenSaverDlg::OnOK>(),
      MapCommand<IDCANCEL, &CScreenSaverDlg::OnCancel>(),
  };
  static constexpr MessageMap map{nullptr, entries};
  return &map;
}

CScreenSaverDlg::CScreenSaverDlg() { g_pSaverDlg = this; }

CScreenSaverDlg::~CScreenSaverDlg() { g_pSaverDlg = nullptr; }

LRESULT CScreenSaverDlg::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

BOOL CScreenSaverDlg::OnInitDialog() {
  // The settings belong to the saver window object, which exists even when
  // no saver window is shown.
  if (g_pSaverWnd != nullptr) g_pSaverWnd->LoadSettings();
  return CDialog::OnInitDialog();
}

int CScreenSaverDlg::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }
