// Level files reaching the main window: the open dialog with its file types, the save
// dialog, the set at start-up, and files dropped on the window.
#include "MainWindowTestSupport.h"

#include "dialogs/OpenLevelSetDialog.h"
#include "config/Config.h"
#include "level/LevelPack.h"
#include "level/LevelSetFormats.h"
#include "level/TextLevelSet.h"
#include "positions/PositionData.h"
#include "positions/PositionStore.h"

#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

namespace bw::mainwindowtest {
namespace {

const char* const OneLevel = "#####\n#@$.#\n#####\nTitle: One\n";
const char* const TwoLevels =
    "######\n#@$ .#\n######\nTitle: A\n\n#######\n#@ $ .#\n#######\nTitle: B\n";

class MainWindowFilesTest : public MainWindowFixture {
protected:
    // Answers the open (or save) dialog with the files and the filter of that 1-based
    // index; other dialogs with yes.
    static DialogAnswerer::Handler ChooseFiles(std::vector<std::string> paths, int filter) {
        return [paths, filter](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (files == nullptr) return SayYes(dialog);
            files->selectNameFilter(files->nameFilters().at(filter - 1));
            QStringList names;
            for (const std::string& p : paths) names << ('"' + ToQString(p) + '"');
            files->selectFile(paths.size() == 1 ? ToQString(paths[0]) : names.join(' '));
            static_cast<QDialog*>(files)->accept();  // takes the selection
        };
    }
    void Drop(const std::vector<std::string>& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& p : paths) urls << QUrl::fromLocalFile(ToQString(p));
        mime.setUrls(urls);
        const QPointF at(Window().width() / 2.0, Window().height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &drop);
    }
};

TEST_F(MainWindowFilesTest, TheOpenDialogOffersFourteenTypesEachWithItsFormat) {
    Configure();
    const QStringList filters = OpenLevelSetNameFilters();
    ASSERT_EQ(filters.size(), 14);
    const LevelSetFormat formats[] = {FormatSLS, FormatVS1, FormatVS2, FormatRDF, FormatLP0,
                                      FormatTXT, FormatMCI, FormatXML, FormatSXP, FormatBLU,
                                      FormatHTM, FormatICO, FormatSLC, FormatALL};
    for (int i = 1; i <= 14; ++i) {
        EXPECT_EQ(NameFilterIndex(filters, filters[i - 1]), i);
        EXPECT_EQ(OpenFilterFormat(i), formats[i - 1]) << i;
        EXPECT_TRUE(filters[i - 1].startsWith(Tr("English", FormatTypeKey(formats[i - 1]))))
            << filters[i - 1].toStdString();
    }
    EXPECT_EQ(filters[5], "Text level files (*.txt *.xsb screen.* *.skm *.scb)");
    EXPECT_EQ(filters[13], "All files (*)") << "names without a dot are listed too";
    std::unique_ptr<QFileDialog> dialog(CreateOpenLevelSetDialog(nullptr));
    EXPECT_EQ(dialog->selectedNameFilter(), filters[13]);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->directory().absolutePath() + '/', ToQString(GetLevelsFolder()));

    // One file is read with the format of the filter, whatever its extension.
    const std::string dat = WriteLevels("plain.dat", OneLevel);
    std::unique_ptr<LevelSet> set;
    EXPECT_EQ(LoadChosenLevelSet({{dat}, 6}, set), LoadOk);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetCount(), 1);
    set.reset();
    EXPECT_EQ(LoadChosenLevelSet({{dat}, 14}, set), LoadNotValid) << "detection: not a .dat set";
    EXPECT_FALSE(set);

    const QStringList save = SaveLevelSetNameFilters();
    ASSERT_EQ(save.size(), 4);
    EXPECT_EQ(save[2], "PLV level sets (text layout) (*.plv)");
}

