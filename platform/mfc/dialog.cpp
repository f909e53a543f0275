// CDialog and its data exchange.
#include "platform/mfc/dialog.h"

DEFINE_RUNTIME_CLASS(CDialog, CWnd)

// Binds the control object once. An object still bound to a control of a
// dialog that has gone (the same dialog object shown again) is bound anew.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd != nullptr) {
    if (::IsWindow(rControl.m_hWnd)) return;
    rControl.Detach();
  }
  HWND control = pDX->m_pDlgWnd->GetDlgItem(nIDC);
  if (control != nullptr) rControl.Attach(control);
}

// Fills the controls from the members.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// Reads the controls back and ends the dialog with IDOK.
void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

// Ends the dialog with IDCANCEL.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Runs DoDataExchange in one direction; nothing in it can fail here.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

// Ends the modal dialog this object is attached to.
void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

// The child control with the given id, or null.
HWND CDialog::GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }

// The base has no members to exchange.
void CDialog::DoDataExchange(CDataExchange*) {}
