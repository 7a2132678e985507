// The window-driven stub's own logic, without Wine: the limits, the request to the
// bridge, the result from its report, finding a program on PATH, and its dialog.
#include "Kesmaru70Stub/ConfigDialog.h"
#include "Kesmaru70Stub/WindowSolve.h"

#include "support/QtEnvironment.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <boxwright/solver_plugin.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

BW_QT_TEST_ENVIRONMENT("bw_winstub_unit_tests");

namespace bw::kesmaru {
namespace {

namespace fs = std::filesystem;

std::vector<char*> Pointers(std::vector<std::string>& rows) {
    std::vector<char*> pointers;
    for (std::string& row : rows) pointers.push_back(row.data());
    return pointers;
}

TEST(KesmaruLimits, WidthHeightAndObjectsOnOrOffStoresCount) {
    struct Case {
        int width, height, objects, objectsOnStores;
        bool exceeds;
    };
    const Case cases[] = {
        {32, 20, 64, 0, false}, {33, 1, 0, 0, true},  {1, 21, 0, 0, true},
        {32, 20, 65, 0, true},  {32, 20, 60, 5, true}, {32, 20, 0, 64, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows(static_cast<std::size_t>(c.height), std::string(c.width, ' '));
        int placed = 0;
        for (auto& row : rows)
            for (char& square : row) {
                if (placed < c.objects) square = '$';
                else if (placed < c.objects + c.objectsOnStores) square = '*';
                ++placed;
            }
        EXPECT_EQ(ExceedsLimits(c.width, c.height, Pointers(rows).data()), c.exceeds)
            << c.width << "x" << c.height << " " << c.objects << "+" << c.objectsOnStores;
    }
}

TEST(KesmaruBridge, TheRequestCarriesThePathTheCloseFlagAndEveryRow) {
    std::vector<std::string> rows = {"#####", "#@$.#", "#####"};
    const auto pointers = Pointers(rows);
    EXPECT_EQ(BridgeRequest({"/opt/my solvers/plovast.exe", true}, 5, 3, pointers.data()),
              "run /opt/my solvers/plovast.exe\nclose 1\nboard 5 3\n#####\n#@$.#\n#####\ngo\n");
    // Only width characters of each row: the rows carry no terminator.
    std::vector<std::string> longer = {"###XX", "#@$.Y"};
    const auto more = Pointers(longer);
    EXPECT_EQ(BridgeRequest({"C:\\Solver\\plovast.exe /x", false}, 3, 2, more.data()),
              "run C:\\Solver\\plovast.exe /x\nclose 0\nboard 3 2\n###\n#@$\ngo\n");
}

TEST(KesmaruBridge, TheReportGivesTheResultCode) {
    struct Case {
        std::vector<std::string> lines;
        int code;
        const char* solution;
    };
    const Case cases[] = {
        {{"started", "idle", "window", "sent", "notice solved", "solution uuLLdr", "closing", "end"}, 0, "uuLLdr"},
        {{"started", "idle", "window", "sent", "notice solved", "solution ", "end"}, 0, ""},
        {{"started", "idle", "window", "sent", "notice unsolved", "closing", "end"}, 4, ""},
        {{"started", "idle", "window", "sent", "notice solved", "no-sec", "closing", "end"}, 7, ""},
        {{"started", "idle", "window", "sent", "notice solved", "no-control", "end"}, 7, ""},
        {{"cannot-start 2"}, 6, ""},
        {{}, 6, ""},                              // Wine could not run the bridge
        {{"started", "idle", "window"}, 7, ""},   // the bridge ended while the solver ran
    };
    for (const Case& c : cases) {
        std::string solution = "before";
        EXPECT_EQ(ResultOfReport(c.lines, solution), c.code) << testing::PrintToString(c.lines);
        if (c.code == 0) {
            EXPECT_EQ(solution, c.solution);
        }
    }
}

class KesmaruFolder : public test::ScratchFolder {
protected:
    KesmaruFolder() : ScratchFolder("bw-kesmaru-") {}
    std::string Program(const std::string& name, mode_t mode) {
        fs::create_directories(fs::path(PathOf(name)).parent_path());
        const std::string path = WriteFile(name, "#!/bin/sh\n");
        ::chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(KesmaruFolder, FindOnPathTakesTheFirstExecutableFile) {
    const std::string first = Program("a/wine", 0755);
    Program("b/wine", 0755);
    Program("c/wine", 0644);
    fs::create_directories(PathOf("d/wine"));
    struct Case {
        std::string list;
        std::string found;
    };
    const Case cases[] = {
        {PathOf("a") + ":" + PathOf("b"), first},
        {PathOf("c") + ":" + PathOf("d") + ":" + PathOf("b"), PathOf("b") + "/wine"},
        {PathOf("c") + ":" + PathOf("d"), ""},
        {"", ""},
        {":" + PathOf("missing") + ":", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FindOnPath("wine", c.list), c.found) << c.list;
    // An empty entry is not the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(PathOf("a"));
    EXPECT_EQ(FindOnPath("wine", ":"), "");
    EXPECT_EQ(FindOnPath("wine", "::" + PathOf("b")), PathOf("b") + "/wine");
    fs::current_path(before);
}

TEST_F(KesmaruFolder, WithoutAPathOrWineTheSolveAnswersSixAndTooBigAOne) {
    std::vector<std::string> rows = {"#####", "#@$.#", "#####"};
    const auto pointers = Pointers(rows);
    std::vector<std::string> wide(3, std::string(33, '#'));
    const auto widePointers = Pointers(wide);
    char solution[16] = {};
    // The limits come before the settings: even without a path a wide level answers 1.
    EXPECT_EQ(RunSolve({"", true}, PathOf("Kesmaru70Bridge.exe"), 33, 3, widePointers.data(), solution, 16), 1);
    EXPECT_EQ(RunSolve({"", true}, PathOf("Kesmaru70Bridge.exe"), 5, 3, pointers.data(), solution, 16), 6);
    EXPECT_EQ(RunSolve({"/a\nb", true}, PathOf("Kesmaru70Bridge.exe"), 5, 3, pointers.data(), solution, 16), 6);
    // A bridge that is not there cannot start the solver.
    EXPECT_EQ(RunSolve({"/opt/plovast.exe", true}, PathOf("none.exe"), 5, 3, pointers.data(), solution, 16), 6);
    // Without Wine on PATH nothing starts, though the bridge and a solver would be there;
    // the fake bridge would leave a mark if it ran.
    const std::string mark = PathOf("ran");
    fs::create_directories(PathOf("empty"));
    const std::string bridge = Program("Kesmaru70Bridge.exe", 0755);
    WriteFile("Kesmaru70Bridge.exe", "#!/bin/sh\ntouch " + mark + "\n");
    {
        const test::ScopedEnv path("PATH", PathOf("empty"));
        EXPECT_EQ(RunSolve({Program("plovast.exe", 0755), true}, bridge, 5, 3, pointers.data(), solution, 16), 6);
    }
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_STREQ(solution, "");
}

TEST_F(KesmaruFolder, TheDialogShowsAndWritesTheSettings) {
    WriteFile("Kesmaru70Stub.ini", "[Kesmaru70Stub]\r\nPath=/opt/old/plovast.exe\r\nCloseSolver=0\r\n");
    const PluginSettings settings(PathOf("Kesmaru70Stub.so"), SettingsSection, SettingsFolders {});
    {
        TfrmKesmaruConfig dialog(settings, nullptr);
        EXPECT_EQ(dialog.windowTitle(), "Kesmaru Solver 7.0 configuration");
        EXPECT_EQ(dialog.edtPath->text(), "/opt/old/plovast.exe");
        EXPECT_FALSE(dialog.cbCloseSolver->isChecked());
        dialog.edtPath->setText("/opt/new solver/plovast.exe");
        dialog.cbCloseSolver->setChecked(true);
        dialog.btnCancel->click();
        EXPECT_EQ(settings.ReadString(KeyPath), "/opt/old/plovast.exe") << "Cancel writes nothing";
    }
    {
        TfrmKesmaruConfig dialog(settings, nullptr);
        dialog.edtPath->setText("/opt/new solver/plovast.exe");
        dialog.cbCloseSolver->setChecked(true);
        dialog.btnOK->click();
        EXPECT_EQ(settings.ReadString(KeyPath), "/opt/new solver/plovast.exe");
        EXPECT_EQ(settings.ReadString(KeyCloseSolver), "1");
    }
    {
        TfrmKesmaruConfig dialog(settings, nullptr);
        EXPECT_TRUE(dialog.cbCloseSolver->isChecked());
        dialog.cbCloseSolver->setChecked(false);
        dialog.btnOK->click();
        EXPECT_EQ(settings.ReadString(KeyCloseSolver), "0");
    }
    // "..." offers any existing file, whatever its name, and puts the choice in the edit.
    const std::string chosen = Program("programs/Solver 7.bin", 0644);
    {
        TfrmKesmaruConfig dialog(settings, nullptr);
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            offered = true;
            EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_TRUE(files->nameFilters().join(" ").contains("(*)")) << files->nameFilters().join(" ").toStdString();
            files->selectFile(QString::fromStdString(chosen));
            static_cast<QDialog*>(files)->accept();
        });
        dialog.btnBrowse->click();
        EXPECT_TRUE(offered);
        EXPECT_EQ(dialog.edtPath->text().toStdString(), chosen);
    }
    // Without Wine on the PATH the dialog says why no solve can start.
    for (const bool withWine : {false, true}) {
        SCOPED_TRACE(withWine);
        if (withWine) Program("wine-folder/wine", 0755);
        const test::ScopedEnv onPath("PATH", PathOf(withWine ? "wine-folder" : "empty"));
        TfrmKesmaruConfig dialog(settings, nullptr);
        EXPECT_EQ(dialog.lblWine->isVisibleTo(&dialog), !withWine);
        EXPECT_TRUE(dialog.lblWine->text().contains("wine"));
    }
    // No settings file at all: an empty path and the box ticked.
    const PluginSettings none(PathOf("other/Kesmaru70Stub.so"), SettingsSection, SettingsFolders {});
    TfrmKesmaruConfig fresh(none, nullptr);
    EXPECT_EQ(fresh.edtPath->text(), "");
    EXPECT_TRUE(fresh.cbCloseSolver->isChecked());
}

TEST(KesmaruPlugin, ExportsItsNameLimitsAndWindowsButNoTerminate) {
    void* handle = ::dlopen(BW_KESMARU_STUB_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    EXPECT_EQ(::dlsym(handle, "Terminate"), nullptr);
    EXPECT_EQ(::dlsym(handle, "SolveEx"), nullptr);
    EXPECT_NE(::dlsym(handle, "Solve"), nullptr);
    EXPECT_NE(::dlsym(handle, "Configure"), nullptr);

    const auto name = reinterpret_cast<GetSolverNameFunction>(::dlsym(handle, "GetSolverName"));
    ASSERT_NE(name, nullptr);
    struct Case {
        int size;
        int result;
        const char* written;
    };
    const Case cases[] = {{100, 19, "Kesmaru Solver 7.0"}, {19, 19, "Kesmaru Solver 7.0"}, {18, 18, ""}, {0, 0, ""}};
    for (const Case& c : cases) {
        char buffer[128] = {};
        EXPECT_EQ(name(buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.written) << c.size;
    }
    const auto limits = reinterpret_cast<GetConstraintsFunction>(::dlsym(handle, "GetConstraints"));
    ASSERT_NE(limits, nullptr);
    int width = 0, height = 0, objects = 0;
    limits(&width, &height, &objects);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(objects, 64);

    const auto about = reinterpret_cast<ShowAboutFunction>(::dlsym(handle, "ShowAbout"));
    ASSERT_NE(about, nullptr);
    QWidget owner;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->windowTitle(), "Kesmaru Solver 7.0 Stub");
        EXPECT_EQ(box->text(), "Kesmaru Solver 7.0 Stub\nversion 1.0");
        EXPECT_EQ(box->parentWidget(), &owner);
        box->accept();
    });
    about(&owner);
    EXPECT_TRUE(seen);
    ::dlclose(handle);
}

}  // namespace
}  // namespace bw::kesmaru
