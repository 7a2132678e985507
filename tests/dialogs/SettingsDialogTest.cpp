// The settings dialog: every control shows its key and writes it back, Cancel writes
// nothing, the rules of per-user mode and of mouse pushing, the language list, the solver
// list with test plug-ins, and the file types against a desktop in a temporary folder.
// ConfigKeys.h goes first: its FirstRun::None would shadow the square code None.
#include "config/ConfigKeys.h"
#include "DialogTestSupport.h"
#include "config/Translation.h"
#include "dialogs/TfrmAboutTranslation.h"
#include "dialogs/TfrmSettings.h"
#include "dialogs/TranslateWindow.h"
#include "platform/FileAssociations.h"
#include "platform/Ini.h"
#include "support/ScopedEnv.h"
#include "view/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::PutFile;
using test::ScopedEnv;

// A control of the dialog as the player sees it: the value it shows (as the key's int,
// bools 0 or 1), and a change made as the player makes it.
struct Control {
    const char* key;
    std::function<int(const TfrmSettings&)> shown;
    std::function<void(TfrmSettings&, int)> change;
    std::vector<int> values;  // values the key can hold, each tried both ways
};

Control Check(const char* key, QCheckBox* TfrmSettings::*box) {
    return {key, [box](const TfrmSettings& d) { return (d.*box)->isChecked() ? 1 : 0; },
            [box](TfrmSettings& d, int v) {
                if ((d.*box)->isChecked() != (v != 0)) (d.*box)->click();
            },
            {0, 1}};
}

Control Slider(const char* key, QSlider* TfrmSettings::*slider) {
    return {key, [slider](const TfrmSettings& d) { return (d.*slider)->value(); },
            [slider](TfrmSettings& d, int v) { (d.*slider)->setValue(v); }, {0, 3, 5}};
}

std::vector<Control> Controls() {
    return {
        Check("Sound", &TfrmSettings::cbSoundEnabled),
        Check("AskForPlayerAtStartup", &TfrmSettings::cbAskForPlayerAtStartup),
        Check("SaveWindowPosition", &TfrmSettings::cbSaveWindowPosition),
        Check("UseSkinnedCursors", &TfrmSettings::cbUseSkinnedCursors),
        Check("MultiUndo", &TfrmSettings::cbMultiUndo),
        Check("MousePushing", &TfrmSettings::cbMousePushingEnabled),
        Check("ShowPossibleTargets", &TfrmSettings::cbShowPossibleTargets),
        Check("RightClickUndo", &TfrmSettings::cbRightClickUndo),
        Check("RememberMovesWhenBackToStart", &TfrmSettings::cbRememberMovesWhenBackToStart),
        Check("AutoLevelAdvance", &TfrmSettings::cbAutoLevelAdvance),
        Check("AutoSaveComputerSolution", &TfrmSettings::cbAutoSaveComputerSolution),
        {"NrOfRecentSkins", [](const TfrmSettings& d) { return d.udRecentSkins->value(); },
         [](TfrmSettings& d, int v) {
             // Typed into the box, as a player does; OK takes the text.
             d.edtRecentSkins->setText(QString::number(v));
             d.udRecentSkins->interpretText();
         },
         {0, 4, 9}},
        {"MousePushingOptimize",
         [](const TfrmSettings& d) {
             EXPECT_NE(d.rbOptimizeMoves->isChecked(), d.rbOptimizePushes->isChecked());
             return d.rbOptimizePushes->isChecked() ? 1 : 0;
         },
         [](TfrmSettings& d, int v) { (v ? d.rbOptimizePushes : d.rbOptimizeMoves)->click(); },
         {0, 1}},
        {"WhenSaveSolution",
         [](const TfrmSettings& d) { return d.rgSaveSolutionItems->checkedId(); },
         [](TfrmSettings& d, int v) {
             d.rgSaveSolution->findChildren<QRadioButton*>().at(v)->click();
         },
         {0, 1, 2, 3}},
        Slider("PlaybackSpeedMouse", &TfrmSettings::tbPlaybackSpeedMouse),
        Slider("PlaybackSpeedPlay", &TfrmSettings::tbPlaybackSpeedPlay),
        Slider("PlaybackSpeedUndo", &TfrmSettings::tbPlaybackSpeedUndo),
    };
}

