#include "config/ConfigFile.h"

#include "platform/Files.h"
#include "platform/Ini.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace bw::config_file {

namespace {

// Orders (section, key) pairs as the file matches them, and lets a pair of views find a
// pair of strings without making one.
struct NameLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        int bySection = CompareNoCase(a.first, b.first);
        if (bySection != 0) return bySection < 0;
        return CompareNoCase(a.second, b.second) < 0;
    }
};

struct Cache {
    std::mutex mutex;
    std::string path;
    bool makeFolder = false;
    // Whether bytes and stamp describe the file; when the file was missing, exists is
    // false and bytes is empty.
    bool valid = false;
    bool exists = false;
    FileStamp stamp;
    std::string bytes;
    // Values looked up in bytes so far, missing keys included.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>, NameLess> values;

    void Drop() {
        valid = false;
        exists = false;
        bytes.clear();
        values.clear();
    }

    void Keep(std::string content, const FileStamp& of) {
        valid = true;
        exists = true;
        stamp = of;
        bytes = std::move(content);
        values.clear();
    }

    void KeepMissing() {
        if (valid && !exists) return;
        Drop();
        valid = true;
    }

    bool Matches(const struct stat& st) const { return valid && exists && stamp == FileStamp::Of(st); }

    // Brings bytes up to the file. The stat is taken before the read, so a change that
    // races with the read leaves a stamp that no longer matches and is read again. A
    // write, as the INI layer's, takes only a missing file as empty, not a missing folder.
    bool Refresh(bool forWrite) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT || (!forWrite && errno == ENOTDIR)) {
                KeepMissing();
                return true;
            }
            Drop();
            return false;
        }
        if (Matches(st)) return true;
        std::string fresh;
        // Not kept: a file that becomes readable need not change its stamp. An existing
        // file that cannot be read must not be replaced by a near-empty one either.
        if (S_ISDIR(st.st_mode) || !ReadFileBytes(path, fresh)) {
            Drop();
            return false;
        }
        Keep(std::move(fresh), FileStamp::Of(st));
        return true;
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

void Reset(std::string path, bool makeFolder) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.path = std::move(path);
    cache.makeFolder = makeFolder;
    cache.Drop();
}

std::optional<std::string> Read(std::string_view section, std::string_view key) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.Refresh(false)) return std::nullopt;
    std::pair<std::string_view, std::string_view> name(TrimBlanks(section), TrimBlanks(key));
    auto it = cache.values.find(name);
    if (it == cache.values.end()) {
        it = cache.values
                 .emplace(std::pair<std::string, std::string>(name.first, name.second),
                          FindIniValue(cache.bytes, name.first, name.second))
                 .first;
    }
    return it->second;
}

bool Write(std::string_view section,
           const std::vector<std::pair<std::string, std::string>>& entries) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.makeFolder) {
        // ~/.local/share need not exist yet on a fresh account, so the folders above are
        // made too.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(cache.path).parent_path(),
                                            ignored);
    }
    if (!cache.Refresh(true)) return false;

    bool allSet = true;
    std::string updated = cache.bytes;
    for (const auto& [key, value] : entries) {
        std::optional<std::string> next = SetIniValue(updated, section, key, value);
        if (next) updated = std::move(*next);
        else allSet = false;
    }
    if (updated == cache.bytes) return allSet;
    if (!WriteFileAtomically(cache.path, updated)) {
        cache.Drop();
        return false;
    }
    struct stat st {};
    if (::stat(cache.path.c_str(), &st) == 0) cache.Keep(std::move(updated), FileStamp::Of(st));
    else cache.Drop();
    return allSet;
}

bool Write(std::string_view section, std::string_view key, std::string_view value) {
    return Write(section, {{std::string(key), std::string(value)}});
}

}  // namespace bw::config_file
