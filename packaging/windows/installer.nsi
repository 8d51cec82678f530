; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: per user, with no administrator rights, into
; %LOCALAPPDATA%\Programs\Vemo3, with a Start-menu entry that starts the program in that folder
; (where it keeps USAN.dat and reads its help files) and an entry under Apps & features.
; Installing over an existing copy and uninstalling both keep the user's USAN.dat.
; makensis -DVERSION=2.3.2 -DFILES=<the delivered folder> -DICON=<vemo3.ico> -DOUTFILE=<setup.exe>
; A 64-bit installer for the 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files install with the time they are installed at: the installer holds no time of its build.
SetDateSave off
RequestExecutionLevel user
ManifestSupportedOS all

!include "MUI2.nsh"

!define APP "Vemo3"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} installer"
VIAddVersionKey /LANG=0 "CompanyName" "Vemo3 team"
VIAddVersionKey /LANG=0 "LegalCopyright" "2003-2026 Vemo3 team, GNU GPL 3 or later"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vemo3.exe"
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

Section "Install"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${FILES}\vemo3.exe"
    File "${FILES}\ReadMe.vemo"
    File "${FILES}\L2r3.vemo"
    File "${FILES}\LICENSE.txt"
    File "${FILES}\LGPL-3.txt"
    File "${FILES}\THIRD-PARTY.txt"
    ; The settings the user has made stay: the default file goes in only where there is none.
    SetOverwrite off
    File "${FILES}\USAN.dat"
    SetOverwrite on
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; The shortcut starts the program in its own folder ($OUTDIR is its working directory).
    CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\vemo3.exe" "" "$INSTDIR\vemo3.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vemo3.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vemo3 team"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://vemo3.org/"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${APP}.lnk"
    Delete "$INSTDIR\vemo3.exe"
    Delete "$INSTDIR\ReadMe.vemo"
    Delete "$INSTDIR\L2r3.vemo"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\LGPL-3.txt"
    Delete "$INSTDIR\THIRD-PARTY.txt"
    Delete "$INSTDIR\Uninstall.exe"
    ; USAN.dat holds the user's rate and choices: it stays, and with it the folder.
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