void SetKey(const char* key, int value) {
    const ConfigKey* k = FindConfigKey(key);
    ASSERT_NE(k, nullptr) << key;
    if (k->type == ConfigType::Bool) SetConfigBool(*k, value != 0);
    else SetConfigInt(*k, value);
}

int GetKey(const char* key) {
    const ConfigKey* k = FindConfigKey(key);
    if (k == nullptr) return -1;
    return k->type == ConfigType::Bool ? int(GetConfigBool(*k)) : GetConfigInt(*k);
}

// Every key of the dialog as config.ini holds it.
std::map<std::string, std::string> KeyTexts(const std::string& configFile) {
    std::string bytes;
    ReadFileBytes(configFile, bytes);
    std::map<std::string, std::string> texts;
    for (const std::string_view key : TfrmSettings::Keys())
        texts[std::string(key)] =
            FindIniValue(bytes, "General", std::string(key)).value_or("<missing>");
    return texts;
}

QStringList Items(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

QStringList Items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

// "%p" of the owner a plug-in was given, as the test plug-ins record it.
std::string PointerText(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

class SettingsDialogTest : public test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The desktop's file-type registry lives in the test's folder, never in the home.
        folders_.dataHome = temp_.Path() + "xdg-data/";
        folders_.configHome = temp_.Path() + "xdg-config/";
        dataHome_.emplace("XDG_DATA_HOME", folders_.dataHome);
        configHome_.emplace("XDG_CONFIG_HOME", folders_.configHome);
        for (const char* name : {"BW_TEST_SOLVER_NAME", "BW_TEST_SOLVER_CONFIGURED",
                                 "BW_TEST_SOLVER_ABOUT"})
            ::unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : {"BW_TEST_SOLVER_CONFIGURED", "BW_TEST_SOLVER_ABOUT"})
            ::unsetenv(name);
        configHome_.reset();
        dataHome_.reset();
        DialogFixture::TearDown();
    }

    std::string Solvers() const { return Prog() + "solvers/"; }
    void Install(const std::string& plugin, const std::string& as) {
        fs::create_directories(Solvers());
        fs::copy_file(std::string(BW_TEST_PLUGIN_DIR) + "/" + plugin, Solvers() + as);
    }
    std::vector<bool> Registered() const {
        std::vector<bool> registered;
        for (const AssociatedFileType& type : AssociatedFileTypes())
            registered.push_back(IsTypeRegistered(type.extension, folders_));
        return registered;
    }
    static std::vector<bool> All(bool value) {
        return std::vector<bool>(AssociatedFileTypes().size(), value);
    }

    DesktopFolders folders_;
    std::optional<ScopedEnv> dataHome_;
    std::optional<ScopedEnv> configHome_;
};

TEST_F(SettingsDialogTest, EveryControlShowsItsKeyAndWritesOnlyThatKey) {
    for (const Control& c : Controls()) {
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const int stored = c.values[i];
            const int chosen = c.values[(i + 1) % c.values.size()];
            SCOPED_TRACE(std::string(c.key) + " " + std::to_string(stored) + " -> " +
                         std::to_string(chosen));
            // The options of mouse pushing can be changed only while it is on.
            if (std::string_view(c.key) != "MousePushing") SetMousePushing(true);
            SetKey(c.key, stored);
            TfrmSettings dialog;
            EXPECT_EQ(c.shown(dialog), stored);
            c.change(dialog, chosen);
            ASSERT_EQ(c.shown(dialog), chosen);

            std::map<std::string, std::string> before = KeyTexts(ConfigFile());
            EXPECT_TRUE(dialog.WriteKey(c.key));
            EXPECT_EQ(GetKey(c.key), chosen);
            std::map<std::string, std::string> after = KeyTexts(ConfigFile());
            before.erase(c.key);
            after.erase(c.key);
            EXPECT_EQ(before, after) << "another key was written too";
        }
    }
}

