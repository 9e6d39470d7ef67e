; The Windows installer of ohmcalc (NSIS 3). scripts/package.sh builds one for
; each Windows build from the files of its zip:
;   makensis -DVERSION=1.0.0 -DARCH=win64 -DFILES=<folder of the zip>
;            -DICON=resources/ohmcalc.ico -DOUTFILE=<setup.exe> ohmcalc.nsi
;
; It installs for the current user without administrator rights, into the
; user's programs folder (%LOCALAPPDATA%\Programs\ohmcalc), or for all users
; into Program Files when it runs elevated (/CurrentUser keeps an elevated run
; to the current user). /S installs silently and /D=FOLDER (last on the command
; line) picks the folder. Installing over an earlier
; version replaces it in its folder. The uninstaller removes exactly what the
; installer wrote, so files of the user's own in the folder stay.
Unicode true

!ifndef VERSION | ARCH | FILES | ICON | OUTFILE
  !error "VERSION, ARCH, FILES, ICON and OUTFILE must be defined (-D)"
!endif
!if "${ARCH}" == "win64"
  Target amd64-unicode
  !define PROGRAM_FILES $PROGRAMFILES64
!else if "${ARCH}" == "win32"
  Target x86-unicode
  !define PROGRAM_FILES $PROGRAMFILES
!else
  !error "ARCH is win64 or win32"
!endif

!define PUBLISHER "The ohmcalc developers"
; The entry of the installed-programs list; its InstallLocation is also where
; an upgrade finds the earlier version.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ohmcalc"
!define SHORTCUT "$SMPROGRAMS\ohmcalc.lnk"
; Windows' known folder of per-user programs (FOLDERID_UserProgramFiles).
!define FOLDERID_USER_PROGRAM_FILES {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}

Name "ohmcalc"
OutFile "${OUTFILE}"
BrandingText "ohmcalc ${VERSION}"
; The program needs no rights of its own; elevated, the installer serves all users.
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ohmcalc.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The pages speak the system's language: Russian on a Russian system, English
; on every other.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "ohmcalc"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "ohmcalc ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

; The files, the shortcut and the registry entries all go to the current
; user's places, or to the machine's when the installer runs elevated
; (SetShellVarContext picks $SMPROGRAMS and the SHCTX registry root).
Function .onInit
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/CurrentUser" $2
  ${IfNot} ${Errors}
    StrCpy $0 "User"
  ${EndIf}
  ${If} $0 == "Admin"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ; /D= has set $INSTDIR already; otherwise the earlier version's folder, or
  ; the default one.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $0 == "Admin"
      StrCpy $INSTDIR "${PROGRAM_FILES}\ohmcalc"
    ${Else}
      GetKnownFolderPath $INSTDIR ${FOLDERID_USER_PROGRAM_FILES}
      ${If} $INSTDIR == ""
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
      ${EndIf}
      StrCpy $INSTDIR "$INSTDIR\ohmcalc"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${FILES}\ohmcalc.exe"
  File "${FILES}\README.txt"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\ohmcalc.exe" "" "$INSTDIR\ohmcalc.exe" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "ohmcalc"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ohmcalc.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the installed-programs list reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The uninstaller serves the installation it belongs to: the machine's when
; the machine's entry names its folder, the user's otherwise. Removing the
; machine's needs the rights that installed it: unelevated, it asks for them.
Function un.onInit
  SetShellVarContext current
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
  ${AndIf} $1 == $INSTDIR
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $2
    ${If} $2 != "Admin"
      ${If} ${Silent}
        ExecShell "runas" "$INSTDIR\uninstall.exe" "/S"
      ${Else}
        ExecShell "runas" "$INSTDIR\uninstall.exe"
      ${EndIf}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\ohmcalc.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: the user's own files keep it.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