TEST_F(MainWindowFilesTest, OpeningFromTheDialogKeepsTheSetOrSaysWhyNot) {
    Configure();
    Start();
    const std::string one = WriteLevels("one.txt", OneLevel);
    const std::string two = WriteLevels("two.txt", TwoLevels);
    {
        DialogAnswerer answerer(ChooseFiles({two, one}, 14));
        Run(Window().Action("actLevelSetOpen"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    ASSERT_EQ(GetGame().GetLevelCount(), 3) << "both files as one set, sorted by name";
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(0)->GetName(), "One");
    EXPECT_EQ(GetActiveLevelSet().size(), 2u);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);

    // A file that is not of the chosen type: the message, and the set stays.
    const std::string text = WriteLevels("notes.xml", OneLevel);
    {
        DialogAnswerer answerer(ChooseFiles({text}, 8));
        Run(Window().Action("actLevelSetOpen"));
        EXPECT_EQ(answerer.Seen(), (std::vector<std::string>{"QFileDialog", "QMessageBox"}));
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sNotValidError"));
    }
    EXPECT_EQ(GetGame().GetLevelCount(), 3);
    EXPECT_EQ(GetActiveLevelSet().size(), 2u);

    // The same file with the text type is read.
    {
        DialogAnswerer answerer(ChooseFiles({text}, 6));
        Run(Window().Action("actLevelSetOpen"));
    }
    EXPECT_EQ(GetGame().GetLevelCount(), 1);
    EXPECT_EQ(GetActiveLevelSet(), std::vector<std::string>{text});
    EXPECT_EQ(Window().lvLevels->model()->rowCount(), 1);
}

TEST_F(MainWindowFilesTest, SaveAsWritesTheChosenFormat) {
    Configure();
    const std::string one = WriteLevels("one.txt", OneLevel);
    Start({one});
    const std::string target = system_.programFolder + "levels/copy.slc";
    {
        DialogAnswerer answerer(ChooseFiles({target}, 4));
        Run(Window().Action("actLevelSetSaveAs"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_NE(FileText(target).find("<LevelCollection"), std::string::npos) << FileText(target);
    EXPECT_EQ(GetActiveLevelSet(), std::vector<std::string>{one}) << "saving keeps the set";
}

TEST_F(MainWindowFilesTest, TheActiveSetAndLevelComeBackAtTheNextStart) {
    Configure();
    const std::string two = WriteLevels("two.txt", TwoLevels);
    Start({two});
    Window().GoToLevel(1);
    Stop();
    EXPECT_EQ(GetActiveLevel(), 1);
    Start();
    ASSERT_EQ(GetGame().GetLevelCount(), 2);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);

    // A start with a path that is no level set leaves the key and shows no level.
    Stop();
    const std::string junk = WriteLevels("junk.bin", "no levels here");
    Start({junk});
    EXPECT_EQ(GetGame().GetLevelCount(), -1);
    EXPECT_EQ(GetActiveLevelSet(), std::vector<std::string>{two});
}

TEST_F(MainWindowFilesTest, DroppedFilesOpenAsOneSet) {
    Configure();
    Start();
    const std::string one = WriteLevels("one.txt", OneLevel);
    const std::string two = WriteLevels("two.txt", TwoLevels);
    Drop({two, one});
    ASSERT_EQ(GetGame().GetLevelCount(), 3);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
    EXPECT_EQ(GetActiveLevelSet(), (std::vector<std::string>{two, one}));
    EXPECT_EQ(Window().lvLevels->model()->rowCount(), 3);

    // A file without levels leaves the set that was open.
    Drop({WriteLevels("junk.bin", "nothing")});
    EXPECT_EQ(GetGame().GetLevelCount(), 3);
    EXPECT_EQ(GetActiveLevelSet().size(), 2u);
}

TEST_F(MainWindowFilesTest, AFileWithMoreLevelsThanASetHoldsIsCutAndSaysSo) {
    Configure();
    std::string text;
    for (int n = 0; n < 65536 + 10; ++n) text += "#####\n#@$.#\n#####\n\n";
    const std::string many = WriteLevels("many.txt", text);
    Start();
    DialogAnswerer answerer(SayYes);
    Drop({many});
    ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 1; }));
    EXPECT_EQ(GetGame().GetLevelCount(), 65535);
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_EQ(answerer.Messages()[0],
              Tr("English", "frmMain_sLevelSetTruncated").replace("%d", "65535"));
    // A set that fits says nothing.
    Drop({WriteLevels("one.txt", OneLevel)});
    EXPECT_EQ(GetGame().GetLevelCount(), 1);
    EXPECT_EQ(answerer.Count(), 1);
}

TEST_F(MainWindowFilesTest, ImportingAPositionFileAddsItsRecordsToTheGeneralFile) {
    Configure();
    const std::string levels = WriteLevels("one.txt", OneLevel);
    Start({levels});
    ASSERT_EQ(GetGame().GetLevelCount(), 1);
    Key(Qt::Key_Right);
    ASSERT_TRUE(Playing().IsSolved());
    const PositionData solution = MakePositionData(Playing(), "from a friend");
    const std::string friendFile = system_.programFolder + "levels/friend.sav";
    ASSERT_EQ(AppendPosition(friendFile, solution), StoreResult::Done);
    ASSERT_TRUE(ReadPositions(GetGeneralPositionFilePath()).empty());
    {
        DialogAnswerer answerer(ChooseFiles({friendFile}, 1));
        Run(Window().Action("actPositionImport"));
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 2; }));
        // The summary says what came in.
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_EQ(answerer.Messages()[0],
                  Tr("English", "frmMain_sImportSummary").arg(1).arg(1));
    }
    const std::vector<PositionData> general = ReadPositions(GetGeneralPositionFilePath());
    ASSERT_EQ(general.size(), 1u);
    EXPECT_TRUE(SamePosition(general[0], solution));
}

