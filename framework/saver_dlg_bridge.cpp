// The dialog procedure that joins the dialog manager to g_pSaverDlg
// (saver_dlg_bridge.h).
#include "framework/saver_dlg_bridge.h"

#include "framework/screen_saver_dlg.h"

INT_PTR CALLBACK SaverDlgBridge(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  CScreenSaverDlg* const dialog = g_pSaverDlg;
  if (dialog == nullptr) return FALSE;
  if (dialog->m_hWnd == nullptr) dialog->Attach(hDlg);
  if (message == WM_INITDIALOG) {
    // Initialisation never reaches the message map.
    auto* bound =
        static_cast<CDialog*>(AfxDynamicDownCast(&CDialog::RuntimeClassRecord, CWnd::FromHandlePermanent(hDlg)));
    return bound != nullptr ? bound->OnInitDialog() : TRUE;
  }
  return AfxCallWndProc(dialog, dialog->m_hWnd, message, wParam, lParam);
}
