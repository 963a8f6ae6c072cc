; SPDX-FileCopyrightText: 2026 The Velmarin developers
; SPDX-License-Identifier: MIT
; The Windows installer: for the current user alone, with no administrator
; rights; a Start-menu entry, and an uninstaller listed among the installed
; programs. Made by makensis with these defined on its command line:
;   VERSION  the program's version
;   FOLDER   the folder the program runs from, as the zip holds it
;   FILES    the start of two lists of that folder's files: FILES-install.nsh
;            puts each in place, FILES-remove.nsh removes each, and then each
;            folder that is left empty
;   ICON     the program's icon
;   PICTURE  the picture on its last page, a 164x314 BMP
;   SIZE     what the files take, in KiB
;   OUTFILE  the installer to write
; `setup.exe /S` installs without asking, and ends with status 2, changing
; nothing, while the program runs from the folder it would install into.
; A 64-bit installer for a 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define NAME "Вельмарин"
!define PROGRAM "velmarin.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\org.velmarin.velmarin"

; NSIS's Russian texts put the name where Russian would inflect it
; ("Установка …", "мастера установки …"): in quotes it reads right there.
Name "«${NAME}»"
BrandingText "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velmarin"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${NAME}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "The Velmarin developers"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 The Velmarin developers"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; While the program runs, Windows keeps its file from being written or
; removed: the player is asked to close it, and a silent run ends with
; status 2 before it has changed anything.
!macro WAIT_FOR_PROGRAM_CLOSED un ACTION
Function ${un}WaitForProgramClosed
    retry:
    IfFileExists "$INSTDIR\${PROGRAM}" 0 closed
    ClearErrors
    FileOpen $0 "$INSTDIR\${PROGRAM}" a
    IfErrors running
    FileClose $0
    Goto closed
    running:
    IfSilent stop
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${NAME} сейчас запущен. Закройте его, чтобы ${ACTION}." IDRETRY retry
    SetErrorLevel 1
    Quit
    stop:
    SetErrorLevel 2
    Quit
    closed:
FunctionEnd
!macroend
; The copy that the uninstaller leaves behind when run from its folder:
; it removes the uninstaller's file as soon as that has ended, and the
; folder with it, and does nothing else.
!include "FileFunc.nsh"
Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/CLEANUP" $1
    IfErrors 0 cleanup
    Return
    cleanup:
    StrCpy $1 0
    retry:
    Delete "$INSTDIR\uninstall.exe"
    IfFileExists "$INSTDIR\uninstall.exe" 0 removed
    IntOp $1 $1 + 1
    ; Ten seconds at most.
    IntCmp $1 100 removed
    Sleep 100
    Goto retry
    removed:
    RMDir "$INSTDIR"
    Quit
FunctionEnd

!insertmacro WAIT_FOR_PROGRAM_CLOSED "" "продолжить установку"
!insertmacro WAIT_FOR_PROGRAM_CLOSED "un." "удалить программу"

; The files are named one by one, so that the uninstaller removes what the
; installer put there and nothing else of the folder the user chose.
Section
    Call WaitForProgramClosed
    !include "${FILES}-install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${PROGRAM}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Velmarin developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; Started from its folder (_?=), the uninstaller runs there, so that
    ; whoever starts it, Windows' list of programs or a script, can wait for
    ; it and read its status; any other way NSIS restarts it from a copy and
    ; returns at once.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Call un.WaitForProgramClosed
    !include "${FILES}-remove.nsh"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Running from its folder, the uninstaller cannot remove its own file: a
    ; copy of it in the user's temporary folder (where NSIS puts its own
    ; when started otherwise) removes it, and the folder, once this one ends.
    Delete "$INSTDIR\uninstall.exe"
    IfFileExists "$INSTDIR\uninstall.exe" 0 removed
    CopyFiles /SILENT "$INSTDIR\uninstall.exe" "$TEMP\velmarin-uninstall.exe"
    Exec '"$TEMP\velmarin-uninstall.exe" /S /CLEANUP _?=$INSTDIR'
    removed:
    RMDir "$INSTDIR"
SectionEnd
