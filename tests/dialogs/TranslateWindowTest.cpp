#include "dialogs/TranslateWindow.h"

#include "config/Config.h"
#include "config/ConfigTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

namespace bw {
namespace {

using test::PutFile;

template <typename T>
T* Make(QWidget* parent, const char* name, int tag, const QString& text = "design") {
    auto* widget = new T(parent);
    widget->setObjectName(name);
    if (tag != TagNone) SetTag(widget, tag);
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel>)
        widget->setText(text);
    if (parent && parent->layout()) parent->layout()->addWidget(widget);
    return widget;
}

// A window with one component of every kind that is translated.
struct TestWindow {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QLabel* lblLevels;
    QLabel* lblAuthor;
    QLabel* lblMissing;
    QPushButton* btnOK;
    QPushButton* btnFill;
    QCheckBox* cbSound;
    QRadioButton* rbAlone;
    QGroupBox* gbOptions;
    QGroupBox* rgSaveSolution;
    QGroupBox* rgUntagged;
    QTreeWidget* lvLevels;
    QTableView* lvTable;
    QStandardItemModel* tableModel;
    QTabWidget* pcPages;
    QLabel* lblOnPage;
    QToolButton* sbSpeed;
    QToolBar* tbEdit;
    QToolButton* tbItem;
    QMenu* miLevel;
    QAction* actLevelNext;
    QAction* actPlain;

