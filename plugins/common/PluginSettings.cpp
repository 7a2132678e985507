#include "common/PluginSettings.h"

#include "platform/Folders.h"
#include "platform/Ini.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <string>
#include <utility>

namespace bw {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SettingsFolders SystemSettingsFolders() {
    SettingsFolders folders;
    folders.userData = UserDataFolder(ProcessEnvironment());
    folders.allUsersData = AllUsersDataFolder();
    return folders;
}

std::string LibraryPathOf(const void* address) {
    Dl_info info {};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

std::string SettingsFileBeside(const std::string& pluginPath) {
    const std::size_t slash = pluginPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = pluginPath.rfind('.');
    // A leading dot makes a hidden name, not an extension.
    if (dot == std::string::npos || dot <= nameStart) return pluginPath + ".ini";
    return pluginPath.substr(0, dot) + ".ini";
}

std::string LocatePluginSettings(const std::string& pluginPath, bool forWriting,
                                 const SettingsFolders& folders) {
    const std::string beside = SettingsFileBeside(pluginPath);
    if (Exists(beside)) return beside;
    if (!folders.userData || !folders.allUsersData || !IsFolder(*folders.userData) ||
        !IsFolder(*folders.allUsersData))
        return beside;
    const std::string shared = AsFolder(*folders.userData) + std::string(SharedSettingsFolderName);
    if (forWriting && !IsFolder(shared)) ::mkdir(shared.c_str(), 0755);
    return shared + "/" + FileNameOf(beside);
}

int ParseSettingsInt(std::string_view value) {
    value = TrimBlanks(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    long long number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        if (number > INT_MAX) {
            number = INT_MAX + 1LL;
            break;
        }
    }
    if (negative) number = -number;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

PluginSettings::PluginSettings(std::string pluginPath, std::string section, SettingsFolders folders)
    : pluginPath_(std::move(pluginPath)), section_(std::move(section)), folders_(std::move(folders)) {}

std::string PluginSettings::Path() const { return LocatePluginSettings(pluginPath_, false, folders_); }

std::string PluginSettings::ReadString(std::string_view key, std::string_view defaultValue) const {
    return ReadIniString(Path(), section_, key, defaultValue);
}

int PluginSettings::ReadInt(std::string_view key, int defaultValue) const {
    const std::optional<std::string> value = ReadIniValue(Path(), section_, key);
    return value ? ParseSettingsInt(*value) : defaultValue;
}

bool PluginSettings::WriteString(std::string_view key, std::string_view value) const {
    return WriteIniString(LocatePluginSettings(pluginPath_, true, folders_), section_, key, value);
}

bool PluginSettings::WriteInt(std::string_view key, int value) const {
    return WriteString(key, std::to_string(value));
}

}  // namespace bw
