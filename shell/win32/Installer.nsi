; The Windows installer of the saver: corvessa.scr with its show beside it, for the user
; who runs it (no administrator needed), made the user's screen saver, with an uninstaller.
; scripts/package-windows defines VERSION, SAVER, SHOW, ICON and OUTFILE.
; A 64-bit installer for a 64-bit saver.
Target amd64-unicode
Name "Corvessa ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Corvessa"
SetCompressor /SOLID lzma

!define DESKTOP "Control Panel\Desktop"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvessa"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Corvessa"
  SetOutPath "$INSTDIR"
  File "/oname=corvessa.scr" "${SAVER}"
  File "/oname=corvessa.pak" "${SHOW}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The desktop starts the saver as "SCRNSAVE.EXE /s": a short path has no blanks to split.
  GetFullPathName /SHORT $0 "$INSTDIR\corvessa.scr"
  WriteRegStr HKCU "${DESKTOP}" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "${DESKTOP}" "ScreenSaveActive" "1"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Corvessa screen saver"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvessa.scr"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The user's screen saver goes only while it is still this one.
  ReadRegStr $0 HKCU "${DESKTOP}" "SCRNSAVE.EXE"
  GetFullPathName /SHORT $1 "$INSTDIR\corvessa.scr"
  StrCmp $0 $1 0 +2
    DeleteRegValue HKCU "${DESKTOP}" "SCRNSAVE.EXE"
  Delete "$INSTDIR\corvessa.scr"
  Delete "$INSTDIR\corvessa.pak"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
