// The configuration store: every user preference in "config.ini", the folders of the
// program, and where the position files lie.
//
// InitConfig is the first step of start-up and decides where config.ini lies for the
// whole run; everything else is a free function. The file is held in memory: a getter
// stats the file and reads it again only when its inode, size or modification time
// changed since it was last read or written here, so an edit made in the file while the
// program runs is still seen by the next read, and an unchanged file costs one stat. A
// setter writes its key through to the file at once, replacing the file atomically, and
// keeps the new content. The keys, their types, defaults and ranges are declared once in
// ConfigKeys.h, which also offers access by key name.
//
// Getters return the key's default when the file or the key is missing or the text does
// not parse as the key's type; for the keys with a range (WhenSaveSolution 0..3, the
// playback speeds 0..5, MousePushingOptimize 0..1, ChooseLevelViewStyle 1..2,
// NrOfRecentSkins 0..9) a value outside the range counts as not parsing. Write failures
// are not reported; after one the next read goes to the file, so no getter returns a value
// that did not reach it.
#pragma once

#include "platform/Folders.h"

#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The caption of the main window and of every message box.
inline constexpr const char* ApplicationTitle = "Boxwright";

// Decides the storage mode: config.ini in the program folder, or per user when there is
// none there and both application-data folders exist. Forgets the file held in memory.
void InitConfig(const SystemValues& system);
// When config.ini of the decided mode is missing, writes the first-run values and returns
// true.
bool WriteFirstRunDefaults();

// True in per-user mode.
bool IsPerUserMode();

// Paths. In per-user mode each call creates the "Boxwright/" folder it points into, as
// does every write of the configuration.
std::string GetConfigFilePath();
// In program-folder mode users folder + PlayerFileStem(playerName) + ".sav".
std::string GetPersonalPositionFilePath(const std::string& playerName);
std::string GetGeneralPositionFilePath();
// The file of a player's positions: the general file for the empty name.
std::string GetPositionFilePath(const std::string& playerName);

// A player name as one file name inside the users folder. Bytes a file name cannot hold
// or that other systems refuse (control bytes, / \ : * ? " < > |) and "%" itself become
// "%" and two upper-case hex digits, as does a leading "." (so neither "." nor ".." nor a
// hidden file can come out) and the first letter of a name that reads "general" in any
// letter case (that file is the general one). An encoding longer than 200 bytes is cut
// at a whole character and ends in "~" and 8 hex digits of a hash of the whole name, so
// that the file name stays within the system's limit. Other names, the usual ones, stay
// as they are, and different names give different files (up to the hash of long ones).
std::string PlayerFileStem(std::string_view playerName);
// The player name back from a stem: "%" and two hex digits become that byte. For every
// name n, PlayerFileStem(PlayerNameFromFileStem(PlayerFileStem(n))) is PlayerFileStem(n).
std::string PlayerNameFromFileStem(std::string_view stem);
std::string GetProgramFolder();
std::string GetSkinsFolder();
// The skin the program ships as its default: skins folder + "Circle/Circle.ini".
std::string GetDefaultSkinPath();
std::string GetLanguagesFolder();
std::string GetSolversFolder();
// doc/ and the current language's "DocDir" folder.
std::string GetDocumentationFolder();
std::string GetUsersFolder();   // FolderUsers expanded
std::string GetLevelsFolder();  // FolderLevels expanded

// Replaces "[Plovast]" by the program folder, "[MyDocuments]" by the documents folder and
// "[AppData]" by the user's application-data folder (each ending in "/"; "/" alone when
// the system names none). Inserted text is not searched again.
std::string ExpandPlaceholders(std::string_view text);

// Section "RecentSkins": Item0 is the most recent. Adding moves an equal item (without
// regard to case) to the top, or lets the oldest of NrOfRecentSkins drop off.
void AddRecentSkin(const std::string& skinPath);
// The non-empty items 0 .. NrOfRecentSkins-1, in order.
std::vector<std::string> GetRecentSkins();

