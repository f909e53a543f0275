// CDialog and its data exchange.
#include "platform/mfc/dialog.h"

DEFINE_RUNTIME_CLASS(CDialog, CWnd)

// An object still bound to a control of a dialog that has gone (the same
// dialog object shown again) is bound anew.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd != nullptr) {
    if (::IsWindow(rControl.m_hWnd)) return;
    rControl.Detach();
  }
  HWND control = pDX->m_pDlgWnd->GetDlgItem(nIDC);
  if (control != nullptr) rControl.Attach(control);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Nothing in the exchange can fail here.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

HWND CDialog::GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }

void CDialog::DoDataExchange(CDataExchange*) {}
