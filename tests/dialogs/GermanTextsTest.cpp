// In German every text a dialog shows comes from the German language file, also the
// texts a window sets in code (after translating, or instead of a tag): a text compiled
// in shows through as English.
#include "DialogTestSupport.h"
#include "config/Translation.h"
#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmAboutLevel.h"
#include "dialogs/TfrmAboutLevelSet.h"
#include "dialogs/TfrmAboutSkin.h"
#include "dialogs/TfrmAboutTranslation.h"
#include "dialogs/TfrmConfigStatusbar.h"
#include "dialogs/TfrmEnterPlayerName.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmGotoPosition.h"
#include "dialogs/TfrmMacroRecordNew.h"
#include "dialogs/TfrmMacrosList.h"
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "level/LevelSet.h"
#include "platform/Ini.h"
#include "view/QtText.h"
#include "view/Skin.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

// Data the dialogs are given carries this mark, so that a text showing it is known to be
// data and not a caption.
constexpr const char* Data = "@data";

// Every value of the German file, as the program reads it.
std::set<QString> GermanValues() {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/Deutsch.txt", bytes));
    std::set<QString> values;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '[' || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        values.insert(QString::fromUtf8(Translate("Deutsch", key, false)));
    }
    return values;
}

// The texts a person sees in the window, with where each one is.
struct ShownText {
    std::string where;
    QString text;
};

std::vector<ShownText> ShownTexts(QWidget* window) {
    const std::string w = window->objectName().toStdString();
    std::vector<ShownText> texts{{w + " title", window->windowTitle()}};
    auto visible = [window](const QWidget* widget) { return widget->isVisibleTo(window); };
    auto name = [&w](const QObject* object) {
        return w + "." + object->objectName().toStdString();
    };
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (visible(label)) texts.push_back({name(label), label->text()});
    for (const QPushButton* button : window->findChildren<QPushButton*>())
        if (visible(button)) texts.push_back({name(button), button->text()});
    for (const QCheckBox* box : window->findChildren<QCheckBox*>())
        if (visible(box)) texts.push_back({name(box), box->text()});
    for (const QGroupBox* group : window->findChildren<QGroupBox*>())
        if (visible(group)) texts.push_back({name(group), group->title()});
    for (const QAction* action : window->findChildren<QAction*>())
        if (action->isVisible() && !action->isSeparator())
            texts.push_back({name(action), action->text()});
    return texts;
}

bool IsNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9.,/ %x]*$"));
    return number.match(text).hasMatch();
}

// Names that are the same in every language: the program's own name and its web address
// (the about box shows them untranslated by design).
bool IsProgramName(const QString& text) {
    return text == ApplicationTitleText() || text.contains(QLatin1String("https://"));
}

// A German text, or one German text followed by another, a number or data ("Version: "
// and the version).
bool IsGerman(const std::set<QString>& german, const QString& text) {
    if (german.contains(text)) return true;
    for (const QString& value : german) {
        if (value.isEmpty() || !text.startsWith(value)) continue;
        const QString rest = text.mid(value.size());
        if (german.contains(rest) || IsNumber(rest) || rest.contains(QLatin1String(Data)))
            return true;
    }
    return false;
}

class GermanTextsTest : public test::DialogFixture {};

TEST_F(GermanTextsTest, EveryShownTextComesFromTheGermanFile) {
    SetLanguageName("Deutsch");
    const std::set<QString> german = GermanValues();
    ASSERT_GT(german.size(), 100u);

    LevelSet set;
    set.SetTitle(std::string(Data) + " set");
    set.SetAuthor(std::string(Data) + " author");
    StoredLevel level(3, 3);
    level.SetName(std::string(Data) + " level");
    Skin skin;
    AboutBoxContent about;
    about.skinAuthor = std::string(Data) + " skin author";
    about.levelSetAuthor = std::string(Data) + " set author";
    about.levelCurrent = true;

    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<TfrmAbout>(about));
    windows.push_back(std::make_unique<TfrmAboutLevel>(level));
    windows.push_back(std::make_unique<TfrmAboutLevelSet>(set, std::vector<PositionData>{}));
    windows.push_back(std::make_unique<TfrmAboutSkin>(skin));
    windows.push_back(std::make_unique<TfrmAboutTranslation>("Deutsch"));
    windows.push_back(std::make_unique<TfrmConfigStatusbar>());
    windows.push_back(std::make_unique<TfrmEnterPlayerName>());
    windows.push_back(std::make_unique<TfrmEnterPositionName>());
    windows.push_back(std::make_unique<TfrmMacroRecordNew>(std::string(Data) + " macro"));
    windows.push_back(std::make_unique<TfrmMacrosList>(std::vector<std::string>{Data}));
    windows.push_back(
        std::make_unique<TfrmOpenPosition>(1u, std::string(Data) + " level", "tester"));
    windows.push_back(std::make_unique<TfrmQuicksave>(nullptr, nullptr));
    windows.push_back(std::make_unique<TfrmGotoPosition>(nullptr));

    for (const auto& window : windows) {
        bool seen = false;
        for (const ShownText& shown : ShownTexts(window.get())) {
            if (shown.text.trimmed().isEmpty() || IsNumber(shown.text) ||
                shown.text.contains(QLatin1String(Data)) || IsProgramName(shown.text))
                continue;
            seen = true;
            EXPECT_TRUE(IsGerman(german, shown.text))
                << shown.where << " shows \"" << shown.text.toStdString()
                << "\", which is no text of the German file";
        }
        // Every window shows captions of its own, so the walk must have met some.
        EXPECT_TRUE(seen) << window->objectName().toStdString();
    }
}

}  // namespace
}  // namespace bw
