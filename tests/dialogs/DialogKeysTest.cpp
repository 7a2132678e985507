// Every caption and hint these windows translate has its key in the shipped languages.
#include "DialogTestSupport.h"
#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmAboutLevel.h"
#include "dialogs/TfrmAboutLevelSet.h"
#include "dialogs/TfrmAboutSkin.h"
#include "dialogs/TfrmAboutTranslation.h"
#include "dialogs/TfrmConfigStatusbar.h"
#include "dialogs/TfrmEnterPlayerName.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmMacroRecordNew.h"
#include "dialogs/TfrmMacrosList.h"
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/TranslateWindow.h"
#include "level/LevelSet.h"
#include "platform/Ini.h"
#include "view/Skin.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace bw {
namespace {

// The caption and hint keys the window's tags ask for.
std::set<std::string> TaggedKeys(const QWidget* window) {
    const std::string w = window->objectName().toStdString();
    std::set<std::string> keys;
    if (Tag(window) == TagCaption) keys.insert(w + "_Caption");
    for (const QObject* x : window->findChildren<QObject*>()) {
        const int tag = Tag(x);
        const std::string key = w + "_" + x->objectName().toStdString();
        if (tag == TagCaption || tag == TagCaptionAndHint) keys.insert(key + "_Caption");
        if (tag == TagHint || tag == TagCaptionAndHint) keys.insert(key + "_Hint");
    }
    return keys;
}

class DialogKeysTest : public test::DialogFixture {};

TEST_F(DialogKeysTest, EveryTaggedComponentHasItsKeys) {
    LevelSet set;
    StoredLevel level(3, 3);
    Skin skin;
    std::vector<std::unique_ptr<QDialog>> windows;
    windows.push_back(std::make_unique<TfrmAbout>(AboutBoxContent{}));
    windows.push_back(std::make_unique<TfrmAboutLevel>(level));
    windows.push_back(std::make_unique<TfrmAboutLevelSet>(set, std::vector<PositionData>{}));
    windows.push_back(std::make_unique<TfrmAboutSkin>(skin));
    windows.push_back(std::make_unique<TfrmAboutTranslation>("English"));
    windows.push_back(std::make_unique<TfrmConfigStatusbar>());
    windows.push_back(std::make_unique<TfrmEnterPlayerName>());
    windows.push_back(std::make_unique<TfrmEnterPositionName>());
    windows.push_back(std::make_unique<TfrmMacroRecordNew>("Macro1"));
    windows.push_back(std::make_unique<TfrmMacrosList>(std::vector<std::string>{}));
    windows.push_back(std::make_unique<TfrmOpenPosition>(1u, "Level", "tester"));

    std::string english, german;
    ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/English.txt", english));
    ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/Deutsch.txt", german));
    for (const auto& window : windows) {
        const std::set<std::string> keys = TaggedKeys(window.get());
        EXPECT_GE(keys.size(), 2u) << window->objectName().toStdString();
        for (const std::string& key : keys) {
            const std::optional<std::string> en = FindIniValue(english, "Translation", key);
            const std::optional<std::string> de = FindIniValue(german, "Translation", key);
            EXPECT_TRUE(en && !en->empty()) << key << " missing in English";
            EXPECT_TRUE(de && !de->empty()) << key << " missing in Deutsch";
        }
    }
}

}  // namespace
}  // namespace bw
