#include "platform/FileAssociations.h"

#include "platform/Files.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bw {
namespace {

namespace fs = std::filesystem;

const char* const kXsb = "application/x-boxwright-xsb";

std::string MimeOf(const char* extension) {
    const AssociatedFileType* type = FindAssociatedFileType(extension);
    return type != nullptr ? type->mimeType : "";
}

// Whether a program of that name is on PATH.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output, the last line end taken off
};

// Runs a program with exactly the environment given, no shell in between.
ToolResult RunTool(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment) {
    ToolResult result;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // PATH of this process finds the program; the child gets the environment above.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            result.output.append(buffer, std::size_t(n));
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeEnds[0]);
    while (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
    return result;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The value of the key's first line in a desktop entry text.
std::optional<std::string> EntryValue(const std::string& text, const std::string& key) {
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return std::nullopt;
}

class FileAssociationsTest : public test::ScratchFolder {
protected:
    FileAssociationsTest() : ScratchFolder("bw-assoc-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        folders_.dataHome = PathOf("home/.local/share");
        folders_.configHome = PathOf("home/.config");
        fs::create_directories(PathOf("bin"));
        program_ = MakeProgram("bin/boxwright");
    }

    // An executable that the desktop's helpers accept as installed.
    std::string MakeProgram(const std::string& name) {
        const std::string path = WriteFile(name, "#!/bin/sh\nexit 0\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    std::string MimeApps() const { return ReadFile(MimeAppsListPath(folders_)); }
    void SetMimeApps(const std::string& text) {
        fs::create_directories(folders_.configHome);
        ASSERT_TRUE(WriteFileBytes(MimeAppsListPath(folders_), text));
    }

    DesktopFolders folders_;
    std::string program_;
};

TEST_F(FileAssociationsTest, ExtensionsAreFoundInAnyCaseWithOrWithoutTheDot) {
    struct Case {
        const char* asked;
        const char* found;  // nullptr: not one of ours
    };
    const Case cases[] = {
        {".slc", ".slc"}, {"SLC", ".slc"}, {".Lp0", ".lp0"}, {"xsb", ".xsb"},
        {".txt", nullptr}, {"", nullptr}, {".sl", nullptr}, {".slcx", nullptr},
    };
    for (const Case& c : cases) {
        const AssociatedFileType* type = FindAssociatedFileType(c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(type, nullptr) << c.asked;
            EXPECT_FALSE(RegisterType(c.asked, folders_)) << c.asked;
        } else {
            ASSERT_NE(type, nullptr) << c.asked;
            EXPECT_STREQ(type->extension, c.found) << c.asked;
        }
    }
    EXPECT_FALSE(Exists(MimeAppsListPath(folders_)));
    // Every type is a type of its own, so each extension keeps its own default.
    std::map<std::string, int> seen;
    for (const AssociatedFileType& type : AssociatedFileTypes()) ++seen[type.mimeType];
    EXPECT_EQ(seen.size(), AssociatedFileTypes().size());
}

TEST_F(FileAssociationsTest, FoldersComeFromTheXdgVariablesElseTheHomeFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* dataHome;
        const char* configHome;
    };
    const Case cases[] = {
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/d/"}, {"XDG_CONFIG_HOME", "/c"}}, "/d", "/c"},
        {{{"HOME", "/h/"}}, "/h/.local/share", "/h/.config"},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}},
         "/h/.local/share", "/h/.config"},
    };
    for (const Case& c : cases) {
        const std::map<std::string, std::string> env = c.env;
        const DesktopFolders folders =
            UserDesktopFolders([&env](const char* name) -> std::optional<std::string> {
                auto it = env.find(name);
                if (it == env.end()) return std::nullopt;
                return it->second;
            });
        EXPECT_EQ(folders.dataHome, c.dataHome);
        EXPECT_EQ(folders.configHome, c.configHome);
    }
}