// Keys of section "General".
bool GetSound();
void SetSound(bool value);
bool GetLeftLevelView();
void SetLeftLevelView(bool value);
bool GetStatusbarVisible();
void SetStatusbarVisible(bool value);
bool GetAskForPlayerAtStartup();
void SetAskForPlayerAtStartup(bool value);
bool GetAutoLevelAdvance();
void SetAutoLevelAdvance(bool value);
bool GetAutoSaveComputerSolution();
void SetAutoSaveComputerSolution(bool value);
bool GetRightClickUndo();
void SetRightClickUndo(bool value);
bool GetSaveWindowPosition();
void SetSaveWindowPosition(bool value);
bool GetWindowMaximized();
void SetWindowMaximized(bool value);
bool GetMousePushing();
void SetMousePushing(bool value);
bool GetMultiUndo();
void SetMultiUndo(bool value);
bool GetShowPossibleTargets();
void SetShowPossibleTargets(bool value);
bool GetChooseLevelShowOnlyUnsolved();
void SetChooseLevelShowOnlyUnsolved(bool value);
// Asked on every update of the command state; as every getter it costs one stat.
bool GetRememberMovesWhenBackToStart();
void SetRememberMovesWhenBackToStart(bool value);
bool GetUseSkinnedCursors();
void SetUseSkinnedCursors(bool value);

// 0 never, 1 always, 2 only if better, 3 ask.
int GetWhenSaveSolution();
void SetWhenSaveSolution(int value);
int GetPlaybackSpeedMouse();
void SetPlaybackSpeedMouse(int value);
int GetPlaybackSpeedPlay();
void SetPlaybackSpeedPlay(int value);
int GetPlaybackSpeedUndo();
void SetPlaybackSpeedUndo(int value);
// Any int; start-up takes it as a 16-bit unsigned index.
int GetActiveLevel();
void SetActiveLevel(int value);
int GetMousePushingOptimize();
void SetMousePushingOptimize(int value);
int GetWindowWidth();
void SetWindowWidth(int value);
int GetWindowHeight();
void SetWindowHeight(int value);
int GetWindowLeft();
void SetWindowLeft(int value);
int GetWindowTop();
void SetWindowTop(int value);
int GetLevelsViewWidth();
void SetLevelsViewWidth(int value);
int GetLevelsViewNrWidth();
void SetLevelsViewNrWidth(int value);
int GetLevelsViewTitleWidth();
void SetLevelsViewTitleWidth(int value);
int GetLevelsViewAuthorWidth();
void SetLevelsViewAuthorWidth(int value);
int GetLevelsViewSizeWidth();
void SetLevelsViewSizeWidth(int value);
int GetChooseLevelViewStyle();
void SetChooseLevelViewStyle(int value);
int GetNrOfRecentSkins();
void SetNrOfRecentSkins(int value);
// Bit 0 standard toolbar, bit 1 edit toolbar; the leading integer of the text counts.
int GetToolbarsVisible();
void SetToolbarsVisible(int value);
inline constexpr int ToolbarStandard = 1;
inline constexpr int ToolbarEdit = 2;

std::string GetLastUserName();
void SetLastUserName(const std::string& value);
std::string GetActiveSkin();
void SetActiveSkin(const std::string& value);
// Paths joined by "|"; each read item is cut to 999 bytes.
std::vector<std::string> GetActiveLevelSet();
void SetActiveLevelSet(const std::vector<std::string>& paths);
void SetActiveLevelSet(const std::string& value);
// Before expansion; GetUsersFolder and GetLevelsFolder give them expanded.
std::string GetFolderUsers();
void SetFolderUsers(const std::string& value);
std::string GetFolderLevels();
void SetFolderLevels(const std::string& value);
// Integers separated by single spaces, read up to the first item that is not one.
std::vector<int> GetStatusbarPanelOrder();
void SetStatusbarPanelOrder(const std::vector<int>& order);
std::string GetLanguageName();
void SetLanguageName(const std::string& value);

}  // namespace bw
