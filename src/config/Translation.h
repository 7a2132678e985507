// Texts of the user's language from the language files of the languages folder.
//
// A language file is the languages folder + name + ".txt", found without regard to the
// letter case of its name, with the texts in section "Translation". Nothing is cached:
// every lookup reads the file. The texts are the file's bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The key's text in the language; when it is empty and fallback is on, the text of the
// language "English" (unless this is "English" already). Missing files and keys give "".
std::string Translate(std::string_view language, std::string_view key, bool fallback);
// The key's text in the language named by LanguageName, with fallback.
std::string TranslateMessage(std::string_view key);
// Names of the "*.txt" files of the languages folder without extension, bytewise sorted.
std::vector<std::string> ListLanguages();
// The language's file; the exactly named path when no file matches.
std::string LanguageFilePath(std::string_view language);

}  // namespace bw