TEST_F(SettingsDialogTest, EveryShownKeyIsWrittenAndNoOtherName) {
    TfrmSettings dialog;
    std::set<std::string> bound;
    for (const Control& c : Controls()) bound.insert(c.key);
    bound.insert("LanguageName");
    std::set<std::string> keys;
    for (const std::string_view key : TfrmSettings::Keys()) {
        keys.insert(std::string(key));
        EXPECT_TRUE(dialog.WriteKey(key)) << key;
    }
    EXPECT_EQ(keys, bound);
    // Keys written in another letter case are the same keys, as in the file.
    EXPECT_TRUE(dialog.WriteKey("sound"));
    for (const char* other : {"ActiveLevel", "WindowWidth", "LastUserName", "NoSuchKey", ""})
        EXPECT_FALSE(dialog.WriteKey(other)) << other;
}

TEST_F(SettingsDialogTest, CancelWritesNothing) {
    SetWhenSaveSolution(2);
    SetLanguageName("English");
    const std::string before = FileText(ConfigFile());
    test::WhenModal<TfrmSettings>([](TfrmSettings* d) {
        for (const Control& c : Controls()) c.change(*d, c.values.front() == 0 ? 1 : 0);
        d->cbLanguage->setCurrentIndex(d->cbLanguage->findText("Deutsch"));
        d->btnCheckAllFileTypes->click();
        d->btnCancel->click();
    });
    TfrmSettings dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(FileText(ConfigFile()), before);
    EXPECT_EQ(Registered(), All(false));
}

TEST_F(SettingsDialogTest, InPerUserModeTheStartupQuestionIsShownOffAndWrittenSo) {
    const struct {
        bool perUser;
        bool stored;
        bool shown;
        bool enabled;
    } cases[] = {
        {false, true, true, true},
        {false, false, false, true},
        {true, true, false, false},
        {true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.perUser ? "per user" : "program folder") +
                     (c.stored ? ", asked" : ", not asked"));
        if (c.perUser) {
            fs::remove(ConfigFile());  // one beside the program would keep its mode
            system_.userDataFolder = temp_.Path() + "data/";
            system_.allUsersDataFolder = temp_.Path() + "shared/";
        } else {
            system_.userDataFolder.reset();
            system_.allUsersDataFolder.reset();
        }
        Restart();
        ASSERT_EQ(IsPerUserMode(), c.perUser);
        SetLanguageName("English");
        SetAskForPlayerAtStartup(c.stored);
        TfrmSettings dialog;
        EXPECT_EQ(dialog.cbAskForPlayerAtStartup->isChecked(), c.shown);
        EXPECT_EQ(dialog.cbAskForPlayerAtStartup->isEnabled(), c.enabled);
        EXPECT_TRUE(dialog.cbSaveWindowPosition->isEnabled());
        dialog.WriteKey("AskForPlayerAtStartup");
        EXPECT_EQ(GetAskForPlayerAtStartup(), c.shown);
    }
}

TEST_F(SettingsDialogTest, MousePushingEnablesItsOptionsAlsoWhenClicked) {
    for (const bool pushing : {false, true}) {
        SCOPED_TRACE(pushing ? "pushing on" : "pushing off");
        SetMousePushing(pushing);
        TfrmSettings dialog;
        const auto expectEnabled = [&dialog](bool enabled) {
            EXPECT_EQ(dialog.rbOptimizeMoves->isEnabled(), enabled);
            EXPECT_EQ(dialog.rbOptimizePushes->isEnabled(), enabled);
            EXPECT_EQ(dialog.cbShowPossibleTargets->isEnabled(), enabled);
            // The box itself and its neighbours stay usable.
            EXPECT_TRUE(dialog.cbMousePushingEnabled->isEnabled());
            EXPECT_TRUE(dialog.cbMultiUndo->isEnabled());
            EXPECT_TRUE(dialog.cbRightClickUndo->isEnabled());
        };
        expectEnabled(pushing);
        dialog.cbMousePushingEnabled->click();
        expectEnabled(!pushing);
        dialog.cbMousePushingEnabled->click();
        expectEnabled(pushing);
    }
}