TEST_F(FileAssociationsTest, ProgramTypeIsADesktopEntryAndAMimePackage) {
    fs::create_directories(PathOf("bin/icons"));
    const std::string icon = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    WriteFile("bin/icons/boxwright.svg", icon);

    ASSERT_TRUE(RegisterProgramType(program_, folders_));

    const std::string entry = ReadFile(DesktopEntryPath(folders_));
    EXPECT_EQ(DesktopEntryPath(folders_), folders_.dataHome + "/applications/boxwright.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    EXPECT_EQ(EntryValue(entry, "Name"), "Boxwright");
    EXPECT_EQ(EntryValue(entry, "Exec"), program_ + " %f");
    EXPECT_EQ(EntryValue(entry, "Icon"), "boxwright");
    const std::string mimeTypes = EntryValue(entry, "MimeType").value_or("");
    const std::string package = ReadFile(MimePackagePath(folders_));
    for (const AssociatedFileType& type : AssociatedFileTypes()) {
        EXPECT_NE((";" + mimeTypes).find(";" + std::string(type.mimeType) + ";"),
                  std::string::npos)
            << type.mimeType;
        EXPECT_NE(package.find("<mime-type type=\"" + std::string(type.mimeType) + "\">"),
                  std::string::npos)
            << type.mimeType;
        EXPECT_NE(package.find("<glob pattern=\"*" + std::string(type.extension) +
                               "\" case-sensitive=\"false\"/>"),
                  std::string::npos)
            << type.extension;
    }
    EXPECT_EQ(ReadFile(folders_.dataHome + "/icons/hicolor/scalable/apps/boxwright.svg"), icon);

    if (OnPath("desktop-file-validate")) {
        const ToolResult validated =
            RunTool({"desktop-file-validate", DesktopEntryPath(folders_)}, {"PATH=/usr/bin:/bin"});
        EXPECT_EQ(validated.exitCode, 0) << validated.output;
    }

    ASSERT_TRUE(UnregisterProgramType(folders_));
    EXPECT_FALSE(Exists(DesktopEntryPath(folders_)));
    EXPECT_FALSE(Exists(MimePackagePath(folders_)));
    EXPECT_FALSE(Exists(folders_.dataHome + "/icons/hicolor/scalable/apps/boxwright.svg"));
    // Nothing to remove is no failure.
    EXPECT_TRUE(UnregisterProgramType(folders_));
}

TEST_F(FileAssociationsTest, ExecQuotesTheProgramPathWhereItNeedsQuoting) {
    struct Case {
        const char* path;
        const char* exec;  // as the file holds it
    };
    const Case cases[] = {
        {"/opt/bw/boxwright", "/opt/bw/boxwright %f"},
        {"/home/a b/boxwright", "\"/home/a b/boxwright\" %f"},
        {"/x/\"q\"$v`", "\"/x/\\\\\"q\\\\\"\\\\$v\\\\`\" %f"},
        {"/x/a\\b", "\"/x/a\\\\\\\\b\" %f"},
        {"/x/100%/bw", "/x/100%%/bw %f"},
        {"/x/it's", "\"/x/it's\" %f"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RegisterProgramType(c.path, folders_)) << c.path;
        EXPECT_EQ(EntryValue(ReadFile(DesktopEntryPath(folders_)), "Exec"), c.exec) << c.path;
    }
    // The desktop starts programs by absolute path only.
    EXPECT_FALSE(RegisterProgramType("boxwright", folders_));
    EXPECT_FALSE(RegisterProgramType("", folders_));
}

// One step on mimeapps.list: the whole file before and after.
TEST_F(FileAssociationsTest, RegisteringAndUnregisteringChangeOnlyTheTypesLines) {
    enum Op { Register, Unregister };
    struct Case {
        const char* name;
        std::optional<std::string> before;  // nothing: no file
        Op op;
        std::optional<std::string> after;
        bool registered;
    };
    const std::string ours = std::string(kXsb) + "=boxwright.desktop;";
    const std::string other = std::string(kXsb) + "=other.desktop;";
    const std::string backup = "\n[X-Boxwright Backup]\n" + other + "\n";
    const Case cases[] = {
        {"no file, no owner", std::nullopt, Register,
         "[Default Applications]\n" + ours + "\n", true},
        {"our line goes entirely", "[Default Applications]\n" + ours + "\n", Unregister, "",
         false},
        {"previous owner kept", "[Default Applications]\n" + other + "\n", Register,
         "[Default Applications]\n" + ours + "\n" + backup, true},
        {"previous owner put back", "[Default Applications]\n" + ours + "\n" + backup, Unregister,
         "[Default Applications]\n" + other + "\n", false},
        {"a list of owners is kept whole",
         "[Default Applications]\n" + std::string(kXsb) + " = a.desktop; b.desktop;\n", Register,
         "[Default Applications]\n" + ours + "\n\n[X-Boxwright Backup]\n" + kXsb +
             "=a.desktop; b.desktop;\n",
         true},
        {"appended after the group's last entry",
         "[Default Applications]\ntext/html=browser.desktop;\n\n# next\n[Added Associations]\n",
         Register,
         "[Default Applications]\ntext/html=browser.desktop;\n" + ours +
             "\n\n# next\n[Added Associations]\n",
         true},
        {"a stale backup goes when there is no owner",
         "[Default Applications]\n\n[X-Boxwright Backup]\n" + other + "\n", Register,
         "[Default Applications]\n" + ours + "\n", true},
        {"registering again keeps the backup", "[Default Applications]\n" + ours + "\n" + backup,
         Register, "[Default Applications]\n" + ours + "\n" + backup, true},
        {"a program that took the type over keeps it",
         "[Default Applications]\n" + std::string(kXsb) + "=taker.desktop;\n" + backup,
         Unregister, "[Default Applications]\n" + std::string(kXsb) + "=taker.desktop;\n",
         false},
        {"only the default group counts",
         "[Added Associations]\n" + ours + "\n", Register,
         "[Added Associations]\n" + ours + "\n\n[Default Applications]\n" + ours + "\n", true},
        {"nothing to unregister leaves no file", std::nullopt, Unregister, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folders_.configHome);
        if (c.before) SetMimeApps(*c.before);
        const bool ok = c.op == Register ? RegisterType(".xsb", folders_)
                                         : UnregisterType(".xsb", folders_);
        EXPECT_TRUE(ok);
        if (c.after) {
            EXPECT_EQ(MimeApps(), *c.after);
        } else {
            EXPECT_FALSE(Exists(MimeAppsListPath(folders_)));
        }
        EXPECT_EQ(IsTypeRegistered(".xsb", folders_), c.registered);
        EXPECT_EQ(IsTypeRegistered(".XSB", folders_), c.registered);
        EXPECT_FALSE(IsTypeRegistered(".slc", folders_));
    }
}

TEST_F(FileAssociationsTest, OtherLinesAndGroupsStayByteForByte) {
    const std::string slcOwner = MimeOf(".slc") + "=viewer.desktop;editor.desktop;";
    // Carriage returns, odd spacing, comments, a group given twice, no final line end.
    const std::string original =
        "# kept by hand\r\n"
        "[Added Associations]\n"
        "text/plain=editor.desktop;\n"
        + MimeOf(".xsb") + "=x.desktop;\n"
        "\n"
        "[Default Applications]\r\n"
        "text/html =  browser.desktop;\r\n"
        + slcOwner + "\n"
        "  # a comment in the group\n"
        "\n"
        "[Removed Associations]\n"
        "image/png=viewer.desktop;\n"
        "[Default Applications]\n"
        "image/jpeg=viewer.desktop;";
    SetMimeApps(original);

    for (const char* extension : {".slc", ".xsb", ".sls"})
        ASSERT_TRUE(RegisterType(extension, folders_)) << extension;
    const std::string registered = MimeApps();
    for (const char* extension : {".slc", ".xsb", ".sls"})
        EXPECT_TRUE(IsTypeRegistered(extension, folders_)) << extension;

    // Every line but the .slc default is still there, unchanged and in order.
    std::vector<std::string> before;
    std::stringstream in(original);
    for (std::string line; std::getline(in, line);)
        if (line != slcOwner) before.push_back(line);
    std::vector<std::string> after;
    std::stringstream out(registered);
    for (std::string line; std::getline(out, line);) after.push_back(line);
    std::size_t next = 0;
    for (const std::string& line : after)
        if (next < before.size() && line == before[next]) ++next;
    EXPECT_EQ(next, before.size()) << "lost or changed: " << before[std::min(next, before.size() - 1)]
                                   << "\n" << registered;
    EXPECT_NE(registered.find("[X-Boxwright Backup]\n" + slcOwner), std::string::npos)
        << registered;

    for (const char* extension : {".xsb", ".slc", ".sls"})
        ASSERT_TRUE(UnregisterType(extension, folders_)) << extension;
    EXPECT_EQ(MimeApps(), original);
}

TEST_F(FileAssociationsTest, ALinkedListIsWrittenThroughAndStaysALink) {
    fs::create_directories(PathOf("dotfiles"));
    fs::create_directories(folders_.configHome);
    const std::string target = WriteFile("dotfiles/mimeapps.list", "[Default Applications]\n");
    fs::create_symlink(target, MimeAppsListPath(folders_));

    ASSERT_TRUE(RegisterType(".slc", folders_));
    EXPECT_TRUE(fs::is_symlink(MimeAppsListPath(folders_)));
    EXPECT_EQ(ReadFile(target), "[Default Applications]\n" + MimeOf(".slc") + "=boxwright.desktop;\n");
    EXPECT_TRUE(IsTypeRegistered(".slc", folders_));
}

TEST_F(FileAssociationsTest, ChoicesMakeTheProgramTypeOnceAndRemoveItWithTheLastType) {
    const std::vector<AssociatedFileType>& types = AssociatedFileTypes();
    std::vector<bool> ticked(types.size(), false);
    auto registered = [&] {
        std::vector<bool> state;
        for (const AssociatedFileType& type : types)
            state.push_back(IsTypeRegistered(type.extension, folders_));
        return state;
    };
    SetMimeApps("[Default Applications]\n" + MimeOf(".xsb") + "=other.desktop;\n");

    ticked[7] = true;  // .slc
    ApplyFileTypeChoices(ticked, program_, folders_);
    EXPECT_EQ(registered(), ticked);
    ASSERT_TRUE(Exists(DesktopEntryPath(folders_)));
    ASSERT_TRUE(Exists(MimePackagePath(folders_)));

    // A mark in the entry shows whether the next choices write it again.
    const std::string marked = ReadFile(DesktopEntryPath(folders_)) + "# mark\n";
    ASSERT_TRUE(WriteFileBytes(DesktopEntryPath(folders_), marked));
    ticked[0] = true;  // .sls
    ticked[4] = true;  // .xsb, owned by another program
    ApplyFileTypeChoices(ticked, PathOf("bin/elsewhere"), folders_);
    EXPECT_EQ(registered(), ticked);
    EXPECT_EQ(ReadFile(DesktopEntryPath(folders_)), marked);

    // Fewer flags than types: the rest count as unticked.
    ApplyFileTypeChoices({true}, program_, folders_);
    EXPECT_EQ(registered(), (std::vector<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(ReadFile(DesktopEntryPath(folders_)), marked);
    EXPECT_NE(MimeApps().find(MimeOf(".xsb") + "=other.desktop;"), std::string::npos);

    ApplyFileTypeChoices(std::vector<bool>(types.size(), false), program_, folders_);
    EXPECT_EQ(registered(), std::vector<bool>(types.size(), false));
    EXPECT_FALSE(Exists(DesktopEntryPath(folders_)));
    EXPECT_FALSE(Exists(MimePackagePath(folders_)));
    EXPECT_EQ(MimeApps(), "[Default Applications]\n" + MimeOf(".xsb") + "=other.desktop;\n");
}

TEST_F(FileAssociationsTest, APathBlockedByAFileFailsAndLeavesNothingHalfDone) {
    struct Case {
        const char* blocked;  // under the scratch folder, a regular file in a folder's place
        bool programType;     // RegisterProgramType still succeeds
        bool type;            // RegisterType still succeeds
    };
    const Case cases[] = {
        {"home/.local/share/applications", false, true},
        {"home/.local/share/mime/packages", false, true},
        {"home/.config", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        fs::remove_all(PathOf("home"));
        fs::create_directories(fs::path(PathOf(c.blocked)).parent_path());
        WriteFile(c.blocked, "in the way");

        EXPECT_EQ(RegisterProgramType(program_, folders_), c.programType);
        EXPECT_EQ(Exists(DesktopEntryPath(folders_)), c.programType);
        EXPECT_EQ(Exists(MimePackagePath(folders_)), c.programType);
        EXPECT_EQ(RegisterType(".sls", folders_), c.type);
        EXPECT_EQ(IsTypeRegistered(".sls", folders_), c.type);
        // The dialog's choices report nothing and leave the real state to be read back.
        ApplyFileTypeChoices({false, false, false, false, false, false, false, true}, program_,
                             folders_);
        EXPECT_EQ(IsTypeRegistered(".slc", folders_), c.type);
    }
}

TEST_F(FileAssociationsTest, FoldersWithoutWriteRightsChangeNothing) {
    ApplyFileTypeChoices({false, false, false, false, false, false, false, true}, program_,
                         folders_);
    ASSERT_TRUE(IsTypeRegistered(".slc", folders_));
    const std::string list = MimeApps();
    const std::string entry = ReadFile(DesktopEntryPath(folders_));
    // Readable by everyone, writable by nobody; the rights come back however the test ends,
    // so that the folder can be removed.
    const std::vector<std::string> locked = {
        PathOf("home"), PathOf("home/.local"), folders_.dataHome, folders_.configHome,
        folders_.dataHome + "/applications", folders_.dataHome + "/mime",
        folders_.dataHome + "/mime/packages"};
    struct Unlock {
        const std::vector<std::string>& folders;
        ~Unlock() {
            for (const std::string& folder : folders) ::chmod(folder.c_str(), 0700);
        }
    } unlock{locked};
    ::chmod(Path().c_str(), 0755);
    for (const std::string& folder : locked) ASSERT_EQ(::chmod(folder.c_str(), 0555), 0) << folder;
    ::chmod(MimeAppsListPath(folders_).c_str(), 0444);

    const DesktopFolders folders = folders_;
    const std::string program = program_;
    const test::ChildOutcome outcome = test::RunInChild([&]() -> std::string {
        // Root writes anywhere; the rights bite for an ordinary user.
        if (::geteuid() == 0) {
            const std::string why = test::BecomeNobody();
            if (!why.empty()) return why;
        }
        std::string answers;
        answers += UnregisterType(".slc", folders) ? 'T' : 'F';
        answers += RegisterType(".xsb", folders) ? 'T' : 'F';
        answers += RegisterProgramType(program, folders) ? 'T' : 'F';
        answers += UnregisterProgramType(folders) ? 'T' : 'F';
        ApplyFileTypeChoices({true}, program, folders);
        ApplyFileTypeChoices({}, program, folders);
        answers += IsTypeRegistered(".slc", folders) ? 'T' : 'F';
        answers += IsTypeRegistered(".sls", folders) ? 'T' : 'F';
        return answers;
    });
    ASSERT_TRUE(outcome.exited);
    if (outcome.output.rfind("cannot change", 0) == 0) GTEST_SKIP() << outcome.output;
    // Unregister, register, program type and its removal fail; .slc stays registered.
    EXPECT_EQ(outcome.output, "FFFFTF");
    EXPECT_EQ(MimeApps(), list);
    EXPECT_EQ(ReadFile(DesktopEntryPath(folders_)), entry);
    EXPECT_TRUE(Exists(MimePackagePath(folders_)));
}

// What the desktop's own helpers make of our files, with the home folder pointed at ours.
TEST_F(FileAssociationsTest, DesktopHelpersSeeOurTypesAndDefaults) {
    for (const char* tool : {"xdg-mime", "update-mime-database", "update-desktop-database", "mimetype"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (xdg-utils, shared-mime-info, "
                         << "desktop-file-utils, libfile-mimeinfo-perl)";
    const std::string slc = MimeOf(".slc");
    fs::create_directories(PathOf("etc-xdg"));
    fs::create_directories(folders_.dataHome + "/applications");
    // Another program that handles .slc files as well, named so that the desktop's own
    // fallback (the first handler in alphabetical order) would pick it: only mimeapps.list
    // can make ours the default.
    const std::string otherProgram = MakeProgram("bin/other");
    WriteFile("home/.local/share/applications/aviewer.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=" + otherProgram +
                  " %f\nMimeType=" + slc + ";\n");
    SetMimeApps("[Default Applications]\n" + slc + "=aviewer.desktop;\n");

    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {
        "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
        "HOME=" + PathOf("home"),
        "XDG_DATA_HOME=" + folders_.dataHome,
        "XDG_CONFIG_HOME=" + folders_.configHome,
        "XDG_CONFIG_DIRS=" + PathOf("etc-xdg"),
        "XDG_DATA_DIRS=/usr/local/share:/usr/share",
        "LC_ALL=C",
    };
    auto defaultFor = [&](const std::string& mimeType) {
        return RunTool({"xdg-mime", "query", "default", mimeType}, environment).output;
    };
    ASSERT_EQ(defaultFor(slc), "aviewer.desktop");

    ApplyFileTypeChoices({false, false, false, false, false, false, false, true}, program_,
                         folders_);
    EXPECT_EQ(defaultFor(slc), "boxwright.desktop");

    struct Sample {
        const char* name;
        std::string bytes;
        const char* extension;  // whose type it must get
    };
    const Sample samples[] = {
        {"levels.slc", "<?xml version=\"1.0\"?>\n<collection/>\n", ".slc"},
        {"LEVELS.SLC", "<?xml version=\"1.0\"?>\n<collection/>\n", ".slc"},
        {"set.sls", std::string("SLS\x01title", 9), ".sls"},
        {"levels.xsb", "#####\n#@$.#\n#####\n", ".xsb"},
        {"pack-without-extension", std::string("Plov level pack\x1a\x11", 17) + std::string(40, '\0'),
         ".lp0"},
        {"board-without-extension", "DozuRavA" + std::string(612, '\x01'), ".sxl"},
    };
    fs::create_directories(PathOf("files"));
    for (const Sample& sample : samples) {
        const std::string file = WriteFile("files/" + std::string(sample.name), sample.bytes);
        const ToolResult type = RunTool({"xdg-mime", "query", "filetype", file}, environment);
        EXPECT_EQ(type.output, MimeOf(sample.extension)) << sample.name;
    }

    ApplyFileTypeChoices({}, program_, folders_);
    EXPECT_EQ(defaultFor(slc), "aviewer.desktop");
    // Without our package the desktop no longer knows the type.
    const ToolResult after = RunTool(
        {"xdg-mime", "query", "filetype", PathOf("files/levels.slc")}, environment);
    EXPECT_NE(after.output, slc);
}

}  // namespace
}  // namespace bw
