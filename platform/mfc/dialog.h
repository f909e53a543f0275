// CDialog, the dialog object: a window object that runs under a dialog
// procedure, fills its controls from its members when the dialog opens and
// reads them back on OK, through data exchange.
#pragma once

#include "platform/mfc/wnd.h"

class CDialog;

// One direction of data exchange: loading fills the controls, saving reads
// them back.
class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CDialog* m_pDlgWnd;
};

// Binds control to the dialog's child control of the given id, the first
// time only; later calls find it bound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
  DECLARE_RUNTIME_CLASS();

 public:
  // Names no dialog template: whoever shows the dialog names it.
  CDialog() = default;

  // WM_INITDIALOG: fills the controls (loading data exchange); TRUE puts the
  // focus on the first tab stop.
  virtual BOOL OnInitDialog();
  // OK: reads the controls back (saving data exchange) and, when that
  // succeeds, ends the dialog with IDOK.
  virtual void OnOK();
  // Cancel: ends the dialog with IDCANCEL.
  virtual void OnCancel();

  // Runs the data exchange in the given direction; TRUE when it succeeded.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  // Ends the modal dialog with the given result.
  void EndDialog(int nResult);
  // The child control of the given id, or null.
  HWND GetDlgItem(int nID) const;

 protected:
  // Moves the members to or from the controls; the base has nothing to move.
  virtual void DoDataExchange(CDataExchange* pDX);
};
