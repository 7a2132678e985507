#include "platform/FileAssociations.h"

#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

extern char** environ;

namespace bw {

namespace {

constexpr std::string_view kDefaultGroup = "Default Applications";
constexpr const char* kIconName = "boxwright";

// The English description of each type, for the MIME comment (the desktop shows it as
// the file's kind); the settings list translates through the description key instead.
struct TypeDetails {
    const char* comment;
    const char* subClassOf;  // nullptr: a byte layout of its own
    // Magic as (priority, string) pairs; string values take the MIME-info escapes.
    struct Magic {
        int priority;
        const char* value;
    } magic[2];
};

const std::vector<AssociatedFileType>& Types() {
    static const std::vector<AssociatedFileType> types = {
        {".sls", "frmSettings_sFileExtSLS", "application/x-boxwright-sls"},
        {".pak", "frmSettings_sFileExtPAK", "application/x-boxwright-pak"},
        {".rdf", "frmSettings_sFileExtRDF", "application/x-boxwright-rdf"},
        {".lp0", "frmSettings_sFileExtLP0", "application/x-boxwright-lp0"},
        {".xsb", "frmSettings_sFileExtXSB", "application/x-boxwright-xsb"},
        {".plv", "frmSettings_sFileExtPLV", "application/x-boxwright-plv"},
        {".sxl", "frmSettings_sFileExtSXL", "application/x-boxwright-sxl"},
        {".slc", "frmSettings_sFileExtSLC", "application/x-boxwright-slc"},
    };
    return types;
}

// In the order of Types(). Short magic strings get a low priority, so that a file without
// a known extension is not taken for ours on three letters alone; "<?xml" stays below the
// priority of plain XML (40), so that it only decides between types whose globs match.
const TypeDetails kDetails[] = {
    {"Boxwright level (SLS level set)", nullptr, {{40, "SLS"}, {0, nullptr}}},
    {"Boxwright level (Visual Plovast pack)",
     "text/plain",
     {{60, "[Visual Plovast Pack File]"}, {60, "[Visual Plovast 2 Database]"}}},
    {"Boxwright level (RDF level file)", "text/plain", {{0, nullptr}, {0, nullptr}}},
    {"Boxwright level (Level pack)", nullptr, {{60, "Plov level pack\\x1a"}, {0, nullptr}}},
    {"Boxwright level (Text level file)", "text/plain", {{0, nullptr}, {0, nullptr}}},
    {"Boxwright level (PLV level set)", nullptr, {{40, "PLV"}, {40, "::::::::::::::::::::"}}},
    {"Boxwright level (SXL level file)", nullptr, {{60, "DozuRavA"}, {0, nullptr}}},
    {"Boxwright level (SLC level collection)", "application/xml", {{30, "<?xml"}, {0, nullptr}}},
};

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; new folders get 0700, as the base-directory rules ask for the user's folders.
bool MakeFolders(const std::string& path) {
    if (IsFolder(path)) return true;
    if (!IsAbsolute(path)) return false;
    const std::string parent = ParentOf(path);
    if (parent != path && !MakeFolders(parent)) return false;
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    return errno == EEXIST && IsFolder(path);
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads a file that may be missing (then empty). False when it exists but cannot be read.
bool ReadIfPresent(const std::string& path, std::string& bytes) {
    bytes.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT && !FileExists(path);
    return ReadFileBytes(path, bytes);
}

mode_t ModeOr(const std::string& path, mode_t fallback) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return fallback;
}

bool WriteReplacing(const std::string& path, std::string_view bytes) {
    return MakeFolders(ParentOf(path)) && ReplaceFileBytes(path, bytes, ModeOr(path, 0644));
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool FoldersUsable(const DesktopFolders& folders) {
    return IsAbsolute(folders.dataHome) && IsAbsolute(folders.configHome);
}

// --- mimeapps.list, edited line by line so that lines of others stay as they are ---

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

class KeyFileLines {
public:
    explicit KeyFileLines(std::string_view text) {
        finalNewline_ = text.empty() || text.back() == '\n';
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            lines_.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    std::string Text() const {
        std::string text;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            text += lines_[i];
            if (i + 1 < lines_.size() || finalNewline_) text += '\n';
        }
        return text;
    }

    // The value of the key's first line in the group; nothing when absent.
    std::optional<std::string> Get(std::string_view group, std::string_view key) const {
        const std::size_t at = Find(group, key);
        if (at == npos) return std::nullopt;
        return std::string(ValueOf(lines_[at]));
    }

    void Set(std::string_view group, std::string_view key, std::string_view value) {
        const std::string line = std::string(key) + "=" + std::string(value);
        std::size_t at = Find(group, key);
        if (at != npos) {
            lines_[at] = line;
            RemoveFrom(group, key, at + 1);
            return;
        }
        std::size_t header = npos;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (GroupOf(lines_[i]) == group) header = i;
        if (header == npos) {
            if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
            lines_.push_back("[" + std::string(group) + "]");
            lines_.push_back(line);
            return;
        }
        // After the group's last entry, before blank lines and comments that lead into the
        // next group.
        std::size_t insert = header + 1;
        for (std::size_t i = header + 1; i < lines_.size() && !GroupOf(lines_[i]); ++i)
            if (KeyOf(lines_[i])) insert = i + 1;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), line);
    }

