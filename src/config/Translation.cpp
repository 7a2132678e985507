#include "config/Translation.h"

#include "config/Config.h"
#include "platform/Files.h"
#include "platform/Ini.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

namespace bw {

namespace {

constexpr std::string_view TranslationSection = "Translation";
constexpr std::string_view LanguageExtension = ".txt";
constexpr std::string_view FallbackLanguage = "English";

std::atomic<std::uint64_t> languageFileParses{0};

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// File names of the languages folder that are not folders, bytewise sorted.
std::vector<std::string> LanguageFolderFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(GetLanguagesFolder(), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored)) continue;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using Texts = std::unordered_map<std::string, std::string>;

// Every text of the section in one pass, walking lines as the INI layer's lookup does
// (byte order mark, CR LF / LF / CR breaks, comments, repeated sections, first key wins).
// The value of each entry comes from FindIniValue on that one line, so trimming and
// quotes follow the INI layer itself.
Texts ParseTexts(std::string_view text) {
    ++languageFileParses;
    Texts texts;
    // A line per entry at most, so the table is not rebuilt as it grows.
    texts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string header = "[" + std::string(TranslationSection) + "]\n";
    std::string entry;
    bool inSection = false;
    std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view trimmed = TrimBlanks(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
            ++pos;
        }
        if (trimmed.empty() || trimmed.front() == ';') continue;
        if (trimmed.front() == '[') {
            std::string_view name = trimmed.substr(1);
            inSection = EqualNoCase(TrimBlanks(name.substr(0, name.find(']'))), TranslationSection);
            continue;
        }
        if (!inSection) continue;
        std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view name = TrimBlanks(trimmed.substr(0, equals));
        if (name.empty()) continue;
        entry.assign(header).append(trimmed);
        std::optional<std::string> value = FindIniValue(entry, TranslationSection, name);
        if (value) texts.try_emplace(LowerAscii(name), std::move(*value));
    }
    return texts;
}

// A language file's texts as of its stamp.
struct Kept {
    FileStamp stamp;
    Texts texts;
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, Kept, std::less<>> files;

    // The file's texts as it is now; nothing when it is missing or cannot be read. The stat
    // is taken before the read, so an edit racing with the read leaves a stamp that no
    // longer matches and is read again. Unreadable files are not kept: one that becomes
    // readable need not change its stamp.
    const Texts* Refresh(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            files.erase(path);
            return nullptr;
        }
        auto it = files.find(path);
        if (it != files.end() && it->second.stamp == FileStamp::Of(st)) return &it->second.texts;
        std::string bytes;
        if (S_ISDIR(st.st_mode) || !ReadFileBytes(path, bytes)) {
            if (it != files.end()) files.erase(it);
            return nullptr;
        }
        Kept kept{FileStamp::Of(st), ParseTexts(bytes)};
        if (it != files.end()) it->second = std::move(kept);
        else it = files.emplace(path, std::move(kept)).first;
        return &it->second.texts;
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string LookUp(const std::string& path, std::string_view key) {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    const Texts* texts = cache.Refresh(path);
    if (texts == nullptr) return {};
    auto it = texts->find(LowerAscii(TrimBlanks(key)));
    return it == texts->end() ? std::string() : it->second;
}

}  // namespace

std::string LanguageFilePath(std::string_view language) {
    std::string fileName = std::string(language) + std::string(LanguageExtension);
    std::string exact = GetLanguagesFolder() + fileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    // Names differ in case only where the file system tells case apart.
    for (const std::string& name : LanguageFolderFiles())
        if (EqualNoCase(name, fileName)) return GetLanguagesFolder() + name;
    return exact;
}

std::string Translate(std::string_view language, std::string_view key, bool fallback) {
    std::string text = LookUp(LanguageFilePath(language), key);
    if (text.empty() && fallback && language != FallbackLanguage)
        return Translate(FallbackLanguage, key, true);
    return text;
}

std::string TranslateMessage(std::string_view key) {
    return Translate(GetLanguageName(), key, true);
}

std::vector<std::string> ListLanguages() {
    std::vector<std::string> languages;
    for (const std::string& name : LanguageFolderFiles()) {
        if (!EndsWithNoCase(name, LanguageExtension)) continue;
        languages.push_back(name.substr(0, name.rfind('.')));
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::uint64_t LanguageFileParses() { return languageFileParses.load(); }

}  // namespace bw
