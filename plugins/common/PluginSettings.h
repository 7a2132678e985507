// The settings file a solver plug-in keeps for itself, and where it lies.
//
// The file is named after the plug-in's own library with the extension "ini"
// (PipeSolverStub.so keeps PipeSolverStub.ini). Where it lies is decided anew at every
// access:
//   1. the file beside the plug-in, when it exists (it always wins);
//   2. else, when both the all-users and the user's application-data folder exist, the
//      user's application-data folder + "Veltrin Solvers/" + the file name; writing makes
//      that folder when missing, reading never does;
//   3. else the path beside the plug-in (also for writing).
// Keys are read and written one at a time through the INI layer of src/platform, so an
// edit made elsewhere is seen at the next read. No Qt here: the helper process that runs
// a solve reads the settings too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bw {

inline constexpr std::string_view SharedSettingsFolderName = "Veltrin Solvers";

// The folders the rule looks at; nothing for a folder the system does not name.
struct SettingsFolders {
    std::optional<std::string> userData;
    std::optional<std::string> allUsersData;
};
// The user's folder from the environment ($XDG_DATA_HOME, else ~/.local/share) and the
// all-users folder (/var/games), as the system names them now.
SettingsFolders SystemSettingsFolders();

// The full path of the library that holds the address (a function of the plug-in), as
// the loader opened it; empty when no loaded library holds it.
std::string LibraryPathOf(const void* address);

// "/a/b/PipeSolverStub.so" -> "/a/b/PipeSolverStub.ini"; a name without an extension
// gets ".ini" appended. Dots in folder names are not extensions.
std::string SettingsFileBeside(const std::string& pluginPath);

// The settings file of the plug-in by the rule above. With forWriting the shared folder
// is made when the rule picks it (an existing one is fine); a folder that cannot be made
// leaves the path as it is, and the write then fails.
std::string LocatePluginSettings(const std::string& pluginPath, bool forWriting,
                                 const SettingsFolders& folders = SystemSettingsFolders());

// An integer the way profile files are read: a missing key gives the default; otherwise
// blanks, an optional sign and the leading decimal digits count ("21 MB" is 21), and a
// value without digits is 0. Values beyond int saturate.
int ParseSettingsInt(std::string_view value);

// The keys of one section of a plug-in's settings file, located at every access.
class PluginSettings {
public:
    PluginSettings(std::string pluginPath, std::string section,
                   SettingsFolders folders = SystemSettingsFolders());

    // The file the rule picks now (making no folder).
    std::string Path() const;

    std::string ReadString(std::string_view key, std::string_view defaultValue = {}) const;
    int ReadInt(std::string_view key, int defaultValue) const;
    // Locates the file for writing (the shared folder is made when the rule picks it) and
    // sets the one key. False when nothing was written.
    [[nodiscard]] bool WriteString(std::string_view key, std::string_view value) const;
    [[nodiscard]] bool WriteInt(std::string_view key, int value) const;

    const std::string& PluginPath() const { return pluginPath_; }
    const std::string& Section() const { return section_; }

private:
    std::string pluginPath_;
    std::string section_;
    SettingsFolders folders_;
};

}  // namespace bw