    void Remove(std::string_view group, std::string_view key) { RemoveFrom(group, key, 0); }

private:
    static constexpr std::size_t npos = std::string::npos;

    static std::optional<std::string_view> GroupOf(std::string_view line) {
        line = Trim(line);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
        return line.substr(1, line.size() - 2);
    }

    static std::optional<std::string_view> KeyOf(std::string_view line) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == '[')
            return std::nullopt;
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        return Trim(trimmed.substr(0, equals));
    }

    static std::string_view ValueOf(std::string_view line) {
        return Trim(line.substr(line.find('=') + 1));
    }

    std::size_t Find(std::string_view group, std::string_view key, std::size_t from = 0) const {
        bool inGroup = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (auto name = GroupOf(lines_[i])) {
                inGroup = *name == group;
            } else if (inGroup && i >= from && KeyOf(lines_[i]) == key) {
                return i;
            }
        }
        return npos;
    }

    void RemoveFrom(std::string_view group, std::string_view key, std::size_t from) {
        bool removed = false;
        for (std::size_t at = Find(group, key, from); at != npos; at = Find(group, key, at)) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
            removed = true;
        }
        if (removed) DropEmptyGroups(group);
    }

    // A group left with nothing under its header goes, together with the blank line put
    // before it when it was added at the end.
    void DropEmptyGroups(std::string_view group) {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (GroupOf(lines_[i]) != group) continue;
            const bool empty = i + 1 == lines_.size() || GroupOf(lines_[i + 1]);
            if (!empty) continue;
            const bool last = i + 1 == lines_.size();
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            if (last && i > 0 && Trim(lines_[i - 1]).empty())
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            return;
        }
    }

    std::vector<std::string> lines_;
    bool finalNewline_ = true;
};

// The first desktop entry of a ";"-separated list.
std::string FirstEntry(std::string_view value) {
    return std::string(Trim(value.substr(0, value.find(';'))));
}

bool IsOurs(const std::optional<std::string>& value) {
    return value && FirstEntry(*value) == kDesktopEntryName;
}

// The file to edit: a link at mimeapps.list (kept in a dotfiles folder, say) stays a link,
// its target is written.
std::string MimeAppsTarget(const DesktopFolders& folders) {
    const std::string path = MimeAppsListPath(folders);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

// --- the program type's files ---

struct Escape {
    char c;
    std::string_view as;
};

// The text with each character that has an escape written as that escape.
std::string Escaped(std::string_view text, std::initializer_list<Escape> escapes) {
    std::string escaped;
    for (char c : text) {
        const Escape* e = std::find_if(escapes.begin(), escapes.end(),
                                       [c](const Escape& x) { return x.c == c; });
        if (e != escapes.end()) escaped += e->as;
        else escaped += c;
    }
    return escaped;
}

// One argument of Exec: quoted only where a character needs it, since the desktop-less
// helpers take the first word of Exec literally; then the string escapes of a key value.
std::string ExecArgument(const std::string& path) {
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    bool quote = path.find_first_of(reserved) != std::string::npos;
    std::string argument;
    if (quote) argument += '"';
    for (char c : path) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        if (c == '%') argument += '%';
        argument += c;
    }
    if (quote) argument += '"';
    return Escaped(argument, {{'\\', "\\\\"}, {'\n', "\\n"}, {'\t', "\\t"}, {'\r', "\\r"}});
}

