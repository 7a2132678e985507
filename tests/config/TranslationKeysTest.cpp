// Every translation key the program uses must be in the shipped language files.
#include "level/LevelSetFormats.h"
#include "platform/Files.h"
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifndef BW_SOURCE_DIR
#error "BW_SOURCE_DIR names the source tree"
#endif

namespace bw {
namespace {

namespace fs = std::filesystem;

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The arguments of the call whose "(" is at open, split at its top-level commas.
std::vector<std::string_view> CallArguments(std::string_view code, std::size_t open) {
    std::vector<std::string_view> arguments;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < code.size(); ++i) {
        char c = code[i];
        if (c == '"' || c == '\'') {
            for (++i; i < code.size() && code[i] != c; ++i)
                if (code[i] == '\\') ++i;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) {
                arguments.push_back(code.substr(start, i - start));
                return arguments;
            }
        } else if (c == ',' && depth == 1) {
            arguments.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    return {};  // unbalanced: not a call
}

// The text of an argument that is one string literal and nothing else.
std::optional<std::string> StringLiteral(std::string_view argument) {
    while (!argument.empty() && std::isspace(static_cast<unsigned char>(argument.front())))
        argument.remove_prefix(1);
    while (!argument.empty() && std::isspace(static_cast<unsigned char>(argument.back())))
        argument.remove_suffix(1);
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') return std::nullopt;
    std::string text;
    for (std::size_t i = 1; i + 1 < argument.size(); ++i) {
        if (argument[i] == '"') return std::nullopt;  // more than one literal or an operator
        if (argument[i] == '\\') ++i;
        text += argument[i];
    }
    return text;
}

// Keys given as literals to TranslateMessage(key), Translate(language, key, fallback) and
// the window's ShowMessage(key, ...).
std::set<std::string> LiteralKeys(std::string_view code) {
    struct Callee {
        std::string_view name;
        std::size_t keyIndex;
    };
    static constexpr Callee callees[] = {
        {"TranslateMessage", 0}, {"Translate", 1}, {"ShowMessage", 0}};
    std::set<std::string> keys;
    for (const Callee& callee : callees) {
        for (std::size_t at = code.find(callee.name); at != std::string_view::npos;
             at = code.find(callee.name, at + 1)) {
            if (at > 0 && IsNameChar(code[at - 1])) continue;
            std::size_t end = at + callee.name.size();
            while (end < code.size() && std::isspace(static_cast<unsigned char>(code[end]))) ++end;
            if (end >= code.size() || code[end] != '(') continue;
            std::vector<std::string_view> arguments = CallArguments(code, end);
            if (arguments.size() <= callee.keyIndex) continue;
            if (std::optional<std::string> key = StringLiteral(arguments[callee.keyIndex]))
                keys.insert(*key);
        }
    }
    return keys;
}

TEST(TranslationKeysTest, ScannerFindsLiteralKeysOnly) {
    const char* code = R"(
        QString a = TranslateMessage("frmMain_sUntitled");
        std::string b = bw::Translate(GetLanguageName(), "DocDir", true) + "/";
        TranslateMessage ( "frmSolver_sFailure" );
        Translate(Name(x, y), "LangID", true);
        TranslateMessage(key);
        TranslateMessage("frmMain_sbStatusbar_Panels_Items" + std::to_string(i) + "_Text");
        Translate(language, "with, comma \" quote", true);
        TranslateWindow(this);
        MyTranslate("notMine");
        std::string Translate(std::string_view language, std::string_view key, bool fallback);
        shell.ShowMessage("frmMain_sSaveFailed", true);
        void ShowMessage(const char* key, bool warning = false);
    )";
    EXPECT_EQ(LiteralKeys(code),
              (std::set<std::string>{"frmMain_sUntitled", "DocDir", "frmSolver_sFailure", "LangID",
                                     "with, comma \" quote", "frmMain_sSaveFailed"}));
}

std::set<std::string> KeysOfTheCode() {
    std::set<std::string> keys;
    for (const char* folder : {"src", "tools", "plugins", "installer"}) {
        fs::path root = fs::path(BW_SOURCE_DIR) / folder;
        std::error_code error;
        if (!fs::is_directory(root, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::string code;
            ReadFileBytes(entry.path().string(), code);
            keys.merge(LiteralKeys(code));
        }
    }
    return keys;
}

std::set<std::string> KeysOfTheTables() {
    std::set<std::string> keys;
    for (int result : {LoadIOError, LoadNotValid, LoadTooNew}) keys.insert(LoadResultMessageKey(result));
    for (int format = 0; format < FormatCount; ++format) {
        std::string key = FormatTypeKey(static_cast<LevelSetFormat>(format));
        if (!key.empty()) keys.insert(key);
    }
    for (const auto* filters : {&OpenDialogFilters(), &SaveDialogFilters()})
        for (const FileFilter& filter : *filters) keys.insert(filter.typeKey);
    return keys;
}

TEST(TranslationKeysTest, EveryKeyOfTheProgramIsInTheShippedLanguages) {
    std::set<std::string> keys = KeysOfTheCode();
    // The store itself asks for these two, so the scan cannot have missed the sources.
    ASSERT_TRUE(keys.count("LangID") && keys.count("DocDir")) << "scanned " << BW_SOURCE_DIR;
    keys.merge(KeysOfTheTables());
    for (const char* language : {"English", "Deutsch"}) {
        std::string path = std::string(BW_SOURCE_DIR) + "/data/languages/" + language + ".txt";
        std::string text;
        ASSERT_TRUE(ReadFileBytes(path, text)) << path;
        for (const std::string& key : keys) {
            std::optional<std::string> value = FindIniValue(text, "Translation", key);
            EXPECT_TRUE(value.has_value()) << key << " missing in " << language;
            if (std::string_view(language) == "English" && value) {
                EXPECT_FALSE(value->empty()) << key << " empty in English, the fallback";
            }
        }
    }
}

}  // namespace
}  // namespace bw
