; installer.nsi -- the Windows installer: the game, its DLLs, data and licences into a folder of
; the player's, a Start-menu entry (and one for full screen), a desktop shortcut if chosen, an
; entry in Windows' list of installed programs and an uninstaller that keeps the player's scores.
;
; scripts/windows.sh compiles it with Debian's makensis from the folder it zips:
;   makensis -DVERSION=1.0.0 -DVERSION4=1.0.0.0 -DCOPYRIGHT=LINE -DICON=ICO -DPICTURE=BMP
;            -DSTAGE=FOLDER -DFILES=LIST.nsh -DUNFILES=LIST.nsh -DOUTFILE=SETUP.exe installer.nsi
; ICON and PICTURE (beside the welcome and finish pages) are the asset tool's.
; FILES holds the File lines of everything in STAGE, UNFILES the Delete and RMDir lines that
; take the same away again, deepest first.
;
; Started by a user it installs for that user alone, without administrator rights, into
; %LOCALAPPDATA%\Programs; started as administrator, for all users into Program Files.
; /CurrentUser or /AllUsers on the command line choose instead; /S installs silently and
; /D=FOLDER (the last argument) names the folder. The uninstaller takes /S too.

Unicode true
Target amd64-unicode
; No file times in the installer, so that two builds of one commit give the same bytes.
SetDateSave off
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define PRODUCT "Quorbilatrixon"
!define PUBLISHER "the Quorbilatrixon developers"
!define EXE "quorbilatrixon.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SCORES "%APPDATA%\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The installer's own version information, as the program's.
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This will install ${PRODUCT} ${VERSION}, a pairs-matching game, on your computer.$\r$\n$\r$\nIf an older ${PRODUCT} is installed, it is replaced; your scores are kept.$\r$\n$\r$\n$_CLICK"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Play ${PRODUCT} now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the README"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\Quorbilatrixon.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} will be removed from the folder below, with its shortcuts.$\r$\nYour scores stay in ${SCORES}; delete that folder to remove them too."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Installs for all users when it runs with administrator rights, or when /AllUsers asks
; (refused without those rights); otherwise, or with /CurrentUser, for this user.
Function .onInit
  ${GetParameters} $R0
  UserInfo::GetAccountType
  Pop $R1
  StrCpy $R2 "current"
  ${If} $R1 == "Admin"
    StrCpy $R2 "all"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R3
  ${IfNot} ${Errors}
    StrCpy $R2 "current"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R3
  ${IfNot} ${Errors}
    ${If} $R1 != "Admin"
      MessageBox MB_ICONSTOP "Installing for all users needs administrator rights." /SD IDOK
      Abort
    ${EndIf}
    StrCpy $R2 "all"
  ${EndIf}
  ${If} $R2 == "all"
    SetShellVarContext all
    StrCpy $R4 "$PROGRAMFILES64\${PRODUCT}"
  ${Else}
    SetShellVarContext current
    StrCpy $R4 "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
  ; The folder of an earlier install, unless /D named one.
  ${If} $INSTDIR == ""
    ReadRegStr $INSTDIR SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR $R4
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecGame
  SectionIn RO
  ; An earlier install goes first, with its own uninstaller, so that no file of it stays
  ; behind; the player's scores are not in this folder and stay.
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
    Delete "$INSTDIR\${UNINSTALLER}"
  ${EndIf}
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The working folder of every shortcut is the game's (SetOutPath above).
Section "Start menu entries" SecStartMenu
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT} (full screen).lnk" "$INSTDIR\${EXE}" "-f" "$INSTDIR\${EXE}" 0
SectionEnd

Section "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

; The uninstaller works for the users its install was for: all when the machine-wide entry
; names this folder.
Function un.onInit
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT} (full screen).lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: whatever the player put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
