// The general list in the folder every player of the machine shares: a file made there is
// writable by all, whatever the maker's umask, while only its maker may replace it. The
// players are unprivileged users in forked children; without root the test of two
// players cannot change users and is skipped.
#include "positions/PositionStore.h"

#include "platform/Folders.h"
#include "positions/PositionsTestSupport.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::Record;

class SharedGeneralFile : public test::ScratchFolder {
protected:
    SharedGeneralFile() : ScratchFolder("bw-shared-general-") {}

    // What the store makes of a new file in a folder of that mode, under a umask that
    // takes every right from the others.
    mode_t ModeOfNewFile(const std::string& name, mode_t folderMode) {
        const std::string folder = PathOf(name);
        EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
        EXPECT_EQ(::chmod(folder.c_str(), folderMode), 0);
        const test::ChildOutcome child = test::RunInChild([&] {
            ::umask(077);
            if (AppendPosition(folder + "/GeneralSaves.sav", Record(1, true, "a", "r", 0)) !=
                StoreResult::Done)
                return std::string("append failed");
            struct stat st {};
            ::stat((folder + "/GeneralSaves.sav").c_str(), &st);
            return std::to_string(st.st_mode & 07777);
        });
        EXPECT_TRUE(child.exited);
        return mode_t(std::stoul(child.output.empty() ? "0" : child.output));
    }
};

TEST_F(SharedGeneralFile, ANewFileIsOpenToEveryPlayerOnlyInASharedFolder) {
    struct Case {
        const char* folder;
        mode_t folderMode, fileMode;
    };
    for (const Case c : {Case{"shared", 01777, 0666}, Case{"own", 0755, 0600},
                         Case{"writable-but-not-sticky", 0777, 0600}})
        EXPECT_EQ(ModeOfNewFile(c.folder, c.folderMode), c.fileMode) << c.folder;
}

TEST_F(SharedGeneralFile, EveryPlayerAddsButOnlyTheMakerReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing between players needs root";
    ASSERT_EQ(::chmod(Path().c_str(), 0755), 0);  // the players must reach the folder
    const std::string folder = PathOf("Boxwright/");
    ASSERT_TRUE(MakeSharedFolder(folder));
    const std::string file = folder + "GeneralSaves.sav";

    const PositionData a = Record(1, true, "first player", "rR", 1);
    const PositionData b = Record(2, true, "second player", "lL", 1);
    const PositionData c = Record(3, false, "second player", "u", 0);
    constexpr uid_t First = 65534, Second = 65533;
    struct Step {
        const char* what;
        uid_t player;
        std::function<StoreResult()> act;
        StoreResult expected;
        std::vector<std::string> names;  // the records' names after the step
    };
    const std::vector<Step> steps = {
        {"the first player makes the file", First, [&] { return AppendPosition(file, a); },
         StoreResult::Done, {"first player"}},
        {"the second adds to it", Second, [&] { return AppendPosition(file, b); },
         StoreResult::Done, {"first player", "second player"}},
        {"the second cannot replace it to delete a record", Second,
         [&] { return DeletePosition(file, a); }, StoreResult::Failed,
         {"first player", "second player"}},
        {"the maker can", First, [&] { return DeletePosition(file, b); }, StoreResult::Done,
         {"first player"}},
        {"the new file is open to the others again", Second, [&] { return AppendPosition(file, c); },
         StoreResult::Done, {"first player", "second player"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const test::ChildOutcome child = test::RunInChild([&] {
            ::umask(022);
            if (std::string e = test::BecomeUser(step.player); !e.empty()) return e;
            return std::to_string(int(step.act()));
        });
        ASSERT_TRUE(child.exited);
        ASSERT_EQ(child.output, std::to_string(int(step.expected)));
        std::vector<std::string> names;
        for (const PositionData& r : ReadPositions(file)) names.push_back(r.name);
        EXPECT_EQ(names, step.names);
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{"GeneralSaves.sav"})
            << "no temporary file is left";
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
    }
}

}  // namespace
}  // namespace bw
