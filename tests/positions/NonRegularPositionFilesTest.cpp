// Position files that are not regular files give nothing, at once: reading a device or a
// pipe without the check would never end or wait forever.
#include "positions/PositionImport.h"
#include "positions/PositionStore.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bw {
namespace {

class NonRegularPositionFiles : public test::ScratchFolder {
protected:
    NonRegularPositionFiles() : ScratchFolder("bw-nonregular-positions-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        ::alarm(120);  // a reader that waits on the pipe ends the run instead of hanging it
    }
    void TearDown() override {
        ::alarm(0);
        ScratchFolder::TearDown();
    }

    std::vector<std::string> NonRegulars() {
        const std::string pipe = PathOf("pipe");
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        return {"/dev/zero", pipe, Path()};
    }
};

TEST_F(NonRegularPositionFiles, ReadGivesNoRecords) {
    for (const std::string& path : NonRegulars()) EXPECT_TRUE(ReadPositions(path).empty()) << path;
}

TEST_F(NonRegularPositionFiles, ImportsCannotOpenThemAndWriteNothing) {
    const std::string general = PathOf("general.pos");
    for (const std::string& path : NonRegulars()) {
        const ImportOutcome movies = ImportMovies(path, general);
        EXPECT_EQ(movies.result, ImportCannotOpen) << path;
        EXPECT_EQ(movies.added, 0u) << path;
        const ImportOutcome lines = ImportPositionFile(path, general);
        EXPECT_EQ(lines.result, ImportCannotOpen) << path;
        EXPECT_EQ(lines.added, 0u) << path;
    }
    EXPECT_TRUE(ReadFile(general).empty());
}

}  // namespace
}  // namespace bw
