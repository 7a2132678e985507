// The folders, user and locale that the system names for the program.
//
// Folder paths use "/" and end with "/". Queries that read the environment take a lookup
// function, so tests can answer them without touching the process's environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The values the configuration store is started with: read from the system once by
// QuerySystemValues, or made by hand in tests.
struct SystemValues {
    std::string programFolder;
    std::optional<std::string> userDataFolder;      // nothing when the system cannot name it
    std::optional<std::string> allUsersDataFolder;  // nothing when the system cannot name it
    std::string documentsFolder;                    // empty when the system cannot name it
    std::string loginName;
    int localeId = 0;  // Windows primary language number; 0 when unknown
};

// Value of an environment variable; nothing when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup ProcessEnvironment();

// "/a/b" and "/a/b/" both give "/a/b/"; "" stays "".
std::string AsFolder(std::string_view path);

// The folder of the running executable, links followed.
std::string ExecutableFolder();
// $HOME, else the home folder of the password database.
std::optional<std::string> HomeFolder(const EnvLookup& env);
// $XDG_DATA_HOME when it is an absolute path, else home + ".local/share/".
std::optional<std::string> UserDataFolder(const EnvLookup& env);
// The shared folder of variable game data, only when it exists.
std::optional<std::string> AllUsersDataFolder(const std::string& candidate = "/var/games/");

// The folder that every local player adds files to (the general position list): made
// world-writable and sticky, mode 01777 as /tmp has, so each player can create and write
// files there as himself, but nobody can remove, rename or replace a file of another
// player (nor plant a link in its place, once the file exists). The mode is set apart
// from the mkdir, since the umask would take bits away. The folders above are made with
// the usual rights when missing. An existing folder keeps its mode: the package or the
// administrator may have chosen another. False when the path is no folder afterwards, or
// the mode of a folder made here could not be set.
bool MakeSharedFolder(const std::string& path);
// Whether the folder is shared that way: writable by everyone and sticky.
bool IsSharedFolder(const std::string& path);
// XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (XDG_CONFIG_HOME defaulting to
// home + ".config/"), else home + "Documents/"; empty without a home folder.
std::string DocumentsFolder(const EnvLookup& env);
// Login name of the effective user from the password database, at most 500 bytes.
std::string LoginName();
// The first non-empty of LC_ALL, LC_MESSAGES and LANG, as a Windows primary language
// number; the C and POSIX locales, and none set, count as English.
int LocaleLanguageId(const EnvLookup& env);
// "de_DE.UTF-8" -> 7, "en" -> 9, "pt_BR" -> 22; 0 for an unknown language.
int WindowsPrimaryLanguage(std::string_view localeName);
// The ISO 639 code of a Windows primary language number (its low 8 bits); empty when
// unknown. Where several codes share a number, the first in alphabetical order.
std::string LanguageCodeOf(int primaryLanguage);

SystemValues QuerySystemValues();

}  // namespace bw