TEST_F(SettingsDialogTest, TheLanguageListSelectsTheConfiguredNameInAnyLetterCase) {
    PutFile(LanguageFile("Zulu.txt"), "[Translation]\r\nLanguageName=Zulu\r\n");
    const struct {
        const char* configured;
        const char* selected;  // "" for none
    } cases[] = {
        {"English", "English"}, {"english", "English"}, {"DEUTSCH", "Deutsch"},
        {"Zulu", "Zulu"},       {"Klingon", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        SetLanguageName(c.configured);
        TfrmSettings dialog;
        EXPECT_EQ(Items(dialog.cbLanguage), (QStringList{"Deutsch", "English", "Zulu"}));
        EXPECT_EQ(dialog.SelectedLanguage(), c.selected);
        EXPECT_EQ(dialog.cbLanguage->currentText(), QString::fromLatin1(c.selected));
        // A name that is no file stays as it was; a selected one is written as listed.
        dialog.WriteKey("LanguageName");
        EXPECT_EQ(GetLanguageName(), *c.selected ? c.selected : c.configured);
        dialog.cbLanguage->setCurrentIndex(2);
        dialog.WriteKey("LanguageName");
        EXPECT_EQ(GetLanguageName(), "Zulu");
    }
}

TEST_F(SettingsDialogTest, AboutTranslationShowsTheSelectedLanguageNotTheCurrentOne) {
    SetLanguageName("English");
    TfrmSettings dialog;
    dialog.cbLanguage->setCurrentIndex(dialog.cbLanguage->findText("Deutsch"));
    QString language, version, notes, title;
    test::WhenModal<TfrmAboutTranslation>([&](TfrmAboutTranslation* about) {
        language = about->edtLanguage->text();
        version = about->edtVersion->text();
        notes = about->memNotes->toPlainText();
        title = about->windowTitle();
        about->btnOK->click();
    });
    dialog.btnLanguageAbout->click();
    EXPECT_EQ(language, ToQString(Translate("Deutsch", "LanguageName", false)));
    EXPECT_EQ(language, "Deutsch");
    EXPECT_EQ(version, ToQString(Translate("Deutsch", "Version", false)));
    EXPECT_FALSE(notes.isEmpty());
    // The dialog itself speaks the language in use.
    EXPECT_EQ(title, "About translation");
}

TEST_F(SettingsDialogTest, TheSolverListNamesEachLoadablePlugInAndItsFile) {
    Install("Limits.so", "Limits.so");
    Install("NoSolve.so", "NoSolve.so");
    Install("SolveEx.so", "SolveEx.so");
    // Sorted before the others: a file that is no library, which must not shift the rest.
    PutFile(Solvers() + "Broken.so", "not a library");
    // A library without GetSolverName: the mathematics library this test uses.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cbrt)), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    ASSERT_NE(std::string(info.dli_fname).find("libm"), std::string::npos) << info.dli_fname;
    fs::copy_file(info.dli_fname, Solvers() + "Plain.so");

    TfrmSettings dialog;
    ASSERT_TRUE(test::ShowAndWait(&dialog));
    dialog.pcSettings->setCurrentWidget(dialog.tsAutomaticSolving);
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(dialog.lbSolvers),
              (QStringList{"Limited solver [Limits.so]", "Nameplate [NoSolve.so]",
                           PathToQString(Solvers() + "Plain.so"),
                           "SolveEx test solver [SolveEx.so]"}));
    EXPECT_EQ(dialog.SolverPaths(),
              (std::vector<std::string>{Solvers() + "Limits.so", Solvers() + "NoSolve.so",
                                        Solvers() + "Plain.so", Solvers() + "SolveEx.so"}));
    EXPECT_FALSE(dialog.btnConfigureSolver->isEnabled());
    EXPECT_FALSE(dialog.btnAboutSolver->isEnabled());

    const auto clickEntry = [&dialog](int row) {
        const QRect place = dialog.lbSolvers->visualItemRect(dialog.lbSolvers->item(row));
        test::Click(dialog.lbSolvers->viewport(), place.center());
    };
    // NoSolve exports neither call: nothing is recorded.
    clickEntry(1);
    EXPECT_TRUE(dialog.btnConfigureSolver->isEnabled());
    EXPECT_TRUE(dialog.btnAboutSolver->isEnabled());
    dialog.btnConfigureSolver->click();
    dialog.btnAboutSolver->click();
    EXPECT_EQ(std::getenv("BW_TEST_SOLVER_CONFIGURED"), nullptr);
    EXPECT_EQ(std::getenv("BW_TEST_SOLVER_ABOUT"), nullptr);

    // Limits records the owner it was given: the settings window.
    clickEntry(0);
    EXPECT_EQ(dialog.SelectedSolver(), Solvers() + "Limits.so");
    const std::string owner = PointerText(static_cast<QWidget*>(&dialog));
    dialog.btnConfigureSolver->click();
    ASSERT_NE(std::getenv("BW_TEST_SOLVER_CONFIGURED"), nullptr);
    EXPECT_EQ(std::getenv("BW_TEST_SOLVER_CONFIGURED"), owner);
    EXPECT_EQ(std::getenv("BW_TEST_SOLVER_ABOUT"), nullptr);
    dialog.btnAboutSolver->click();
    ASSERT_NE(std::getenv("BW_TEST_SOLVER_ABOUT"), nullptr);
    EXPECT_EQ(std::getenv("BW_TEST_SOLVER_ABOUT"), owner);
}