// Thirty-five rooms as a level pack, and the same with one bit flipped in the magic of
// record 5: it opens, with every level from there on empty.
std::pair<std::string, std::string> RoomPacks() {
    std::string text;
    for (int i = 0; i < 35; ++i) text += "#####\n#@$.#\n#####\nTitle: Room " + std::to_string(i) + "\n\n";
    LevelSet rooms;
    EXPECT_EQ(ParseTextLevelSet(rooms, text, "rooms.txt"), LoadOk);
    EXPECT_EQ(rooms.GetCount(), 35);
    const std::string intact = LevelPackBytes(rooms);
    std::string damaged = intact;
    const std::string magic("Plov level file\x1A", 16);
    std::size_t at = damaged.find(magic);
    for (int i = 0; i < 5 && at != std::string::npos; ++i) at = damaged.find(magic, at + 1);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) damaged[at + 4] = char(damaged[at + 4] ^ 0x01);
    return {intact, damaged};
}

TEST_F(MainWindowFilesTest, ADamagedLevelPackOpensAndSaysHowManyLevelsAreLost) {
    Configure();
    const auto [intactBytes, damagedBytes] = RoomPacks();
    const std::string damaged = WriteLevels("damaged.lp0", damagedBytes);
    const std::string intact = WriteLevels("intact.lp0", intactBytes);
    Start();
    const QString told = Tr("English", "frmMain_sLevelPackDamaged").arg("damaged.lp0", "30");
    // The pack type and detection.
    for (int filter : {5, 14}) {
        SCOPED_TRACE(filter);
        DialogAnswerer answerer(ChooseFiles({damaged}, filter));
        Run(Window().Action("actLevelSetOpen"));
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 2; }));
        EXPECT_EQ(answerer.Messages(), std::vector<QString>{told});
        ASSERT_EQ(GetGame().GetLevelCount(), 35) << "read as the format says";
        EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(4)->GetName(), "Room 4");
        EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(5)->GetWidth(), 0);
    }
    // Dropped with another file.
    {
        DialogAnswerer answerer(SayYes);
        Drop({damaged, WriteLevels("one.txt", OneLevel)});
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 1; }));
        EXPECT_EQ(answerer.Messages(), std::vector<QString>{told});
        EXPECT_EQ(GetGame().GetLevelCount(), 36);
    }
    // A pack that is whole says nothing.
    {
        DialogAnswerer answerer(ChooseFiles({intact}, 5));
        Run(Window().Action("actLevelSetOpen"));
        Drop({intact});
        EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"QFileDialog"});
        EXPECT_EQ(GetGame().GetLevelCount(), 35);
    }
}

TEST_F(MainWindowFilesTest, SavingAPackThatCutsStringsSaysSo) {
    Configure();
    Start();
    const std::string two = WriteLevels("two.txt", TwoLevels);
    struct Case {
        const char* what;
        std::string file;
        int filter;                     // of the save dialog
        std::vector<QString> messages;  // after the question whether to save first
    };
    const Case cases[] = {
        {"as a pack", "saved.lp0", 2, {Tr("English", "frmMain_sLevelPackStringsCut").arg(2)}},
        {"as text", "saved.txt", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drop({two});
        ASSERT_EQ(GetGame().GetLevelCount(), 2);
        LevelSet* set = GetGame().GetLevelSet();
        set->SetDescription(std::string(12000, 'd'));
        set->GetLevel(1)->SetComment(std::string(10000, 'c'));
        GetGame().SetSetChanged(true);
        const std::string target = system_.programFolder + "levels/" + c.file;
        DialogAnswerer answerer(ChooseFiles({target}, c.filter));
        Run(Window().Action("actLevelSetClose"));  // asks to save first
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 2 + int(c.messages.size()); }));
        EXPECT_TRUE(std::filesystem::exists(target));
        std::vector<QString> expected = {Tr("English", "frmMain_sSaveChangedLevelSet")};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(answerer.Messages(), expected);
        EXPECT_EQ(GetGame().GetLevelSet(), nullptr) << "closed after the save";
    }
}

}  // namespace
}  // namespace bw::mainwindowtest
