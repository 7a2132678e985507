// The pipe-driven stub's configuration dialog, driven as a person would.
#include "PipeSolverStub/ConfigDialog.h"
#include "PipeSolverStub/PipeSolve.h"

#include "support/QtEnvironment.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

BW_QT_TEST_ENVIRONMENT("bw_plugin_unit_tests");

namespace bw::pipestub {
namespace {

namespace fs = std::filesystem;

class PipeStubDialog : public test::ScratchFolder {
protected:
    PipeStubDialog() : ScratchFolder("bw-pipestub-dialog-") {}
    void SetUp() override {
        ScratchFolder::SetUp();
        fs::create_directories(PathOf("solvers"));
    }
    // No shared folder: the file beside the plug-in is always the one.
    PluginSettings Settings() const { return PluginSettings(PathOf("solvers/PipeSolverStub.so"), SettingsSection, {}); }
    std::string IniPath() const { return PathOf("solvers/PipeSolverStub.ini"); }

    // The memory values whose buttons are checked, and the optimize buttons.
    static std::string Checked(const TfrmRboxConfig& dialog) {
        std::string out;
        for (int i = 0; i < 6; ++i)
            if (dialog.rbMemory[i]->isChecked()) out += std::to_string(TfrmRboxConfig::MemoryValues[i]) + " ";
        if (dialog.rbPushes->isChecked()) out += "Pushes";
        if (dialog.rbMoves->isChecked()) out += "Moves";
        return out;
    }
};

TEST_F(PipeStubDialog, ShowsItsControlsWithTheirTexts) {
    TfrmRboxConfig dialog(Settings(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Rbox Solver configuration");
    EXPECT_EQ(dialog.lblRboxFolder->text(), "rbox folder");
    EXPECT_EQ(dialog.btnBrowse->text(), "...");
    EXPECT_EQ(dialog.gbMemory->title(), "Memory");
    const char* captions[] = {"32 MB", "64 MB", "128 MB", "256 MB", "512 MB", "1 GB"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.rbMemory[i]->text(), captions[i]);
    EXPECT_EQ(dialog.gbOptimizeMethod->title(), "Optimize method");
    EXPECT_EQ(dialog.rbPushes->text(), "Pushes");
    EXPECT_EQ(dialog.rbMoves->text(), "Moves");
    EXPECT_EQ(dialog.btnOK->text(), "OK");
    EXPECT_EQ(dialog.btnCancel->text(), "Cancel");
    EXPECT_EQ(dialog.edtRboxPath->maxLength(), 259);
}

TEST_F(PipeStubDialog, OpensWithTheSettingsAndOkWritesOnlyWhatIsSelected) {
    struct Case {
        const char* what;
        const char* file;       // nullptr: no settings file
        const char* path;       // shown in the edit
        const char* checked;    // shown in the buttons
        const char* afterOk;    // the file after OK, nothing changed in the dialog
    };
    const Case cases[] = {
        {"no file: the dialog's defaults", nullptr, "", "20 Pushes",
         "[PipeSolverStub]\r\nRboxPath=\r\nMemory=20\r\nOptimizeMethod=0\r\n"},
        {"every key", "[PipeSolverStub]\r\nRboxPath=/opt/my solvers/rbox\r\nMemory=22\r\nOptimizeMethod=1\r\n",
         "/opt/my solvers/rbox", "22 Moves",
         "[PipeSolverStub]\r\nRboxPath=/opt/my solvers/rbox\r\nMemory=22\r\nOptimizeMethod=1\r\n"},
        // Values without a button select none, and OK leaves them as they are.
        {"values without a button", "[PipeSolverStub]\r\nMemory=19\r\nOptimizeMethod=2\r\n", "", "",
         "[PipeSolverStub]\r\nMemory=19\r\nOptimizeMethod=2\r\nRboxPath=\r\n"},
        {"other sections stay", "[Other]\r\nMemory=25\r\n[PipeSolverStub]\r\nMemory=25\r\n", "", "25 Pushes",
         "[Other]\r\nMemory=25\r\n[PipeSolverStub]\r\nMemory=25\r\nRboxPath=\r\nOptimizeMethod=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(IniPath());
        if (c.file) WriteFile("solvers/PipeSolverStub.ini", c.file);
        TfrmRboxConfig dialog(Settings(), nullptr);
        EXPECT_EQ(dialog.edtRboxPath->text().toStdString(), c.path);
        EXPECT_EQ(Checked(dialog), c.checked);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ReadFile(IniPath()), c.afterOk);
    }
}

TEST_F(PipeStubDialog, ChangesAreWrittenByOkOnly) {
    WriteFile("solvers/PipeSolverStub.ini", "[PipeSolverStub]\r\nRboxPath=/old\r\nMemory=21\r\nOptimizeMethod=0\r\n");
    {
        TfrmRboxConfig dialog(Settings(), nullptr);
        dialog.edtRboxPath->setText("/new solver/rbox");
        dialog.rbMemory[5]->click();
        dialog.rbMoves->click();
        EXPECT_EQ(Checked(dialog), "25 Moves");
        dialog.btnCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ReadFile(IniPath()), "[PipeSolverStub]\r\nRboxPath=/old\r\nMemory=21\r\nOptimizeMethod=0\r\n");
    {
        TfrmRboxConfig dialog(Settings(), nullptr);
        dialog.edtRboxPath->setText("/new solver/rbox");
        dialog.rbMemory[5]->click();
        dialog.rbMoves->click();
        dialog.btnOK->click();
    }
    EXPECT_EQ(ReadFile(IniPath()), "[PipeSolverStub]\r\nRboxPath=/new solver/rbox\r\nMemory=25\r\nOptimizeMethod=1\r\n");
    const SolveSettings read = ReadSolveSettings(Settings());
    EXPECT_EQ(read.rboxPath, "/new solver/rbox");
    EXPECT_EQ(read.memory, 25);
    EXPECT_EQ(read.optimizeMethod, 1);
}

TEST_F(PipeStubDialog, BrowseOffersExecutablesOfAnyNameAndFillsTheEdit) {
    fs::create_directories(PathOf("my solvers"));
    const std::string program = WriteFile("my solvers/console-solver", "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    WriteFile("my solvers/notes.txt", "not a program");
    const std::string old = PathOf("my solvers/old-solver");

    TfrmRboxConfig dialog(Settings(), nullptr);
    dialog.edtRboxPath->setText(QString::fromStdString(old));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        seen = true;
        EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(files->filter().testFlag(QDir::Executable));
        EXPECT_TRUE(files->filter().testFlag(QDir::Files));
        // It opens in the folder of the edit's text.
        EXPECT_EQ(fs::path(files->directory().absolutePath().toStdString()), fs::path(PathOf("my solvers")));
        files->selectFile(QString::fromStdString(program));
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
    });
    dialog.btnBrowse->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(fs::path(dialog.edtRboxPath->text().toStdString()), fs::path(program));

    // Cancelled, the edit keeps its text.
    QTimer::singleShot(0, [&] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) files->reject();
    });
    dialog.btnBrowse->click();
    EXPECT_EQ(fs::path(dialog.edtRboxPath->text().toStdString()), fs::path(program));
}

}  // namespace
}  // namespace bw::pipestub