TEST_F(SettingsDialogTest, AnEmptyOrMissingSolversFolderGivesAnEmptyList) {
    {
        TfrmSettings dialog;
        EXPECT_EQ(dialog.lbSolvers->count(), 0);
        EXPECT_FALSE(dialog.btnConfigureSolver->isEnabled());
        dialog.btnConfigureSolver->click();  // disabled: nothing happens
    }
    PutFile(Solvers() + "Broken.so", "not a library");
    TfrmSettings dialog;
    EXPECT_EQ(dialog.lbSolvers->count(), 0);
}

TEST_F(SettingsDialogTest, FileTypesListTheirDescriptionsAndTheDesktopState) {
    SetLanguageName("English");
    {
        TfrmSettings dialog;
        EXPECT_EQ(Items(dialog.clbFileTypes),
                  (QStringList{"SLS level set (*.sls)", "Visual Plovast pack (*.pak)",
                               "RDF level file (*.rdf)", "Level pack (*.lp0)",
                               "Text level file (*.xsb)", "PLV level set (*.plv)",
                               "SXL level file (*.sxl)", "SLC level collection (*.slc)"}));
        EXPECT_EQ(dialog.FileTypeTicks(), All(false));
    }
    SetLanguageName("Deutsch");
    ASSERT_TRUE(RegisterProgramType("/opt/boxwright/boxwright", folders_));
    ASSERT_TRUE(RegisterType(".xsb", folders_));
    ASSERT_TRUE(RegisterType(".slc", folders_));
    TfrmSettings dialog;
    EXPECT_EQ(dialog.clbFileTypes->item(4)->text(), "Text-Leveldatei (*.xsb)");
    std::vector<bool> expected = All(false);
    expected[4] = expected[7] = true;
    EXPECT_EQ(dialog.FileTypeTicks(), expected);
}

TEST_F(SettingsDialogTest, CheckAllAndUncheckAllThenOkRegisterAndUnregisterEveryType) {
    {
        TfrmSettings dialog;
        dialog.btnCheckAllFileTypes->click();
        EXPECT_EQ(dialog.FileTypeTicks(), All(true));
        EXPECT_EQ(Registered(), All(false)) << "nothing happens before OK";
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Registered(), All(true));
    // The desktop entry starts this very program.
    const std::string entry = FileText(DesktopEntryPath(folders_));
    EXPECT_NE(entry.find(PathFromQString(QCoreApplication::applicationFilePath())),
              std::string::npos)
        << entry;
    {
        TfrmSettings dialog;
        EXPECT_EQ(dialog.FileTypeTicks(), All(true));
        dialog.btnUncheckAllFileTypes->click();
        EXPECT_EQ(dialog.FileTypeTicks(), All(false));
        dialog.clbFileTypes->item(5)->setCheckState(Qt::Checked);  // .plv stays ours
        dialog.btnOK->click();
    }
    std::vector<bool> plvOnly = All(false);
    plvOnly[5] = true;
    EXPECT_EQ(Registered(), plvOnly);
    EXPECT_TRUE(fs::exists(DesktopEntryPath(folders_)));
    {
        TfrmSettings dialog;
        EXPECT_EQ(dialog.FileTypeTicks(), plvOnly);
        dialog.btnUncheckAllFileTypes->click();
        dialog.btnOK->click();
    }
    EXPECT_EQ(Registered(), All(false));
    EXPECT_FALSE(fs::exists(DesktopEntryPath(folders_))) << "no type left: the program type goes";
}

