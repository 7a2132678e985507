// The position-name dialog and the open-position dialog, driven as the player drives
// them, against position files in a temporary users folder.
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmOpenPosition.h"

#include "PositionWindowTestSupport.h"
#include "config/Translation.h"
#include "positions/PositionStore.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::FileText;
using test::Lines;
using test::PutFile;
using test::Record;
using test::WhenModal;
using test::Click;
using test::DoubleClick;
using test::PressKey;
using test::ShowAndWait;
using test::TypeText;

constexpr std::uint32_t Crc = 0x0A1B2C3D;
constexpr std::uint32_t OtherCrc = 0x11111111;

// ---- The position-name dialog -----------------------------------------------------------

class PositionWindowNameDialog : public test::PositionWindowFixture {};

TEST_F(PositionWindowNameDialog, OkGivesTheTypedNameCancelGivesNone) {
    WhenModal<TfrmEnterPositionName>([](TfrmEnterPositionName* dialog) {
        EXPECT_EQ(dialog->edtName->text(), "old name");
        dialog->edtName->clear();
        TypeText(dialog->edtName, QString::fromUtf8("Jürgen's try"));
        Click(dialog->btnOK);
    });
    // The name reaches the model as bytes: Windows-1252 where every character fits.
    EXPECT_EQ(TfrmEnterPositionName::AskPositionName(nullptr, "old name"),
              std::optional<std::string>("J\xFCrgen's try"));

    WhenModal<TfrmEnterPositionName>([](TfrmEnterPositionName* dialog) {
        TypeText(dialog->edtName, "not wanted");
        Click(dialog->btnCancel);
    });
    EXPECT_EQ(TfrmEnterPositionName::AskPositionName(nullptr), std::nullopt);

    // An empty name is a name; Return presses the default button.
    WhenModal<TfrmEnterPositionName>([](TfrmEnterPositionName* dialog) {
        PressKey(dialog->edtName, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(TfrmEnterPositionName::AskPositionName(nullptr), std::optional<std::string>(""));
}

TEST_F(PositionWindowNameDialog, TextsComeFromTheLanguageFile) {
    {
        TfrmEnterPositionName dialog;
        EXPECT_EQ(dialog.objectName(), "frmEnterPositionName");
        EXPECT_EQ(dialog.windowTitle(), "Enter position name");
        EXPECT_EQ(dialog.lblEmptyName->text(), "The name may be left empty.");
        EXPECT_EQ(dialog.lblPlayerName->text(),
                  "Your player name is stored with the position automatically.");
        EXPECT_EQ(dialog.btnOK->text(), "OK");
        EXPECT_EQ(dialog.btnCancel->text(), "Cancel");
    }
    SetLanguageName("Deutsch");
    TfrmEnterPositionName dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Namen für den Spielstand eingeben"));
    EXPECT_EQ(dialog.lblEmptyName->text(), "Der Name darf leer bleiben.");
    EXPECT_EQ(dialog.btnCancel->text(), "Abbrechen");
}

// ---- The open-position dialog -------------------------------------------------------------

// The personal list of alice and the general list, as the tests below expect them.
const PositionData r1 = Record(Crc, "try", "rrU", false);                // 3 moves, 1 push
const PositionData s1 = Record(Crc, "", "rrUUl", true);                  // best by moves
const PositionData elsewhere = Record(OtherCrc, "elsewhere", "R", true); // another level
const PositionData s2 = Record(Crc, "few pushes", "rrUdddd", true);      // best by pushes
const PositionData s3 = Record(Crc, "slow", "RRRllllll", true);          // a plain solution
const PositionData r5 = Record(Crc, "caps", "RRUUL", false);             // moves of s1 in capitals
const PositionData atStart = Record(Crc, "at start", "", false);
const PositionData g1 = Record(Crc, "shared", "rrUd", true);             // best by both
const PositionData g2 = Record(Crc, "", "rrUdl", false);

class PositionWindowOpenPosition : public test::PositionWindowFixture {
protected:
    void SetUp() override {
        PositionWindowFixture::SetUp();
        personal_ = GetPositionFilePath("alice");
        general_ = GetGeneralPositionFilePath();
    }

    void WriteLists() {
        PutFile(personal_, Lines({r1, s1, elsewhere, s2, s3, r5, atStart}));
        PutFile(general_, Lines({g1, g2}));
    }

    // Every node below the roots, depth first.
    static std::vector<QTreeWidgetItem*> Nodes(const QTreeWidget& tree) {
        std::vector<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
            nodes.push_back(*it);
        return nodes;
    }

    // The node of the record in the list (personal or general), the first one in tree order.
    static QTreeWidgetItem* NodeOf(const TfrmOpenPosition& dialog, const PositionData& record,
                                   bool personal = true) {
        for (QTreeWidgetItem* node : Nodes(*dialog.tvPositions)) {
            const PositionData* shown = dialog.RecordOfNode(node);
            if (shown && SamePosition(*shown, record) && dialog.IsPersonalNode(node) == personal)
                return node;
        }
        return nullptr;
    }

    // Caption and icon index of every node, indented by depth.
    static std::string Dump(const TfrmOpenPosition& dialog) {
        std::string text;
        std::function<void(QTreeWidgetItem*, int)> dump = [&](QTreeWidgetItem* node, int depth) {
            text += std::string(std::size_t(depth) * 2, ' ') + node->text(0).toStdString() + " [" +
                    std::to_string(TfrmOpenPosition::IconIndexOfNode(node)) + "]\n";
            for (int i = 0; i < node->childCount(); ++i) dump(node->child(i), depth + 1);
        };
        for (int i = 0; i < dialog.tvPositions->topLevelItemCount(); ++i)
            dump(dialog.tvPositions->topLevelItem(i), 0);
        return text;
    }

    // Answers the next message box and keeps its caption and text.
    void ExpectMessageBox() {
        messageCaption_.reset();
        messageText_.reset();
        WhenModal<QMessageBox>([this](QMessageBox* box) {
            messageCaption_ = box->windowTitle();
            messageText_ = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    }

    // Answers the next delete question (and keeps its text); after yes, then will run.
    void AnswerDelete(bool yes, std::function<void()> then = {}) {
        questionText_.reset();
        WhenModal<QMessageBox>([this, yes, then](QMessageBox* box) {
            questionText_ = box->text();
            EXPECT_EQ(box->windowTitle(), "Boxwright");
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            if (then) then();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
    }

    std::optional<QString> questionText_;
    std::string personal_;
    std::string general_;
    std::optional<QString> messageCaption_;
    std::optional<QString> messageText_;
};

TEST_F(PositionWindowOpenPosition, ShowsBothListsAsPrefixTreesWithCaptionsAndIcons) {
    WriteLists();
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    EXPECT_EQ(dialog.objectName(), "frmOpenPosition");
    EXPECT_EQ(dialog.windowTitle(), "Open savegame or solution");
    EXPECT_EQ(Dump(dialog),
              "Personal positions: Tiny [0]\n"
              "  try - 3 moves, 1 push [2]\n"
              "    5 moves, 2 pushes [4]\n"
              "    few pushes - 7 moves, 1 push [5]\n"
              "    caps - 5 moves, 5 pushes [2]\n"
              "  slow - 9 moves, 3 pushes [3]\n"
              "  at start - 0 moves, 0 pushes [2]\n"
              "General positions: Tiny [1]\n"
              "  shared - 4 moves, 1 push [6]\n"
              "    5 moves, 1 push [2]\n");

    // Seven different pictures, and each node shows the one its index names.
    ASSERT_EQ(dialog.ilPositionKind.size(), 7u);
    std::set<qint64> keys;
    for (const QIcon& icon : dialog.ilPositionKind) {
        EXPECT_FALSE(icon.isNull());
        keys.insert(icon.cacheKey());
    }
    EXPECT_EQ(keys.size(), 7u);
    for (QTreeWidgetItem* node : Nodes(*dialog.tvPositions)) {
        EXPECT_EQ(node->icon(0).cacheKey(),
                  dialog.ilPositionKind[std::size_t(TfrmOpenPosition::IconIndexOfNode(node))].cacheKey())
            << node->text(0).toStdString();
        EXPECT_TRUE(node->isExpanded() || node->childCount() == 0);
    }
    EXPECT_EQ(dialog.RecordOfNode(dialog.PersonalRoot()), nullptr);
    EXPECT_EQ(dialog.RecordOfNode(dialog.GeneralRoot()), nullptr);
}

TEST_F(PositionWindowOpenPosition, WithoutPlayerBothRootsListTheGeneralFile) {
    WriteLists();
    TfrmOpenPosition anonymous(Crc, "Tiny", "");
    EXPECT_EQ(Dump(anonymous),
              "Personal positions: Tiny [0]\n"
              "  shared - 4 moves, 1 push [6]\n"
              "    5 moves, 1 push [2]\n"
              "General positions: Tiny [1]\n"
              "  shared - 4 moves, 1 push [6]\n"
              "    5 moves, 1 push [2]\n");

    // A level without records (or a changed board) shows the two roots alone.
    TfrmOpenPosition empty(0xDEADBEEF, "Other", "alice");
    EXPECT_EQ(Dump(empty), "Personal positions: Other [0]\nGeneral positions: Other [1]\n");
}

TEST_F(PositionWindowOpenPosition, GermanDialogIsGermanThroughout) {
    WriteLists();
    SetLanguageName("Deutsch");
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Spielstand oder Lösung öffnen"));
    EXPECT_EQ(dialog.cbStartAtBeginning->text(), "Am &Anfang beginnen");
    EXPECT_EQ(dialog.btnOpen->text(), QString::fromUtf8("Öffnen"));
    EXPECT_EQ(dialog.btnHelp->text(), "Hilfe");
    EXPECT_EQ(dialog.miDelete->text(), QString::fromUtf8("&Löschen"));
    EXPECT_EQ(dialog.miSendKeystrokes->text(), QString::fromUtf8("Tastendrücke an &Fenster senden..."));
    EXPECT_EQ(dialog.PersonalRoot()->text(0), QString::fromUtf8("Eigene Spielstände: Tiny"));
    EXPECT_EQ(NodeOf(dialog, r1)->text(0), QString::fromUtf8("try - 3 Züge, 1 Schub"));
}

TEST_F(PositionWindowOpenPosition, SelectionSetsStartAtBeginningAndOpenAcceptsOnlyARecord) {
    WriteLists();
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    ASSERT_TRUE(ShowAndWait(&dialog));

    dialog.tvPositions->setCurrentItem(NodeOf(dialog, s1));
    EXPECT_TRUE(dialog.cbStartAtBeginning->isChecked());
    EXPECT_EQ(dialog.MoveStringToPlay(), "*rrUUl");
    dialog.tvPositions->setCurrentItem(NodeOf(dialog, r1));
    EXPECT_FALSE(dialog.cbStartAtBeginning->isChecked());
    EXPECT_EQ(dialog.MoveStringToPlay(), "rrU");
    // The player may change the box after selecting.
    dialog.tvPositions->setCurrentItem(NodeOf(dialog, s2));
    Click(dialog.cbStartAtBeginning);
    EXPECT_EQ(dialog.MoveStringToPlay(), "rrUdddd");

    // A root holds no record: Open does nothing.
    dialog.tvPositions->setCurrentItem(dialog.GeneralRoot());
    EXPECT_EQ(dialog.SelectedRecord(), nullptr);
    EXPECT_EQ(dialog.MoveStringToPlay(), "");
    Click(dialog.btnOpen);
    EXPECT_TRUE(dialog.isVisible());

    dialog.tvPositions->setCurrentItem(NodeOf(dialog, g1, false));
    Click(dialog.btnOpen);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(dialog.SelectedRecord(), nullptr);
    EXPECT_TRUE(SamePosition(*dialog.SelectedRecord(), g1));
    EXPECT_EQ(dialog.MoveStringToPlay(), "*rrUd");
}

TEST_F(PositionWindowOpenPosition, DoubleClickOnARecordChoosesIt) {
    WriteLists();
    WhenModal<TfrmOpenPosition>([](TfrmOpenPosition* dialog) {
        QTreeWidgetItem* node = NodeOf(*dialog, s3);
        DoubleClick(dialog->tvPositions->viewport(),
                    dialog->tvPositions->visualItemRect(node).center());
    });
    EXPECT_EQ(TfrmOpenPosition::ChoosePosition(nullptr, Crc, "Tiny", "alice"),
              std::optional<std::string>("*RRRllllll"));

    WhenModal<TfrmOpenPosition>([](TfrmOpenPosition* dialog) {
        Click(dialog->btnCancel);
    });
    EXPECT_EQ(TfrmOpenPosition::ChoosePosition(nullptr, Crc, "Tiny", "alice"), std::nullopt);
}

TEST_F(PositionWindowOpenPosition, RenameMovesTheRecordToTheEndOfItsFile) {
    const PositionData a = Record(Crc, "a", "rrU", false);
    const PositionData b = Record(Crc, "b", "rrU", false);
    const PositionData x = Record(Crc, "x", "ddd", false);
    auto named = [](PositionData record, std::string name) {
        record.name = std::move(name);
        return record;
    };
    struct Case {
        const char* what;
        std::vector<PositionData> before;
        std::optional<std::string> newName;  // nothing: the player cancels
        std::vector<PositionData> after;
    } cases[] = {
        {"new name", {a, x, elsewhere}, "renamed", {x, elsewhere, named(a, "renamed")}},
        {"the name of an identical record", {a, x, b}, "b", {x, b}},
        {"the same name", {a, x}, "a", {x, a}},
        {"cancelled", {a, x}, std::nullopt, {a, x}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFile(personal_, Lines(c.before));
        TfrmOpenPosition dialog(Crc, "Tiny", "alice");
        dialog.tvPositions->setCurrentItem(NodeOf(dialog, a));
        WhenModal<TfrmEnterPositionName>([&c](TfrmEnterPositionName* names) {
            EXPECT_EQ(names->edtName->text(), "a");
            if (!c.newName) {
                Click(names->btnCancel);
                return;
            }
            names->edtName->setText(QString::fromStdString(*c.newName));
            Click(names->btnOK);
        });
        dialog.miRename->trigger();
        EXPECT_EQ(FileText(personal_), Lines(c.after));
        if (c.newName) {
            EXPECT_NE(NodeOf(dialog, named(a, *c.newName)), nullptr);
        }
    }
}

TEST_F(PositionWindowOpenPosition, DeleteRemovesOneOfTwoIdenticalLines) {
    const PositionData d = Record(Crc, "twice", "rrU", true);
    const PositionData x = Record(Crc, "x", "ddd", false);
    const PositionData y = Record(Crc, "y", "lll", false);
    PutFile(personal_, Lines({d, x, d, elsewhere, y}));
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    ASSERT_EQ(dialog.PersonalRoot()->childCount(), 4);  // both copies are shown

    dialog.tvPositions->setCurrentItem(NodeOf(dialog, d));
    AnswerDelete(true);
    dialog.miDelete->trigger();
    EXPECT_EQ(FileText(personal_), Lines({x, d, elsewhere, y}));
    EXPECT_EQ(dialog.PersonalRoot()->childCount(), 3);

    AnswerDelete(true);
    EXPECT_TRUE(dialog.DeleteNode(NodeOf(dialog, d)));
    EXPECT_EQ(FileText(personal_), Lines({x, elsewhere, y}));
    EXPECT_EQ(NodeOf(dialog, d), nullptr);
}

TEST_F(PositionWindowOpenPosition, DeleteAsksFirstAndNoKeepsTheRecord) {
    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        SetLanguageName(language);
        WriteLists();
        const std::string before = FileText(personal_);
        TfrmOpenPosition dialog(Crc, "Tiny", "alice");
        AnswerDelete(false);
        EXPECT_FALSE(dialog.DeleteNode(NodeOf(dialog, s1)));
        ASSERT_TRUE(questionText_.has_value());
        EXPECT_EQ(questionText_->toStdString(), TranslateMessage("frmOpenPosition_sDeleteQuestion"));
        EXPECT_FALSE(questionText_->isEmpty());
        EXPECT_EQ(FileText(personal_), before);
        EXPECT_NE(NodeOf(dialog, s1), nullptr);

        AnswerDelete(true);
        EXPECT_TRUE(dialog.DeleteNode(NodeOf(dialog, s1)));
        EXPECT_EQ(NodeOf(dialog, s1), nullptr);
        EXPECT_NE(FileText(personal_), before);
    }
    // The two languages ask in their own words.
    EXPECT_NE(Translate("Deutsch", "frmOpenPosition_sDeleteQuestion", false),
              Translate("English", "frmOpenPosition_sDeleteQuestion", false));
}

// One move and one push are counted in the singular, in both languages.
TEST_F(PositionWindowOpenPosition, CountsOfOneAreSingular) {
    struct Case {
        const char* moves;
        const char* english;
        const char* german;
    } cases[] = {
        {"", "0 moves, 0 pushes", "0 Züge, 0 Schübe"},
        {"r", "1 move, 0 pushes", "1 Zug, 0 Schübe"},
        {"R", "1 move, 1 push", "1 Zug, 1 Schub"},
        {"rR", "2 moves, 1 push", "2 Züge, 1 Schub"},
        {"RR", "2 moves, 2 pushes", "2 Züge, 2 Schübe"},
    };
    for (const char* language : {"English", "Deutsch"}) {
        SetLanguageName(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " \"" + c.moves + "\"");
            const PositionData record = Record(Crc, "", c.moves, false);
            PutFile(personal_, Lines({record}));
            PutFile(general_, "");
            TfrmOpenPosition dialog(Crc, "Tiny", "alice");
            ASSERT_NE(NodeOf(dialog, record), nullptr);
            EXPECT_EQ(NodeOf(dialog, record)->text(0).toStdString(),
                      std::string_view(language) == "English" ? c.english : c.german);
        }
    }
}

TEST_F(PositionWindowOpenPosition, DraggingARecordOntoTheOtherRootCopiesIt) {
    WriteLists();
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    ASSERT_TRUE(ShowAndWait(&dialog));
    QTreeWidget* tree = dialog.tvPositions;

    auto indexOf = [tree](QTreeWidgetItem* node) {
        std::vector<int> rows;
        for (QTreeWidgetItem* n = node; n; n = n->parent())
            rows.insert(rows.begin(), n->parent() ? n->parent()->indexOfChild(n)
                                                  : tree->indexOfTopLevelItem(n));
        QModelIndex index;
        for (int row : rows) index = tree->model()->index(row, 0, index);
        return index;
    };
    // Enter, move and drop as the drag machinery delivers them; whether the move was
    // accepted is what the pointer would show.
    auto drag = [&](QTreeWidgetItem* node, QTreeWidgetItem* target) {
        std::unique_ptr<QMimeData> data(tree->model()->mimeData({indexOf(node)}));
        if (!data) return false;
        const QPoint point = tree->visualItemRect(target).center();
        QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &move);
        QDropEvent drop(QPointF(point), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(tree->viewport(), &drop);
        return move.isAccepted();
    };

    const std::string personalBefore = FileText(personal_);
    EXPECT_TRUE(drag(NodeOf(dialog, s1), dialog.GeneralRoot()));
    EXPECT_EQ(FileText(general_), Lines({g1, g2, s1}));
    EXPECT_EQ(FileText(personal_), personalBefore);  // the dragged record stays
    ASSERT_NE(NodeOf(dialog, s1, false), nullptr);
    EXPECT_EQ(NodeOf(dialog, s1, false)->parent(), dialog.GeneralRoot());

    // The other way round, into the personal file.
    EXPECT_TRUE(drag(NodeOf(dialog, g2, false), dialog.PersonalRoot()));
    EXPECT_EQ(FileText(personal_), personalBefore + Lines({g2}));

    // Refused: onto its own root, onto a record, a root itself; and a second copy of a
    // record the other list holds already is not written.
    const std::string generalBefore = FileText(general_);
    EXPECT_FALSE(drag(NodeOf(dialog, s2), dialog.PersonalRoot()));
    EXPECT_FALSE(drag(NodeOf(dialog, s2), NodeOf(dialog, g1, false)));
    EXPECT_FALSE(drag(dialog.PersonalRoot(), dialog.GeneralRoot()));
    EXPECT_TRUE(drag(NodeOf(dialog, s1), dialog.GeneralRoot()));
    EXPECT_EQ(FileText(general_), generalBefore);
    EXPECT_EQ(FileText(personal_), personalBefore + Lines({g2}));
}

TEST_F(PositionWindowOpenPosition, AChangeTheStoreCannotMakeIsShown) {
    struct Case {
        const char* what;
        bool general;  // which file becomes unwritable
        std::function<void(TfrmOpenPosition&)> act;
        const char* messageKey;
        bool asksFirst = false;
    } cases[] = {
        {"delete", false, [](TfrmOpenPosition& d) { d.DeleteNode(NodeOf(d, s1)); },
         "frmOpenPosition_sChangeFailed", true},
        {"rename", false,
         [](TfrmOpenPosition& d) {
             WhenModal<TfrmEnterPositionName>([](TfrmEnterPositionName* names) {
                 names->edtName->setText("new");
                 Click(names->btnOK);
             });
             d.RenameNode(NodeOf(d, s1));
         },
         "frmOpenPosition_sChangeFailed"},
        {"drop", true, [](TfrmOpenPosition& d) { d.DropNodeOn(NodeOf(d, s1), d.GeneralRoot()); },
         "frmMain_sSaveFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLists();
        TfrmOpenPosition dialog(Crc, "Tiny", "alice");
        // A folder where the file was: it can be neither read nor written, even by root.
        const std::string& path = c.general ? general_ : personal_;
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        // The failure comes after the question, if there is one.
        if (c.asksFirst) AnswerDelete(true, [this] { ExpectMessageBox(); });
        else ExpectMessageBox();
        c.act(dialog);
        ASSERT_TRUE(messageText_.has_value());
        EXPECT_EQ(*messageCaption_, "Boxwright");
        EXPECT_EQ(messageText_->toStdString(), TranslateMessage(c.messageKey));
        EXPECT_FALSE(messageText_->isEmpty());
        std::filesystem::remove_all(path);
    }
}

TEST_F(PositionWindowOpenPosition, DeleteInAReadOnlyFolderLeavesTheFileAndSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    WriteLists();
    const std::string before = FileText(personal_);
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    ::chmod(GetUsersFolder().c_str(), 0555);
    AnswerDelete(true, [this] { ExpectMessageBox(); });
    EXPECT_FALSE(dialog.DeleteNode(NodeOf(dialog, s1)));
    ::chmod(GetUsersFolder().c_str(), 0755);
    ASSERT_TRUE(messageText_.has_value());
    EXPECT_EQ(messageText_->toStdString(), TranslateMessage("frmOpenPosition_sChangeFailed"));
    EXPECT_EQ(FileText(personal_), before);
}

TEST_F(PositionWindowOpenPosition, PopupItemsActOnTheRecordUnderThePointer) {
    WriteLists();
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    ASSERT_TRUE(ShowAndWait(&dialog));
    dialog.tvPositions->setCurrentItem(NodeOf(dialog, r1));
    QGuiApplication::clipboard()->clear();

    struct Seen {
        bool popup = false;
        std::vector<bool> enabled;
    };
    auto openPopupOver = [&dialog](QTreeWidgetItem* node, std::function<void()> whileOpen) {
        Seen seen;
        QTimer::singleShot(0, [&] {
            seen.popup = QApplication::activePopupWidget() == dialog.pmPosition;
            for (QAction* item : {dialog.miOpen, dialog.miRename, dialog.miDelete,
                                  dialog.miCopyAsUDLR, dialog.miGiveToOtherUser,
                                  dialog.miExport, dialog.miSendKeystrokes})
                seen.enabled.push_back(item->isEnabled());
            if (whileOpen) whileOpen();
            dialog.pmPosition->close();
        });
        QWidget* viewport = dialog.tvPositions->viewport();
        const QPoint point = dialog.tvPositions->visualItemRect(node).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &event);
        return seen;
    };

    Seen overRoot = openPopupOver(dialog.PersonalRoot(), {});
    EXPECT_TRUE(overRoot.popup);
    EXPECT_EQ(overRoot.enabled, std::vector<bool>(7, false));

    // Over s2 while r1 is selected: the copy takes the moves of s2.
    Seen overRecord = openPopupOver(NodeOf(dialog, s2), [&] { dialog.miCopyAsUDLR->trigger(); });
    EXPECT_TRUE(overRecord.popup);
    EXPECT_EQ(overRecord.enabled,
              (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "rrUdddd");
    EXPECT_EQ(dialog.pmPosition->defaultAction(), dialog.miOpen);

    // Without a popup the items act on the selected record.
    dialog.miCopyAsUDLR->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "rrU");
}

TEST_F(PositionWindowOpenPosition, GiveAppendsToAnotherPlayersFile) {
    WriteLists();
    const std::string bob = GetPositionFilePath("bob");
    const PositionData bobs = Record(Crc, "bob's", "lll", false);
    PutFile(bob, Lines({bobs}));
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    dialog.tvPositions->setCurrentItem(NodeOf(dialog, s1));

    auto answer = [](const QString& fileName) {
        WhenModal<QFileDialog>([fileName](QFileDialog* files) {
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(std::filesystem::path(files->directory().absolutePath().toStdString()),
                      std::filesystem::path(GetUsersFolder()).parent_path());
            EXPECT_EQ(files->nameFilters(),
                      (QStringList{"Position files (*.sav)", "All files (*)"}));
            test::ChooseFile(files, fileName);
        });
    };
    // The name without extension gets ".sav"; an existing file is appended to, not replaced.
    answer("bob");
    EXPECT_TRUE(dialog.GiveNodeToOtherUser(dialog.tvPositions->currentItem()));
    EXPECT_EQ(FileText(bob), Lines({bobs, s1}));
    // Given twice, it is there once.
    answer("bob.sav");
    ASSERT_EQ(dialog.SelectedRecord() ? dialog.SelectedRecord()->moves : "", s1.moves);
    dialog.miGiveToOtherUser->trigger();
    EXPECT_EQ(FileText(bob), Lines({bobs, s1}));
}

TEST_F(PositionWindowOpenPosition, ExportWritesATextSolution) {
    WriteLists();
    TfrmOpenPosition dialog(Crc, "Tiny", "alice");
    dialog.tvPositions->setCurrentItem(NodeOf(dialog, s2));
    const std::string path = temp_.Path() + "out/solution.xht";
    std::filesystem::create_directories(temp_.Path() + "out");
    WhenModal<QFileDialog>([&path](QFileDialog* files) {
        EXPECT_EQ(files->nameFilters(), QStringList{"Text solutions (*.xht)"});
        test::ChooseFile(files, QString::fromStdString(path));
    });
    dialog.miExport->trigger();
    EXPECT_EQ(FileText(path), "XHT\r\nrrUdddd\r\n");

    // A folder that is not there: the player is told.
    WhenModal<QFileDialog>([this](QFileDialog* files) {
        test::ChooseFile(files, QString::fromStdString(temp_.Path() + "missing/solution.xht"));
    });
    ExpectMessageBox();
    EXPECT_FALSE(dialog.ExportNode(dialog.tvPositions->currentItem()));
    ASSERT_TRUE(messageText_.has_value());
    EXPECT_EQ(messageText_->toStdString(), TranslateMessage("frmOpenPosition_sExportFailed"));
}

}  // namespace
}  // namespace bw
