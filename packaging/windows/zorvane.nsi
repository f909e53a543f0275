; The installer of Zorvane for Windows (NSIS). packaging/windows/CMakeLists.txt
; runs makensis on it with VERSION, FILES (the folder of the files to
; install), ICON (the program's icon 100) and OUTFILE defined.
;
; It installs zorvane.scr, README-Windows.txt and LICENSE.txt into Program
; Files\Zorvane, copies zorvane.scr into the system folder, where the Screen
; Saver settings look for screen savers, and registers its uninstaller in
; Add/Remove Programs. The uninstaller removes exactly those. The users'
; settings files (%APPDATA%\Zorvane\zorvane.ini) are theirs and stay.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvane"

Name "Zorvane ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
; A 32-bit installer's $PROGRAMFILES is "Program Files (x86)" on 64-bit
; Windows, the folder of 32-bit programs.
InstallDir "$PROGRAMFILES\Zorvane"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" InstallLocation

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey ProductName "Zorvane"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "Zorvane ${VERSION} Setup"
VIAddVersionKey CompanyName "Zorvane developers"
VIAddVersionKey LegalCopyright "Free software under the MIT licence"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetOutPath "$INSTDIR"
  File "${FILES}/zorvane.scr"
  File "${FILES}/README-Windows.txt"
  File "${FILES}/LICENSE.txt"
  ; The Screen Saver settings list the .scr files of the system folder. This
  ; installer is a 32-bit program, so on 64-bit Windows the platform redirects
  ; its $SYSDIR (System32) to SysWOW64, the system folder of 32-bit programs:
  ; the right place for a 32-bit .scr, which the settings list from there too
  ; and start as the 32-bit program it is. So no redirection is turned off.
  File "/oname=$SYSDIR\zorvane.scr" "${FILES}/zorvane.scr"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SectionGetSize 0 $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "Zorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "Zorvane developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\zorvane.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
SectionEnd

; The uninstaller's $INSTDIR is the folder it runs from; $SYSDIR is redirected
; as the installer's was.
Section Uninstall
  Delete "$SYSDIR\zorvane.scr"
  Delete "$INSTDIR\zorvane.scr"
  Delete "$INSTDIR\README-Windows.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; Only when empty: whatever else is there was not put there by us.
  RMDir "$INSTDIR"
SectionEnd
