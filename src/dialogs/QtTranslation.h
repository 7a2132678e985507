// Qt's own texts (standard buttons, file dialogs, key names) in the player's language.
#pragma once

namespace bw {

// Installs Qt's translation for the language named by "LanguageName", found through that
// language file's "LangID"; English, or a language Qt has no translation for, removes it.
// Returns whether a translation is installed.
bool ApplyQtTranslation();

}  // namespace bw
