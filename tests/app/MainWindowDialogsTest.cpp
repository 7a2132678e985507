// Commands of the main window that open the properties, about and macro dialogs, copy a
// level, or report a failed save.
#include "MainWindowTestSupport.h"

#include "app/LevelList.h"
#include "dialogs/Help.h"
#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmAboutLevel.h"
#include "dialogs/TfrmAboutLevelSet.h"
#include "dialogs/TfrmMacroRecordNew.h"
#include "dialogs/TfrmMacrosList.h"
#include "level/LevelSet.h"

#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace bw::mainwindowtest {
namespace {

// Two corridors: in the first the second step right pushes, in the second it does not.
const char* const Corridors =
    "Author: Ann\n\n#######\n#@ $ .#\n#######\nTitle: Push\n\n"
    "#######\n#@  $.#\n#######\nTitle: Walk\n";

class MainWindowDialogsTest : public MainWindowFixture {
protected:
    void StartOnCorridors() {
        Configure();
        SetPlaybackSpeedPlay(5);
        Start({WriteLevels("corridors.txt", Corridors)});
        ASSERT_EQ(GetGame().GetCurrentLevel(), 0);
    }
    // Answers the first modal dialog of type D with the handler.
    template <class D>
    static DialogAnswerer::Handler When(std::function<void(D*)> handler) {
        return [handler](QWidget* dialog) {
            if (auto* d = qobject_cast<D*>(dialog)) handler(d);
            else SayYes(dialog);
        };
    }
    int MoverX() {
        std::uint8_t x = 0, y = 0;
        GetGame().GetActiveLevel()->FindMover(x, y);
        return x;
    }
};

TEST_F(MainWindowDialogsTest, AMacroRecordedOnOneLevelPlaysOnAnother) {
    StartOnCorridors();
    {
        DialogAnswerer answerer(When<TfrmMacroRecordNew>([](TfrmMacroRecordNew* d) {
            EXPECT_EQ(d->edtMacroName->text(), "Macro1");
            d->edtMacroName->setText("Two right");
            d->btnOK->click();
        }));
        Run(Window().Action("actPositionMacroRecord"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    Window().UpdateActions();
    EXPECT_FALSE(Window().Action("actPositionMacroRecord")->isVisible());
    EXPECT_TRUE(Window().Action("actPositionMacroStop")->isVisible());
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    ASSERT_EQ(Playing().GetPushCount(), 1);
    Run(Window().Action("actPositionMacroStop"));
    Window().UpdateActions();
    EXPECT_TRUE(Window().Action("actPositionMacroRecord")->isVisible());
    EXPECT_EQ(GetGame().MacroNames(), std::vector<std::string>{"Two right"});

    Window().GoToLevel(1);
    ASSERT_EQ(MoverX(), 1);
    {
        DialogAnswerer answerer(When<TfrmMacrosList>([](TfrmMacrosList* d) {
            ASSERT_EQ(d->lbMacros->count(), 1);
            d->lbMacros->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            d->btnExecute->click();
        }));
        Run(Window().Action("actPositionMacroPlay"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    // The steps are the same directions; here they only walk.
    EXPECT_EQ(Playing().GetMoveCount(), 2);
    EXPECT_EQ(Playing().GetPushCount(), 0);
    EXPECT_EQ(MoverX(), 3);
    EXPECT_EQ(Playing().GetRedoCount(), 0);
}

TEST_F(MainWindowDialogsTest, LevelSetPropertiesWriteWhatChangedAndRefreshTheWindow) {
    StartOnCorridors();
    DialogAnswerer answerer(When<TfrmAboutLevelSet>([](TfrmAboutLevelSet* d) {
        EXPECT_EQ(d->edtLevelCount->text(), "2");
        EXPECT_EQ(d->edtPercentageSolved->text(), "0 % (0)");
        d->edtName->setText("Corridors");
        d->edtAuthor->setText("Bea");
        d->btnAuthorForAll->click();
        d->btnOK->click();
    }));
    Run(Window().Action("actLevelSetAbout"));
    EXPECT_EQ(answerer.Count(), 1);
    const LevelSet& set = *GetGame().GetLevelSet();
    EXPECT_EQ(set.GetTitle(), "Corridors");
    EXPECT_EQ(set.GetAuthor(), "Bea");
    EXPECT_EQ(set.GetLevel(1)->GetAuthor(), "Bea");
    EXPECT_TRUE(Window().windowTitle().endsWith("Corridors")) << Window().windowTitle().toStdString();
    const QModelIndex author =
        Window().lvLevels->Model()->index(1, LevelColumnAuthor);
    EXPECT_EQ(author.data().toString(), "Bea");
}

TEST_F(MainWindowDialogsTest, LevelPropertiesFromTheMenuAndFromTheList) {
    StartOnCorridors();
    {
        DialogAnswerer answerer(When<TfrmAboutLevel>([](TfrmAboutLevel* d) {
            EXPECT_EQ(d->edtName->text(), "Push");
            EXPECT_EQ(d->edtSize->text(), "7x3");
            d->edtName->setText("First push");
            d->btnOK->click();
        }));
        Run(Window().Action("actLevelAbout"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(0)->GetName(), "First push");
    EXPECT_EQ(Window().lvLevels->Model()->index(0, LevelColumnTitle).data().toString(),
              "First push");
    // From the list: the row the list offers, not the current level; Cancel keeps it.
    Window().lvLevels->SelectRow(1);
    {
        DialogAnswerer answerer(When<TfrmAboutLevel>([](TfrmAboutLevel* d) {
            EXPECT_EQ(d->edtName->text(), "Walk");
            d->edtName->setText("ignored");
            d->btnCancel->click();
        }));
        auto* about = Window().lvLevels->findChild<QAction*>("miLevelsListAbout");
        ASSERT_NE(about, nullptr);
        about->trigger();
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(1)->GetName(), "Walk");
}

TEST_F(MainWindowDialogsTest, TheAboutBoxNamesTheAuthorsAndLeadsToTheSetProperties) {
    StartOnCorridors();
    std::vector<std::string> seen;
    DialogAnswerer answerer([&seen](QWidget* dialog) {
        seen.push_back(dialog->metaObject()->className());
        if (auto* about = qobject_cast<TfrmAbout*>(dialog)) {
            if (seen.size() > 1) {  // back from the set properties
                about->btnOK->click();
                return;
            }
            EXPECT_EQ(about->lblSkinAuthor->text(), "The Boxwright developers");
            EXPECT_EQ(about->lblLevelSetAuthor->text(), "Ann");
            EXPECT_TRUE(about->btnLevelSetMore->isEnabled());
            // The set properties open over the box, once the answer has returned.
            QTimer::singleShot(0, about->btnLevelSetMore, &QPushButton::click);
        } else if (auto* set = qobject_cast<TfrmAboutLevelSet*>(dialog)) {
            set->btnCancel->click();
        } else {
            SayYes(dialog);
        }
    });
    Run(Window().Action("actHelpAbout"));
    EXPECT_EQ(seen, (std::vector<std::string>{"bw::TfrmAbout", "bw::TfrmAboutLevelSet",
                                              "bw::TfrmAbout"}));
}

TEST_F(MainWindowDialogsTest, CopyLevelPutsTextWithCrLfAndAPictureOnTheClipboard) {
    StartOnCorridors();
    Key(Qt::Key_Right);  // the copy is of the level, not of the position
    Run(Window().Action("actLevelCopy"));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith("#######\r\n#@ $ .#\r\n#######\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Title: Push\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n"))) << text.toStdString();
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(picture.size(), QSize(7, 3));
    const std::pair<QPoint, QRgb> pixels[] = {
        {{0, 0}, qRgb(128, 128, 128)},  // wall
        {{1, 1}, qRgb(255, 255, 0)},    // mover
        {{2, 1}, qRgb(160, 160, 164)},  // ground
        {{3, 1}, qRgb(0, 0, 255)},      // object
        {{5, 1}, qRgb(255, 255, 255)},  // store
    };
    for (const auto& [at, colour] : pixels)
        EXPECT_EQ(picture.pixel(at) & 0xFFFFFF, colour & 0xFFFFFF) << at.x() << "," << at.y();
}

TEST_F(MainWindowDialogsTest, ASaveAsThatCannotBeWrittenSaysSo) {
    StartOnCorridors();
    const std::string target = system_.programFolder + "no-such-folder/out.txt";
    DialogAnswerer answerer([target](QWidget* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(ToQString(target));
            static_cast<QDialog*>(files)->accept();
            return;
        }
        SayYes(dialog);
    });
    Run(Window().Action("actLevelSetSaveAs"));
    ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 2; }));
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sLevelSetSaveFailed"));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(MainWindowDialogsTest, HelpAndViewSourceHandFilesToTheDesktop) {
    StartOnCorridors();
    // The help pages of the program folder: the test's copy has the English ones only.
    std::filesystem::create_directories(system_.programFolder + "doc");
    std::filesystem::copy(std::filesystem::path(BW_SOURCE_DIR) / "data/doc/English",
                          system_.programFolder + "doc/English");
    std::vector<QUrl> opened;
    const UrlOpener desktop = SetUrlOpener([&opened](const QUrl& url) { opened.push_back(url); });
    Run(Window().Action("actHelpHelp"));
    Run(Window().Action("actViewSkinViewSource"));
    SetLanguageName("Deutsch");  // no German pages here: the English one is opened
    Key(Qt::Key_F1);
    SetUrlOpener(desktop);
    const QString help = ToQString(system_.programFolder + "doc/English/index.html");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(help));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(ToQString(GetGame().GetSkin().GetPath())));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith("skins/Circle/Circle.ini"));
    EXPECT_EQ(opened[2], QUrl::fromLocalFile(help));
}

}  // namespace
}  // namespace bw::mainwindowtest
