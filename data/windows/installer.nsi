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
!include "FileFunc.nsh"

; How many folders, the install folder and those it is in, the installer
; makes, counted before it makes them: the uninstaller removes as many.
; Each turn takes a folder off the path, so the loop ends.
Function CountFoldersToMake
    StrCpy $R9 0
    StrCpy $R8 "$INSTDIR"
    loop:
    StrCmp $R8 "" done
    IfFileExists "$R8\*.*" done
    IntOp $R9 $R9 + 1
    ${GetParent} "$R8" $R8
    Goto loop
    done:
FunctionEnd

; Removes the install folder and, where each is empty, the $R9 - 1 folders
; above it that the installer made.
Function un.RemoveFoldersMade
    StrCpy $R8 "$INSTDIR"
    IntCmp $R9 1 0 0 +2
    StrCpy $R9 1
    loop:
    RMDir "$R8"
    ${GetParent} "$R8" $R8
    IntOp $R9 $R9 - 1
    IntCmp $R9 0 done done
    StrCmp $R8 "" done loop
    done:
FunctionEnd

; A copy of the uninstaller in the user's temporary folder, started as
;   velmarin-cleanup.exe /CLEANUP=PID /COPY=FOLDER /FOLDERS=N _?=INSTDIR
; waits for the uninstaller, process PID, to end, however long its last
; page stays open. Then it removes the uninstaller's file, which could not
; go while it ran: NSIS's copy Un.exe and its folder FOLDER in the temporary
; folder, or, with a FOLDER of "-", uninstall.exe in the install folder,
; once the program is gone from there. Then the N folders the installer
; made, where empty, and itself, through the command interpreter, once it
; has ended.
Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/CLEANUP=" $1
    IfErrors 0 cleanup
    Return
    cleanup:
    ; Started in the folder of NSIS's copy, it would keep that from going.
    SetOutPath "$TEMP"
    ${GetOptions} $0 "/COPY=" $5
    ${GetOptions} $0 "/FOLDERS=" $R9
    IntOp $1 $1 + 0
    IntOp $R9 $R9 + 0
    ; SYNCHRONIZE; an uninstaller that has ended already is not waited for.
    System::Call 'kernel32::OpenProcess(i 0x100000, i 0, i r1) p .r2'
    StrCmp $2 0 ended
    System::Call 'kernel32::WaitForSingleObject(p r2, i -1) i'
    System::Call 'kernel32::CloseHandle(p r2) i'
    ended:
    StrCmp $5 "-" own
    ; Only a folder NSIS names so, right in the temporary folder.
    StrCpy $6 $5 4
    StrCmp $6 "~nsu" 0 folders
    StrCpy $6 $5 "" -4
    StrCmp $6 ".tmp" 0 folders
    ${GetFileName} "$TEMP\$5" $6
    StrCmp $6 $5 0 folders
    Delete "$TEMP\$5\Un.exe"
    RMDir "$TEMP\$5"
    Goto folders
    own:
    IfFileExists "$INSTDIR\${PROGRAM}" itself
    Delete "$INSTDIR\uninstall.exe"
    folders:
    Call un.RemoveFoldersMade
    itself:
    ExecShell "" "$SYSDIR\cmd.exe" \
        '/c for /l %i in (1,1,10000) do @(del /f /q "$EXEPATH" 2>nul & if not exist "$EXEPATH" exit)' \
        SW_HIDE
    Quit
FunctionEnd

!insertmacro WAIT_FOR_PROGRAM_CLOSED "" "продолжить установку"
!insertmacro WAIT_FOR_PROGRAM_CLOSED "un." "удалить программу"

; The files are named one by one, so that the uninstaller removes what the
; installer put there and nothing else of the folder the user chose.
Section
    Call WaitForProgramClosed
    ; Installed again, the folders are there: those the first made count.
    Call CountFoldersToMake
    ReadRegDWORD $R7 HKCU "${UNINSTALL_KEY}" "FoldersMade"
    IntCmp $R9 $R7 +2 0 +2
    StrCpy $R9 $R7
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
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "FoldersMade" $R9
SectionEnd

Section "Uninstall"
    Call un.WaitForProgramClosed
    !include "${FILES}-remove.nsh"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    ReadRegDWORD $R9 HKCU "${UNINSTALL_KEY}" "FoldersMade"
    StrCpy $R6 $R9
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The list of programs' key, where the installer made it.
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
    ; Where this runs from NSIS's copy, its file is free to go, and with it
    ; the folders; where it runs from its folder, they go once it has ended,
    ; as does NSIS's copy, through a copy of this in the temporary folder.
    Delete "$INSTDIR\uninstall.exe"
    Call un.RemoveFoldersMade
    ; The folder of NSIS's copy of this, if this is one.
    StrCpy $1 "-"
    StrCmp "$EXEDIR" "$INSTDIR" inplace
    ${GetFileName} "$EXEDIR" $1
    inplace:
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    CopyFiles /SILENT "$EXEPATH" "$TEMP\velmarin-cleanup.exe"
    Exec '"$TEMP\velmarin-cleanup.exe" /CLEANUP=$0 /COPY=$1 /FOLDERS=$R6 _?=$INSTDIR'
SectionEnd
