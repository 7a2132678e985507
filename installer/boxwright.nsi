; The Boxwright installer. It asks DataFolderProbe whether this computer names both a
; per-user and an all-users application-data folder, the test with which the game picks
; per-user mode, and lays the player's folders out where the game will look for them.
;
; makensis /DPAYLOAD_DIR=<program folder to install> /DPROBE_DIR=<folder of the x86-ansi
;          DataFolderProbe.dll> /DOUTFILE=<installer.exe> boxwright.nsi
;
; Silent installs (/S) show nothing; when the environment names BOXWRIGHT_INSTALL_REPORT,
; the probe's answers and the chosen layout are written to that file, one "key=value" per
; line.

!ifndef PAYLOAD_DIR
  !error "PAYLOAD_DIR (the program folder to install) is not defined"
!endif
!ifndef PROBE_DIR
  !error "PROBE_DIR (the folder of DataFolderProbe.dll) is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "boxwright-setup.exe"
!endif

; The probe takes and writes 8-bit strings.
Unicode false
!addplugindir /x86-ansi "${PROBE_DIR}"

!include "LogicLib.nsh"

Name "Boxwright"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Boxwright"
SetCompressor /SOLID lzma
ShowInstDetails show

Page directory
Page instfiles

; What the probe must leave as it is: the argument stack below it and every variable but $0.
!define SENTINEL "Boxwright-stack-sentinel"

; Declared first, so it lies nearest to the installer's own variables in their array.
Var guard
Var tempBefore
Var answer1
Var answer2
Var stackKept
Var variablesKept
Var layout
Var configFolder
Var generalFolder
Var report

Section "Boxwright"
  StrCpy $stackKept "kept"
  StrCpy $variablesKept "kept"
  Push "${SENTINEL}"
  StrCpy $1 "one"
  StrCpy $R9 "r-nine"
  StrCpy $guard "guard"
  StrCpy $tempBefore $TEMP

  StrCpy $0 "unset"
  DataFolderProbe::DataFolderProbe
  StrCpy $answer1 $0
  StrCpy $0 "unset"
  DataFolderProbe::DataFolderProbe
  StrCpy $answer2 $0

  ${If} $1 != "one"
  ${OrIf} $R9 != "r-nine"
  ${OrIf} $guard != "guard"
  ${OrIf} $TEMP != $tempBefore
    StrCpy $variablesKept "changed"
  ${EndIf}
  Pop $2
  ${If} $2 != "${SENTINEL}"
    StrCpy $stackKept "changed"
  ${EndIf}
  ClearErrors
  Pop $2
  ${IfNot} ${Errors}
    StrCpy $stackKept "changed"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD_DIR}\*.*"

  ${If} $answer1 == "1"
    ; The game keeps config.ini and the personal list in the user's folder and the general
    ; list in the folder of all users.
    StrCpy $layout "per-user"
    StrCpy $configFolder "$APPDATA\Boxwright\"
    SetShellVarContext all
    StrCpy $generalFolder "$APPDATA\Boxwright\"
    SetShellVarContext current
  ${Else}
    ; Everything stays in the program folder.
    StrCpy $layout "program-folder"
    StrCpy $configFolder "$INSTDIR\"
    StrCpy $generalFolder "$INSTDIR\users\"
  ${EndIf}
  CreateDirectory "$configFolder"
  CreateDirectory "$generalFolder"

  DetailPrint "Per-user application-data folders: $answer1 ($layout layout)"
  DetailPrint "Configuration: $configFolder"
  DetailPrint "Shared positions: $generalFolder"
  ${IfNot} ${Silent}
    MessageBox MB_OK|MB_ICONINFORMATION "Boxwright keeps its configuration in$\r$\n$configFolder$\r$\nand the shared positions in$\r$\n$generalFolder"
  ${EndIf}

  ReadEnvStr $report "BOXWRIGHT_INSTALL_REPORT"
  ${If} $report != ""
    ClearErrors
    FileOpen $3 "$report" w
    ${IfNot} ${Errors}
      FileWrite $3 "probe1=$answer1$\r$\n"
      FileWrite $3 "probe2=$answer2$\r$\n"
      FileWrite $3 "stack=$stackKept$\r$\n"
      FileWrite $3 "variables=$variablesKept$\r$\n"
      FileWrite $3 "layout=$layout$\r$\n"
      FileWrite $3 "programfolder=$INSTDIR\$\r$\n"
      FileWrite $3 "configfolder=$configFolder$\r$\n"
      FileWrite $3 "generalfolder=$generalFolder$\r$\n"
      FileClose $3
    ${EndIf}
  ${EndIf}
SectionEnd
