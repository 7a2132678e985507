// Where a plug-in's settings file lies, and how its keys read and write.
#include "common/PluginSettings.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <filesystem>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;

TEST(PluginSettingsName, ExtensionOfThePluginBecomesIni) {
    struct Case {
        const char* plugin;
        const char* settings;
    };
    const Case cases[] = {
        {"/opt/bw/solvers/PipeSolverStub.so", "/opt/bw/solvers/PipeSolverStub.ini"},
        {"/opt/bw.d/solvers/Stub", "/opt/bw.d/solvers/Stub.ini"},
        {"/a/b/Two.parts.so", "/a/b/Two.parts.ini"},
        {"/a/b/.hidden", "/a/b/.hidden.ini"},
        {"Bare.so", "Bare.ini"},
        {"/with blanks/My Stub.so", "/with blanks/My Stub.ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsFileBeside(c.plugin), c.settings) << c.plugin;
}

TEST(PluginSettingsName, IntegersReadAsProfileFilesReadThem) {
    struct Case {
        const char* value;
        int number;
    };
    const Case cases[] = {
        {"22", 22}, {" 21 ", 21}, {"-3", -3}, {"+7", 7}, {"24 MB", 24}, {"", 0},
        {"MB", 0}, {"0x10", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSettingsInt(c.value), c.number) << c.value;
}

class PluginSettingsPlace : public test::ScratchFolder {
protected:
    PluginSettingsPlace() : ScratchFolder("bw-plugin-settings-") {}
    void SetUp() override {
        ScratchFolder::SetUp();
        fs::create_directories(PathOf("solvers"));
        plugin_ = PathOf("solvers/Stub.so");
        beside_ = PathOf("solvers/Stub.ini");
        shared_ = PathOf("home/data/Veltrin Solvers/Stub.ini");
    }
    std::string plugin_, beside_, shared_;
};

TEST_F(PluginSettingsPlace, BesideWinsElseTheSharedFolderWhenBothDataFoldersExist) {
    struct Case {
        const char* what;
        bool besideExists, userExists, allUsersExists, allUsersNamed;
        bool shared;  // else beside
    };
    const Case cases[] = {
        {"file beside, both folders there", true, true, true, true, false},
        {"no file beside, both folders there", false, true, true, true, true},
        {"no file beside, no all-users folder named", false, true, false, false, false},
        {"no file beside, all-users folder named but missing", false, true, false, true, false},
        {"no file beside, user's folder missing", false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(PathOf("home"));
        fs::remove_all(PathOf("var"));
        fs::remove(beside_);
        if (c.besideExists) WriteFile("solvers/Stub.ini", "[S]\r\nKey=beside\r\n");
        if (c.userExists) fs::create_directories(PathOf("home/data"));
        if (c.allUsersExists) fs::create_directories(PathOf("var/games"));
        SettingsFolders folders;
        folders.userData = PathOf("home/data");  // without its final "/" on purpose
        if (c.allUsersNamed) folders.allUsersData = PathOf("var/games/");

        EXPECT_EQ(LocatePluginSettings(plugin_, false, folders), c.shared ? shared_ : beside_);
        // Reading never makes the shared folder; writing makes it only when it is picked.
        EXPECT_FALSE(fs::exists(PathOf("home/data/Veltrin Solvers")));
        EXPECT_EQ(LocatePluginSettings(plugin_, true, folders), c.shared ? shared_ : beside_);
        EXPECT_EQ(fs::is_directory(PathOf("home/data/Veltrin Solvers")), c.shared);
        // An existing shared folder is fine.
        EXPECT_EQ(LocatePluginSettings(plugin_, true, folders), c.shared ? shared_ : beside_);
    }
}

TEST_F(PluginSettingsPlace, KeysReadAndWriteWhereTheRuleSaysAtEveryAccess) {
    fs::create_directories(PathOf("home/data"));
    fs::create_directories(PathOf("var/games"));
    SettingsFolders folders{PathOf("home/data/"), PathOf("var/games/")};
    const PluginSettings settings(plugin_, "Stub", folders);

    EXPECT_EQ(settings.ReadString("Path", "none"), "none");
    EXPECT_EQ(settings.ReadInt("Memory", 19), 19);
    EXPECT_FALSE(fs::exists(PathOf("home/data/Veltrin Solvers")));

    ASSERT_TRUE(settings.WriteString("Path", "/with blanks/solver"));
    ASSERT_TRUE(settings.WriteInt("Memory", 23));
    EXPECT_EQ(settings.Path(), shared_);
    EXPECT_EQ(settings.ReadString("Path"), "/with blanks/solver");
    EXPECT_EQ(settings.ReadInt("Memory", 19), 23);
    EXPECT_EQ(ReadFile(shared_), "[Stub]\r\nPath=/with blanks/solver\r\nMemory=23\r\n");

    // A file put beside the plug-in afterwards takes over at the next access.
    WriteFile("solvers/Stub.ini", "[stub]\r\nmemory=25\r\n");
    EXPECT_EQ(settings.Path(), beside_);
    EXPECT_EQ(settings.ReadInt("Memory", 19), 25);
    EXPECT_EQ(settings.ReadString("Path", "none"), "none");
    ASSERT_TRUE(settings.WriteInt("Memory", 21));
    EXPECT_EQ(ReadFile(beside_), "[stub]\r\nmemory=21\r\n");
    EXPECT_EQ(ReadFile(shared_), "[Stub]\r\nPath=/with blanks/solver\r\nMemory=23\r\n");
}

TEST_F(PluginSettingsPlace, AWriteFailsWhenTheSharedFolderCannotBeMade) {
    // A file holds the shared folder's name, so no folder can be made there.
    fs::create_directories(PathOf("home/data"));
    fs::create_directories(PathOf("var/games"));
    WriteFile("home/data/Veltrin Solvers", "in the way");
    const PluginSettings settings(plugin_, "Stub", SettingsFolders{PathOf("home/data/"), PathOf("var/games/")});
    EXPECT_EQ(settings.Path(), shared_);
    EXPECT_FALSE(settings.WriteString("Path", "/x"));
    EXPECT_EQ(ReadFile(PathOf("home/data/Veltrin Solvers")), "in the way");
    EXPECT_FALSE(fs::exists(beside_)) << "no other place is written instead";
    EXPECT_EQ(settings.ReadString("Path", "none"), "none");
}

TEST(PluginSettingsLibrary, AnAddressInALoadedLibraryNamesItsFile) {
    // A function of the C library lies in a shared object of its own; a stack address in none.
    const std::string libc = LibraryPathOf(::dlsym(RTLD_DEFAULT, "chmod"));
    EXPECT_NE(libc.find("libc"), std::string::npos) << libc;
    int local = 0;
    EXPECT_EQ(LibraryPathOf(&local), "");
}

}  // namespace
}  // namespace bw