    TestWindow() {
        window->setObjectName("frmTest");
        window->setWindowTitle("design");
        auto* central = new QWidget(window.get());
        new QVBoxLayout(central);
        window->setCentralWidget(central);

        lblLevels = Make<QLabel>(central, "lblLevels", TagCaption);
        lblAuthor = Make<QLabel>(central, "lblAuthor", TagNone);
        lblMissing = Make<QLabel>(central, "lblMissing", TagCaption);
        btnOK = Make<QPushButton>(central, "btnOK", TagCaptionAndHint);
        btnFill = Make<QPushButton>(central, "btnFill", TagHint);
        cbSound = Make<QCheckBox>(central, "cbSound", TagCaptionAndHint);
        rbAlone = Make<QRadioButton>(central, "rbAlone", TagCaption);

        gbOptions = Make<QGroupBox>(central, "gbOptions", TagCaption);
        rgSaveSolution = Make<QGroupBox>(central, "rgSaveSolution", TagCaption);
        rgSaveSolution->setProperty(RadioGroupProperty, true);
        new QVBoxLayout(rgSaveSolution);
        for (const char* name : {"rb0", "rb1", "rb2", "rb3"})
            Make<QRadioButton>(rgSaveSolution, name, TagNone);
        rgUntagged = Make<QGroupBox>(central, "rgUntagged", TagNone);
        rgUntagged->setProperty(RadioGroupProperty, true);
        rgUntagged->setTitle("design");
        Make<QRadioButton>(rgUntagged, "rbKeep", TagNone);

        lvLevels = Make<QTreeWidget>(central, "lvLevels", TagCaption);
        lvLevels->setHeaderLabels({"Nr", "Title", "Author", "Size"});
        lvTable = Make<QTableView>(central, "lvTable", TagCaption);
        tableModel = new QStandardItemModel(0, 2, lvTable);
        lvTable->setModel(tableModel);

        pcPages = Make<QTabWidget>(central, "pcPages", TagCaption);
        auto* first = new QWidget;
        first->setObjectName("tsFirst");
        SetTag(first, TagCaption);
        new QVBoxLayout(first);
        lblOnPage = Make<QLabel>(first, "lblOnPage", TagCaption);
        pcPages->addTab(first, "design");
        auto* second = new QWidget;
        second->setObjectName("tsSecond");
        pcPages->addTab(second, "design");

        sbSpeed = Make<QToolButton>(central, "sbSpeed", TagCaptionAndHint);

        actLevelNext = new QAction("design", window.get());
        actLevelNext->setObjectName("actLevelNext");
        SetTag(actLevelNext, TagCaptionAndHint);
        actPlain = new QAction("design", window.get());
        actPlain->setObjectName("actPlain");

        tbEdit = window->addToolBar("design");
        tbEdit->setObjectName("tbEdit");
        tbItem = new QToolButton;
        tbItem->setObjectName("tbItem");
        tbItem->setText("design");
        SetTag(tbItem, TagHint);
        tbEdit->addWidget(tbItem);
        tbEdit->addAction(actLevelNext);

        miLevel = window->menuBar()->addMenu("design");
        miLevel->setObjectName("miLevel");
        SetTag(miLevel, TagCaption);
        miLevel->addAction(actLevelNext);
        miLevel->addAction(actPlain);
    }
};

class TranslateWindowTest : public test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        PutFile(LanguageFile("English.txt"),
                "[Translation]\r\n"
                "frmTest_Caption=Test window\r\n"
                "frmTest_lblLevels_Caption=Levels\r\n"
                "frmTest_lblAuthor_Caption=Author\r\n"
                "frmTest_btnOK_Caption=OK\r\nfrmTest_btnOK_Hint=Close the window\r\n"
                "frmTest_btnFill_Caption=Fill\r\nfrmTest_btnFill_Hint=Fill all levels\r\n"
                "frmTest_cbSound_Caption=Sound\r\nfrmTest_cbSound_Hint=never shown\r\n"
                "frmTest_rgSaveSolution_Items3=Ask\r\n"
                "frmTest_lvLevels_Columns_Items3_Caption=Size\r\n"
                "frmTest_pcPages_Caption=never shown\r\n"
                "frmTest_tsSecond_Caption=Second\r\n"
                "frmTest_actLevelNext_Caption=&Next level\r\n"
                "frmTest_actLevelNext_Hint=Next level|Go to the next level\r\n"
                "frmTest_tbItem_Caption=Item\r\nfrmTest_tbItem_Hint=Draw items\r\n"
                "frmTest_miLevel_Caption=&Level\r\n");
        PutFile(LanguageFile("Deutsch.txt"),
                "[Translation]\r\n"
                "frmTest_Caption=Testfenster\r\n"
                "frmTest_lblLevels_Caption=Level\r\n"
                "frmTest_btnOK_Caption=Schlie\xDF" "en\r\n"
                "frmTest_btnOK_Hint=Fenster schlie\xC3\x9F" "en\r\n"
                "frmTest_cbSound_Caption=Ger\xE4usche\r\n"
                "frmTest_rbAlone_Caption=Allein\r\n"
                "frmTest_gbOptions_Caption=Optionen\r\n"
                "frmTest_rgSaveSolution_Caption=L\xF6sung speichern\r\n"
                "frmTest_rgSaveSolution_Items0=Nie\r\nfrmTest_rgSaveSolution_Items1=Immer\r\n"
                "frmTest_rgSaveSolution_Items2=Wenn besser\r\n"
                "frmTest_lvLevels_Columns_Items0_Caption=Nr.\r\n"
                "frmTest_lvLevels_Columns_Items1_Caption=Titel\r\n"
                "frmTest_lvLevels_Columns_Items2_Caption=Autor\r\n"
                "frmTest_lvTable_Columns_Items0_Caption=Name\r\n"
                "frmTest_lvTable_Columns_Items1_Caption=Z\xFCge\r\n"
                "frmTest_tsFirst_Caption=Erste\r\n"
                "frmTest_lblOnPage_Caption=Auf der Seite\r\n"
                "frmTest_sbSpeed_Caption=Schnell\r\nfrmTest_sbSpeed_Hint=Schneller spielen\r\n"
                "frmTest_actLevelNext_Caption=&N\xE4" "chster Level\r\n"
                "frmTest_actLevelNext_Hint=N\xE4" "chster Level\r\n"
                "frmTest_tbItem_Hint=Gegenst\xE4nde zeichnen\r\n"
                "frmTest_miLevel_Caption=&Level\r\n");
        SetLanguageName("Deutsch");
    }
};

