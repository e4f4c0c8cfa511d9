; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of Tolmar Editor (made by scripts/windows/package.sh).
; Installs for the current user, without administrator rights, into the user's own programs
; folder; adds a Start-menu entry and the .moo file type under the user's own registry
; classes; the uninstaller removes every file and key it added. /S installs and uninstalls
; silently.
;
; Defines: VERSION, VERSION_QUAD (the version in four numbers), OUTFILE, FILES and UNFILES
; (the lists of files to install and remove), ICON, ESTIMATED_SIZE (in KiB), LICENSE_FILE
; (optional: shown, for information, as the licence page).

; A 64-bit installer for the 64-bit program (it also runs where no 32-bit program can).
Target amd64-unicode
!include "MUI2.nsh"

!define APP "Tolmar Editor"
!define EXE "tolmar-editor.exe"
!define PROGID "TolmarEditor.moo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TolmarEditor"

Name "${APP}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

; The GPL asks nothing of whoever only uses the program: the licence is shown for
; information, with "Volgende" rather than a button to accept it.
!ifdef LICENSE_FILE
!define MUI_LICENSEPAGE_TEXT_TOP "Ter informatie: de licentie van ${APP}."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "${APP} is vrije software. U hoeft deze licentie niet te aanvaarden om het programma te gebruiken; ze zegt wat u mag als u het doorgeeft of verandert. Kies Volgende om verder te gaan."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!endif
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Dutch"

; The installer's own version information (Explorer's Details tab).
VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_DUTCH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_DUTCH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_DUTCH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_DUTCH} "FileDescription" "Installatie van ${APP} ${VERSION}"
VIAddVersionKey /LANG=${LANG_DUTCH} "CompanyName" "Tolmar MOO"
VIAddVersionKey /LANG=${LANG_DUTCH} "LegalCopyright" "Copyright (C) 2026 Tolmar MOO. GPL-3.0-or-later."

; Sets $1 to FILE, unless it names a file already, when that file of the folder is there
; and cannot be opened for writing.
!macro InUse FILE
  StrCmp $1 "" 0 +7
  IfFileExists "$INSTDIR\${FILE}" 0 +6
    ClearErrors
    FileOpen $0 "$INSTDIR\${FILE}" a
    IfErrors 0 +2
      StrCpy $1 "${FILE}"
    FileClose $0
!macroend

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${EXE}"

  ; The file type "MOO code", opened by the editor, for this user only.
  WriteRegStr HKCU "Software\Classes\.moo" "" "${PROGID}"
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "MOO code"
  ; The editor's second icon (resource 2) is that of a .moo file.
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${EXE},-2"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'

  ; "Apps & features" lists it for removal.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tolmar MOO"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; Tell Explorer that a file type changed (SHCNE_ASSOCCHANGED).
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; A program of the folder that is running cannot be removed: uninstalling then would take
; the shortcut and the registry keys and leave the files. Nothing is removed until every one
; of them can be written (Windows refuses to write a running program's file); the user
; closes the editor and tries again, or stops. Silently (/S) it stops at once.
Function un.onInit
  retry:
  StrCpy $1 ""
  !insertmacro InUse "${EXE}"
  !insertmacro InUse "tolmar-validator-host.exe"
  !insertmacro InUse "tolmar-validator-host32.exe"
  !insertmacro InUse "moo-format.exe"
  StrCmp $1 "" free
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${APP} is nog geopend ($1).$\r$\n$\r$\nSluit alle vensters van ${APP} en kies Opnieuw. Met Annuleren stopt de verwijdering; er is niets verwijderd." /SD IDCANCEL IDRETRY retry
  SetErrorLevel 2
  Quit
  free:
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP}.lnk"

  ; .moo is left alone if another program has taken it over since.
  ReadRegStr $0 HKCU "Software\Classes\.moo" ""
  StrCmp $0 "${PROGID}" 0 +3
    DeleteRegValue HKCU "Software\Classes\.moo" ""
    DeleteRegKey /ifempty HKCU "Software\Classes\.moo"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; Only the files it installed: the folder may hold the user's own files too.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
