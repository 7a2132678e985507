#include "dialogs/QtTranslation.h"

#include "config/Config.h"
#include "config/Translation.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace bw {

bool ApplyQtTranslation() {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const std::string id = Translate(GetLanguageName(), "LangID", true);
    const std::string code = LanguageCodeOf(std::atoi(id.c_str()));
    if (code.empty() || code == "en") return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace bw
