#include "config/Translation.h"

#include "config/Config.h"
#include "platform/Ini.h"

#include <algorithm>
#include <filesystem>

namespace bw {

namespace {

constexpr const char* TranslationSection = "Translation";
constexpr std::string_view LanguageExtension = ".txt";
constexpr std::string_view FallbackLanguage = "English";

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
    std::string text = ReadIniString(LanguageFilePath(language), TranslationSection, key);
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

}  // namespace bw