std::string DesktopEntryText(const std::string& programPath) {
    std::string mimeTypes;
    for (const AssociatedFileType& type : Types()) {
        mimeTypes += type.mimeType;
        mimeTypes += ';';
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=Boxwright\n"
           "Comment=Play and edit Plovast levels\n"
           "Exec=" + ExecArgument(programPath) + " %f\n"
           "Icon=" + std::string(kIconName) + "\n"
           "Terminal=false\n"
           "Categories=Game;LogicGame;\n"
           "MimeType=" + mimeTypes + "\n";
}

std::string XmlEscaped(std::string_view text) {
    return Escaped(text, {{'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'"', "&quot;"}});
}

std::string MimePackageText() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    const std::vector<AssociatedFileType>& types = Types();
    for (std::size_t i = 0; i < types.size(); ++i) {
        const TypeDetails& details = kDetails[i];
        xml += "  <mime-type type=\"" + std::string(types[i].mimeType) + "\">\n";
        xml += "    <comment>" + XmlEscaped(details.comment) + "</comment>\n";
        if (details.subClassOf != nullptr)
            xml += "    <sub-class-of type=\"" + std::string(details.subClassOf) + "\"/>\n";
        for (const TypeDetails::Magic& magic : details.magic) {
            if (magic.value == nullptr) continue;
            xml += "    <magic priority=\"" + std::to_string(magic.priority) + "\">\n";
            xml += "      <match type=\"string\" offset=\"0\" value=\"" +
                   XmlEscaped(magic.value) + "\"/>\n";
            xml += "    </magic>\n";
        }
        xml += "    <glob pattern=\"*" + std::string(types[i].extension) +
               "\" case-sensitive=\"false\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

std::string IconPath(const DesktopFolders& folders) {
    return Join(folders.dataHome, "icons/hicolor/scalable/apps/" + std::string(kIconName) + ".svg");
}

// The icon that the program's data folder holds beside the executable.
std::string ShippedIconPath(const std::string& programPath) {
    return Join(ParentOf(programPath), "icons/" + std::string(kIconName) + ".svg");
}

// Runs a program found on PATH with its output discarded and waits for it. A program that
// is not installed is no failure: the caches are only a speed-up for the desktop.
void RunQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

DesktopFolders UserDesktopFolders(const EnvLookup& env) {
    DesktopFolders folders;
    const std::optional<std::string> home = HomeFolder(env);
    auto pick = [&](const char* variable, const char* underHome) {
        std::optional<std::string> value = env(variable);
        if (value && IsAbsolute(*value)) return WithoutTrailingSlashes(*value);
        if (home && IsAbsolute(*home)) return WithoutTrailingSlashes(Join(*home, underHome));
        return std::string();
    };
    folders.dataHome = pick("XDG_DATA_HOME", ".local/share");
    folders.configHome = pick("XDG_CONFIG_HOME", ".config");
    return folders;
}

DesktopFolders UserDesktopFolders() { return UserDesktopFolders(ProcessEnvironment()); }

const std::vector<AssociatedFileType>& AssociatedFileTypes() { return Types(); }

const AssociatedFileType* FindAssociatedFileType(const std::string& extension) {
    std::string wanted = Lower(extension);
    if (wanted.empty() || wanted.front() != '.') wanted.insert(wanted.begin(), '.');
    for (const AssociatedFileType& type : Types())
        if (wanted == type.extension) return &type;
    return nullptr;
}

std::string DesktopEntryPath(const DesktopFolders& folders) {
    return Join(folders.dataHome, "applications/" + std::string(kDesktopEntryName));
}

std::string MimePackagePath(const DesktopFolders& folders) {
    return Join(folders.dataHome, "mime/packages/" + std::string(kMimePackageName));
}

std::string MimeAppsListPath(const DesktopFolders& folders) {
    return Join(folders.configHome, "mimeapps.list");
}

bool IsTypeRegistered(const std::string& extension, const DesktopFolders& folders) {
    const AssociatedFileType* type = FindAssociatedFileType(extension);
    if (type == nullptr || !FoldersUsable(folders)) return false;
    std::string text;
    if (!ReadIfPresent(MimeAppsListPath(folders), text)) return false;
    return IsOurs(KeyFileLines(text).Get(kDefaultGroup, type->mimeType));
}

bool RegisterType(const std::string& extension, const DesktopFolders& folders) {
    const AssociatedFileType* type = FindAssociatedFileType(extension);
    if (type == nullptr || !FoldersUsable(folders)) return false;
    const std::string path = MimeAppsTarget(folders);
    std::string text;
    if (!ReadIfPresent(path, text)) return false;
    KeyFileLines lines(text);
    const std::optional<std::string> previous = lines.Get(kDefaultGroup, type->mimeType);
    if (IsOurs(previous)) return true;
    // A backup left from an earlier owner is stale once the type has none.
    if (previous && !previous->empty())
        lines.Set(kBackupGroup, type->mimeType, *previous);
    else
        lines.Remove(kBackupGroup, type->mimeType);
    lines.Set(kDefaultGroup, type->mimeType, std::string(kDesktopEntryName) + ";");
    return WriteReplacing(path, lines.Text());
}

bool UnregisterType(const std::string& extension, const DesktopFolders& folders) {
    const AssociatedFileType* type = FindAssociatedFileType(extension);
    if (type == nullptr || !FoldersUsable(folders)) return false;
    const std::string path = MimeAppsTarget(folders);
    std::string text;
    if (!ReadIfPresent(path, text)) return false;
    KeyFileLines lines(text);
    // Another program that took the type over since keeps it.
    if (IsOurs(lines.Get(kDefaultGroup, type->mimeType))) {
        const std::optional<std::string> backup = lines.Get(kBackupGroup, type->mimeType);
        if (backup && !backup->empty())
            lines.Set(kDefaultGroup, type->mimeType, *backup);
        else
            lines.Remove(kDefaultGroup, type->mimeType);
    }
    lines.Remove(kBackupGroup, type->mimeType);
    const std::string edited = lines.Text();
    if (edited == text) return true;
    return WriteReplacing(path, edited);
}

bool RegisterProgramType(const std::string& programPath, const DesktopFolders& folders) {
    if (!IsAbsolute(programPath) || !FoldersUsable(folders)) return false;
    const std::string entry = DesktopEntryPath(folders);
    const bool entryExisted = FileExists(entry);
    if (!WriteReplacing(entry, DesktopEntryText(programPath))) return false;
    if (!WriteReplacing(MimePackagePath(folders), MimePackageText())) {
        // Half a program type would name MIME types nobody defines.
        if (!entryExisted) RemoveFile(entry);
        return false;
    }
    // The icon is a nicety: the entry works without it.
    std::string icon;
    if (ReadFileBytes(ShippedIconPath(programPath), icon))
        (void)WriteReplacing(IconPath(folders), icon);
    RefreshDesktopCaches(folders);
    return true;
}

bool UnregisterProgramType(const DesktopFolders& folders) {
    if (!FoldersUsable(folders)) return false;
    bool ok = RemoveFile(DesktopEntryPath(folders));
    ok = RemoveFile(MimePackagePath(folders)) && ok;
    RemoveFile(IconPath(folders));
    RefreshDesktopCaches(folders);
    return ok;
}

void ApplyFileTypeChoices(const std::vector<bool>& ticked, const std::string& programPath,
                          const DesktopFolders& folders) {
    const std::vector<AssociatedFileType>& types = Types();
    auto isTicked = [&](std::size_t i) { return i < ticked.size() && ticked[i]; };
    bool anyTicked = false;
    bool anyRegistered = false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        anyTicked = anyTicked || isTicked(i);
        anyRegistered = anyRegistered || IsTypeRegistered(types[i].extension, folders);
    }
    if (anyTicked && !anyRegistered) RegisterProgramType(programPath, folders);
    for (std::size_t i = 0; i < types.size(); ++i) {
        const bool registered = IsTypeRegistered(types[i].extension, folders);
        if (isTicked(i) && !registered)
            RegisterType(types[i].extension, folders);
        else if (!isTicked(i) && registered)
            UnregisterType(types[i].extension, folders);
    }
    if (!anyTicked) UnregisterProgramType(folders);
}

void RefreshDesktopCaches(const DesktopFolders& folders) {
    if (!FoldersUsable(folders)) return;
    const std::string mime = Join(folders.dataHome, "mime");
    if (IsFolder(Join(mime, "packages"))) RunQuietly({"update-mime-database", mime});
    const std::string applications = Join(folders.dataHome, "applications");
    if (IsFolder(applications)) RunQuietly({"update-desktop-database", applications});
}

}  // namespace bw
