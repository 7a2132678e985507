// Texts of the user's language from the language files of the languages folder.
//
// A language file is the languages folder + name + ".txt", found without regard to the
// letter case of its name, with the texts in section "Translation". The texts are the
// file's bytes.
//
// Each language file's texts are kept in memory, keyed by lower-cased name, together with
// the stat of the file they came from (device, inode, size, modification time to the
// nanosecond). A lookup stats the file and parses it again only when one of these changed,
// so an edit is seen while an unchanged file costs a stat and a hash lookup. Files that are
// missing or cannot be read are not kept. An edit that leaves all four stat fields as they
// were is not seen until the file changes again. All lookups take one lock.
#pragma once

#include <cstdint>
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

// How many times a language file was parsed since the start, for tests of the cache.
std::uint64_t LanguageFileParses();

}  // namespace bw