TEST_F(TranslateWindowTest, EveryKindOfComponentGetsItsTexts) {
    TestWindow w;
    SetTag(w.window.get(), TagCaption);
    TranslateWindow(w.window.get());

    EXPECT_EQ(w.window->windowTitle(), "Testfenster");
    EXPECT_EQ(w.lblLevels->text(), "Level");
    EXPECT_EQ(w.lblAuthor->text(), "design") << "no tag, not translated";
    EXPECT_EQ(w.lblMissing->text(), "") << "a key missing everywhere empties the caption";

    // Windows-1252 and UTF-8 bytes both arrive as the same characters.
    EXPECT_EQ(w.btnOK->text(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(w.btnOK->toolTip(), QString::fromUtf8("Fenster schließen"));
    EXPECT_EQ(w.btnOK->statusTip(), QString::fromUtf8("Fenster schließen"));
    EXPECT_EQ(w.btnFill->text(), "design") << "tag 2 is the hint only";
    EXPECT_EQ(w.btnFill->toolTip(), "Fill all levels") << "from English";

    EXPECT_EQ(w.cbSound->text(), QString::fromUtf8("Geräusche"));
    EXPECT_EQ(w.cbSound->toolTip(), "") << "check boxes have no hint";
    EXPECT_EQ(w.rbAlone->text(), "Allein");
    EXPECT_EQ(w.gbOptions->title(), "Optionen");

    EXPECT_EQ(w.rgSaveSolution->title(), QString::fromUtf8("Lösung speichern"));
    QList<QRadioButton*> items = w.rgSaveSolution->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Nie");
    EXPECT_EQ(items[1]->text(), "Immer");
    EXPECT_EQ(items[2]->text(), "Wenn besser");
    EXPECT_EQ(items[3]->text(), "Ask");
    EXPECT_EQ(w.rgUntagged->title(), "design");
    EXPECT_EQ(w.rgUntagged->findChild<QRadioButton*>()->text(), "design");

    QTreeWidgetItem* header = w.lvLevels->headerItem();
    EXPECT_EQ(header->text(0), "Nr.");
    EXPECT_EQ(header->text(1), "Titel");
    EXPECT_EQ(header->text(2), "Autor");
    EXPECT_EQ(header->text(3), "Size");
    EXPECT_EQ(w.tableModel->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(w.tableModel->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Züge"));

    EXPECT_EQ(w.pcPages->tabText(0), "Erste");
    EXPECT_EQ(w.pcPages->tabText(1), "design") << "untagged page";
    EXPECT_EQ(w.lblOnPage->text(), "Auf der Seite") << "components inside a page";

    EXPECT_EQ(w.sbSpeed->text(), "Schnell");
    EXPECT_EQ(w.sbSpeed->toolTip(), "Schneller spielen");
    EXPECT_EQ(w.tbItem->text(), "design");
    EXPECT_EQ(w.tbItem->toolTip(), QString::fromUtf8("Gegenstände zeichnen"));

    EXPECT_EQ(w.actLevelNext->text(), QString::fromUtf8("&Nächster Level"));
    EXPECT_EQ(w.actLevelNext->toolTip(), QString::fromUtf8("Nächster Level"));
    EXPECT_EQ(w.actLevelNext->statusTip(), QString::fromUtf8("Nächster Level"));
    EXPECT_EQ(w.actPlain->text(), "design");
    EXPECT_EQ(w.miLevel->title(), "&Level");
    // The toolbar's own button for the command shows the command's texts.
    auto* bound = qobject_cast<QToolButton*>(w.tbEdit->widgetForAction(w.actLevelNext));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->text(), QString::fromUtf8("Nächster Level"));
    EXPECT_EQ(bound->toolTip(), QString::fromUtf8("Nächster Level"));
}

TEST_F(TranslateWindowTest, TranslatingAgainAfterALanguageChangeReplacesTheTexts) {
    TestWindow w;
    SetTag(w.window.get(), TagCaption);
    TranslateWindow(w.window.get());
    ASSERT_EQ(w.lblLevels->text(), "Level");
    SetLanguageName("english");
    TranslateWindow(w.window.get());
    EXPECT_EQ(w.window->windowTitle(), "Test window");
    EXPECT_EQ(w.lblLevels->text(), "Levels");
    EXPECT_EQ(w.btnOK->text(), "OK");
    EXPECT_EQ(w.rgSaveSolution->findChildren<QRadioButton*>()[0]->text(), "");
    EXPECT_EQ(w.lvLevels->headerItem()->text(0), "");
    EXPECT_EQ(w.pcPages->tabText(0), "");
    EXPECT_EQ(w.actLevelNext->toolTip(), "Next level|Go to the next level");
}

TEST_F(TranslateWindowTest, TheTitleIsTranslatedOnlyForTagOne) {
    for (int tag : {TagNone, TagHint, TagCaptionAndHint}) {
        TestWindow w;
        if (tag != TagNone) SetTag(w.window.get(), tag);
        TranslateWindow(w.window.get());
        EXPECT_EQ(w.window->windowTitle(), "design") << tag;
        EXPECT_EQ(w.lblLevels->text(), "Level") << "components are translated all the same";
    }
}

TEST_F(TranslateWindowTest, WithoutLanguageFilesTaggedTextsAreEmptied) {
    std::filesystem::remove_all(Prog() + "languages");
    TestWindow w;
    SetTag(w.window.get(), TagCaption);
    TranslateWindow(w.window.get());
    EXPECT_EQ(w.window->windowTitle(), "");
    EXPECT_EQ(w.btnOK->text(), "");
    EXPECT_EQ(w.btnOK->toolTip(), "");
    EXPECT_EQ(w.lblAuthor->text(), "design");
}

}  // namespace
}  // namespace bw
