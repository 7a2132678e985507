#include "platform/Folders.h"

#include "platform/Files.h"
#include "platform/Lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bw {

namespace {

// Name of the password database entry's field, for the effective user.
std::optional<std::string> PasswordEntry(bool wantHome) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* result = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 ||
        result == nullptr)
        return std::nullopt;
    const char* field = wantHome ? entry.pw_dir : entry.pw_name;
    if (field == nullptr || *field == '\0') return std::nullopt;
    return std::string(field);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> NonEmpty(const EnvLookup& env, const char* name) {
    std::optional<std::string> value = env(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// Value of XDG_DOCUMENTS_DIR in a user-dirs.dirs text: a shell assignment of a quoted
// "$HOME/..." or absolute path. The last valid assignment wins, as in the shell.
std::optional<std::string> DocumentsFromUserDirs(std::string_view text, const std::string& home) {
    static constexpr std::string_view prefix = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> result;
    LineReader lines(text);
    TextLine next;
    while (lines.Next(next)) {
        std::string_view line = next.text;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.substr(0, prefix.size()) != prefix) continue;
        line.remove_prefix(prefix.size());
        if (line.empty() || line.front() != '"') continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        static constexpr std::string_view homeVar = "$HOME";
        if (value.compare(0, homeVar.size(), homeVar) == 0 &&
            (value.size() == homeVar.size() || value[homeVar.size()] == '/')) {
            result = AsFolder(home) + value.substr(std::min(value.size(), homeVar.size() + 1));
        } else if (!value.empty() && value.front() == '/') {
            result = value;
        }
    }
    if (result) result = AsFolder(*result);
    return result;
}

struct LanguageCode {
    std::string_view code;
    int id;
};

// ISO 639 codes and the primary language numbers of Windows.
constexpr LanguageCode LanguageCodes[] = {
    {"af", 0x36}, {"am", 0x5e}, {"ar", 0x01}, {"as", 0x4d}, {"az", 0x2c}, {"be", 0x23},
    {"bg", 0x02}, {"bn", 0x45}, {"bo", 0x51}, {"br", 0x7e}, {"bs", 0x1a}, {"ca", 0x03},
    {"co", 0x83}, {"cs", 0x05}, {"cy", 0x52}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08},
    {"en", 0x09}, {"es", 0x0a}, {"et", 0x25}, {"eu", 0x2d}, {"fa", 0x29}, {"fi", 0x0b},
    {"fil", 0x64}, {"fo", 0x38}, {"fr", 0x0c}, {"fy", 0x62}, {"ga", 0x3c}, {"gl", 0x56},
    {"gu", 0x47}, {"ha", 0x68}, {"he", 0x0d}, {"hi", 0x39}, {"hr", 0x1a}, {"hu", 0x0e},
    {"hy", 0x2b}, {"id", 0x21}, {"ig", 0x70}, {"in", 0x21}, {"is", 0x0f}, {"it", 0x10},
    {"iw", 0x0d}, {"ja", 0x11}, {"ka", 0x37}, {"kk", 0x3f}, {"km", 0x53}, {"kn", 0x4b},
    {"ko", 0x12}, {"ky", 0x40}, {"lb", 0x6e}, {"lo", 0x54}, {"lt", 0x27}, {"lv", 0x26},
    {"mi", 0x81}, {"mk", 0x2f}, {"ml", 0x4c}, {"mn", 0x50}, {"mr", 0x4e}, {"ms", 0x3e},
    {"mt", 0x3a}, {"nb", 0x14}, {"ne", 0x61}, {"nl", 0x13}, {"nn", 0x14}, {"no", 0x14},
    {"oc", 0x82}, {"or", 0x48}, {"pa", 0x46}, {"pl", 0x15}, {"ps", 0x63}, {"pt", 0x16},
    {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"sa", 0x4f}, {"se", 0x3b}, {"si", 0x5b},
    {"sk", 0x1b}, {"sl", 0x24}, {"sq", 0x1c}, {"sr", 0x1a}, {"sv", 0x1d}, {"sw", 0x41},
    {"ta", 0x49}, {"te", 0x4a}, {"tg", 0x28}, {"th", 0x1e}, {"tk", 0x42}, {"tl", 0x64},
    {"tr", 0x1f}, {"tt", 0x44}, {"ug", 0x80}, {"uk", 0x22}, {"ur", 0x20}, {"uz", 0x43},
    {"vi", 0x2a}, {"xh", 0x34}, {"yo", 0x6a}, {"zh", 0x04}, {"zu", 0x35},
};

}  // namespace

EnvLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::string AsFolder(std::string_view path) {
    std::string folder(path);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string ExecutableFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path exe = fs::canonical("/proc/self/exe", error);
    // A replaced or deleted executable no longer resolves; its recorded path still
    // names the folder it was started from.
    if (error) exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return AsFolder(exe.parent_path().string());
}

std::optional<std::string> HomeFolder(const EnvLookup& env) {
    std::optional<std::string> home = NonEmpty(env, "HOME");
    if (!home) home = PasswordEntry(true);
    if (!home) return std::nullopt;
    return AsFolder(*home);
}

std::optional<std::string> UserDataFolder(const EnvLookup& env) {
    // Relative values are invalid and to be ignored.
    std::optional<std::string> data = NonEmpty(env, "XDG_DATA_HOME");
    if (data && data->front() == '/') return AsFolder(*data);
    std::optional<std::string> home = HomeFolder(env);
    if (!home) return std::nullopt;
    return *home + ".local/share/";
}

std::optional<std::string> AllUsersDataFolder(const std::string& candidate) {
    if (!IsDirectory(candidate)) return std::nullopt;
    return AsFolder(candidate);
}

bool MakeSharedFolder(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return false;
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    // Made closed first, so nobody else can put anything in before the sticky bit is on.
    if (::mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST && IsDirectory(folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0 && ::fchmod(fd, S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

bool IsSharedFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
           (st.st_mode & S_IWOTH);
}

std::string DocumentsFolder(const EnvLookup& env) {
    std::optional<std::string> home = HomeFolder(env);
    if (!home) return {};
    std::optional<std::string> config = NonEmpty(env, "XDG_CONFIG_HOME");
    std::string configFolder = (config && config->front() == '/') ? AsFolder(*config)
                                                                  : *home + ".config/";
    std::string text;
    if (ReadFileBytes(configFolder + "user-dirs.dirs", text)) {
        if (std::optional<std::string> documents = DocumentsFromUserDirs(text, *home))
            return *documents;
    }
    return *home + "Documents/";
}

std::string LoginName() {
    std::string name = PasswordEntry(false).value_or(std::string());
    if (name.size() > 500) name.resize(500);
    return name;
}

int WindowsPrimaryLanguage(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    std::size_t end = localeName.find_first_of("_.@-");
    std::string code(localeName.substr(0, end));
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (code == "c" || code == "posix") return 0x09;
    for (const LanguageCode& entry : LanguageCodes)
        if (entry.code == code) return entry.id;
    return 0;
}

std::string LanguageCodeOf(int primaryLanguage) {
    for (const LanguageCode& entry : LanguageCodes)
        if (entry.id == (primaryLanguage & 0xFF)) return std::string(entry.code);
    return {};
}

int LocaleLanguageId(const EnvLookup& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::optional<std::string> value = NonEmpty(env, name))
            return WindowsPrimaryLanguage(*value);
    }
    // Nothing set means the C locale.
    return 0x09;
}

SystemValues QuerySystemValues() {
    EnvLookup env = ProcessEnvironment();
    SystemValues values;
    values.programFolder = ExecutableFolder();
    values.userDataFolder = UserDataFolder(env);
    values.allUsersDataFolder = AllUsersDataFolder();
    values.documentsFolder = DocumentsFolder(env);
    values.loginName = LoginName();
    values.localeId = LocaleLanguageId(env);
    return values;
}

}  // namespace bw
