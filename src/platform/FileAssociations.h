// Registering the level-set file types with the Linux desktop.
//
// The program type "BoxwrightLevel" is two files under the user's XDG data folder: the
// desktop entry <dataHome>/applications/boxwright.desktop (which opens a file with the
// program) and the shared MIME info package <dataHome>/mime/packages/boxwright-levels.xml
// (which gives each extension its MIME type). A registered extension is one whose MIME
// type has boxwright.desktop as its default in [Default Applications] of
// <configHome>/mimeapps.list. The default an extension had before we took it over is kept
// in the same file, in the group [X-Boxwright Backup] (one line "mime/type=entry.desktop"),
// so that unregistering puts it back. Every file is replaced in one step; lines of
// mimeapps.list that are not ours stay byte for byte. Nothing outside the user's folders
// is written. No Qt.
#pragma once

#include "platform/Folders.h"

#include <string>
#include <vector>

namespace bw {

// XDG_DATA_HOME or ~/.local/share; XDG_CONFIG_HOME or ~/.config.
struct DesktopFolders {
    std::string dataHome;
    std::string configHome;
};
// From the environment (relative XDG paths are ignored, as the base-directory rules say);
// empty paths without a home folder, which every function below then refuses.
DesktopFolders UserDesktopFolders();
DesktopFolders UserDesktopFolders(const EnvLookup& env);

struct AssociatedFileType {
    const char* extension;       // ".sls", with the dot
    const char* descriptionKey;  // translation key of the list text
    const char* mimeType;        // the MIME type our package gives the extension
};
// The eight types, in the order of the settings dialog's list.
const std::vector<AssociatedFileType>& AssociatedFileTypes();
// The entry of the extension (with or without the dot, any case); null when not ours.
const AssociatedFileType* FindAssociatedFileType(const std::string& extension);

// The names the files get.
inline constexpr const char* kDesktopEntryName = "boxwright.desktop";
inline constexpr const char* kMimePackageName = "boxwright-levels.xml";
inline constexpr const char* kBackupGroup = "X-Boxwright Backup";

// Paths of our files under the folders.
std::string DesktopEntryPath(const DesktopFolders& folders);
std::string MimePackagePath(const DesktopFolders& folders);
std::string MimeAppsListPath(const DesktopFolders& folders);

// True when the default handler of the extension's MIME type in mimeapps.list is our
// desktop entry. Reads the files each time.
bool IsTypeRegistered(const std::string& extension, const DesktopFolders& folders);
// Makes our entry the default of the extension's type; a different previous default is
// kept in the backup group. False when the extension is not ours or a file cannot be
// written (then nothing changed).
bool RegisterType(const std::string& extension, const DesktopFolders& folders);
// Puts the kept default back and drops the backup line; without one, removes the type's
// default line entirely. False when a file cannot be written.
bool UnregisterType(const std::string& extension, const DesktopFolders& folders);
// Writes the desktop entry (Exec with the program path, quoted where a character of it
// needs quoting, and %f) and the MIME package, copies the icon that the program's folder
// holds (icons/boxwright.svg) into the user's icon theme, then refreshes the desktop's
// caches. False, and no half program type left, when a file cannot be written.
bool RegisterProgramType(const std::string& programPath, const DesktopFolders& folders);
// Removes the desktop entry, the MIME package and the icon, then refreshes the caches.
bool UnregisterProgramType(const DesktopFolders& folders);

// The settings dialog's OK for the file types: `ticked` holds one flag per entry of
// AssociatedFileTypes() in list order (missing flags count as unticked). Failures are not
// reported; the next IsTypeRegistered shows the real state.
void ApplyFileTypeChoices(const std::vector<bool>& ticked, const std::string& programPath,
                          const DesktopFolders& folders);

// Runs update-mime-database and update-desktop-database on our folders when those programs
// are installed (found on PATH); quietly does nothing otherwise.
void RefreshDesktopCaches(const DesktopFolders& folders);

}  // namespace bw