TEST_F(SettingsDialogTest, TheDialogSpeaksTheLanguageInUse) {
    SetLanguageName("Deutsch");
    TfrmSettings dialog;
    EXPECT_EQ(dialog.windowTitle(), "Einstellungen");
    EXPECT_EQ(dialog.pcSettings->tabText(0), "Allgemein");
    EXPECT_EQ(dialog.btnLanguageAbout->text(), QString::fromUtf8("Über die Übersetzung..."));
    const QList<QRadioButton*> items = dialog.rgSaveSolution->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(items[n]->text(),
                  ToQString(Translate("Deutsch", "frmSettings_rgSaveSolution_Items" +
                                                     std::to_string(n), false)));
    // Only the first slider row is translated; the others show its texts.
    EXPECT_EQ(dialog.lblSlow1->text(), "Langsam");
    for (QLabel* label : {dialog.lblSlow2, dialog.lblSlow3}) EXPECT_EQ(label->text(), "Langsam");
    for (QLabel* label : {dialog.lblFast1, dialog.lblFast2, dialog.lblFast3})
        EXPECT_EQ(label->text(), "Schnell");
    for (QLabel* label : {dialog.lblInstant1, dialog.lblInstant2, dialog.lblInstant3})
        EXPECT_EQ(label->text(), "Sofort");
}

TEST_F(SettingsDialogTest, EveryTranslatedTextHasItsKeyInBothLanguages) {
    TfrmSettings dialog;
    std::string english, german;
    ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/English.txt", english));
    ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/Deutsch.txt", german));
    std::set<std::string> keys = {"frmSettings_Caption"};
    for (int n = 0; n < 4; ++n) keys.insert("frmSettings_rgSaveSolution_Items" + std::to_string(n));
    for (const QObject* x : dialog.findChildren<QObject*>()) {
        const int tag = Tag(x);
        const std::string key = "frmSettings_" + x->objectName().toStdString();
        if (tag == TagCaption || tag == TagCaptionAndHint) keys.insert(key + "_Caption");
        if (tag == TagHint || tag == TagCaptionAndHint) keys.insert(key + "_Hint");
    }
    EXPECT_GT(keys.size(), 40u);
    for (const AssociatedFileType& type : AssociatedFileTypes()) keys.insert(type.descriptionKey);
    for (const std::string& key : keys) {
        const std::optional<std::string> en = FindIniValue(english, "Translation", key);
        const std::optional<std::string> de = FindIniValue(german, "Translation", key);
        EXPECT_TRUE(en && !en->empty()) << key << " missing in English";
        EXPECT_TRUE(de && !de->empty()) << key << " missing in Deutsch";
    }
}

TEST_F(SettingsDialogTest, HelpButtonAndF1OpenTheSettingsPage) {
    const std::string page = PutHelpPage("English", "dialogsettings.html");
    TfrmSettings dialog;
    ASSERT_NE(dialog.btnHelp, nullptr);
    dialog.btnHelp->click();
    test::PressKey(dialog.cbSoundEnabled, Qt::Key_F1);
    EXPECT_EQ(opened_, (std::vector<QUrl>{FileUrl(page), FileUrl(page)}));
    // The shipped pages exist in both languages.
    for (const char* docDir : {"English", "Deutsch"})
        EXPECT_TRUE(fs::exists(std::string(BW_SOURCE_DIR) + "/data/doc/" + docDir +
                               "/dialogsettings.html"))
            << docDir;
}

}  // namespace
}  // namespace bw
