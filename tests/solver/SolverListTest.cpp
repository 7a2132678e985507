// The host's pure part: listing, names, limits, board encoding, message keys, and the
// plug-in header's record as C and C++ lay it out.
#include "solver/SolverHost.h"

#include "level/LevelSet.h"
#include "support/ScratchFolder.h"

#include <boxwright/solver_plugin.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
std::size_t BwCStatusSize(void);
std::size_t BwCStatusTextOffset(void);
std::size_t BwCStatusReservedOffset(void);
}

namespace bw {
namespace {

StoredLevel LevelOf(std::vector<std::string_view> rows) {
    StoredLevel level;
    EXPECT_TRUE(level.SetBoardFromLines(rows));
    return level;
}

TEST(SolverMessageKeyTest, EveryCodeHasItsMessage) {
    const struct {
        int code;
        const char* key;
    } cases[] = {
        {0, "frmSolver_sFailure"},  // the dialog closes instead of showing it
        {1, "frmSolver_sConstraintsNotMet"},
        {2, "frmSolver_sInvalid"},
        {3, "frmSolver_sImpossible"},
        {4, "frmSolver_sGiveUp"},
        {5, "frmSolver_sSolutionTooLong"},
        {6, "frmSolver_sInvalidConfiguration"},
        {7, "frmSolver_sFailure"},
        {8, "frmSolver_sGiveUp"},
        {9, "frmSolver_sGiveUp"},
        {10, "frmSolver_sFailure"},
        {-1, "frmSolver_sFailure"},
        {1 << 30, "frmSolver_sFailure"},
    };
    for (const auto& c : cases) EXPECT_STREQ(SolverMessageKey(c.code), c.key) << c.code;
}

class ListSolversTest : public test::ScratchFolder {
protected:
    ListSolversTest() : ScratchFolder("bw-solver-list-") {}
};

TEST_F(ListSolversTest, LibrariesInByteOrderWithoutFoldersOrOtherFiles) {
    namespace fs = std::filesystem;
    for (const char* name : {"a.so", "B.so", "_x.so", "z.so.1", "notes.txt", "upper.SO", "so"})
        WriteFile(name, "");
    fs::create_directory(PathOf("folder.so"));
    fs::create_symlink(PathOf("a.so"), PathOf("link.so"));
    fs::create_symlink(PathOf("folder.so"), PathOf("folderlink.so"));
    fs::create_symlink(PathOf("missing"), PathOf("dangling.so"));
    ASSERT_EQ(::mkfifo(PathOf("pipe.so").c_str(), 0600), 0);

    const std::vector<std::string> expected = {PathOf("B.so"), PathOf("_x.so"), PathOf("a.so"),
                                               PathOf("link.so")};
    EXPECT_EQ(ListSolvers(Path()), expected);
    // Without the closing "/" the paths are the same.
    EXPECT_EQ(ListSolvers(Path().substr(0, Path().size() - 1)), expected);
}

TEST_F(ListSolversTest, MissingOrEmptyFolderListsNothing) {
    EXPECT_TRUE(ListSolvers(Path()).empty());
    EXPECT_TRUE(ListSolvers(PathOf("none/")).empty());
    EXPECT_TRUE(ListSolvers("").empty());
    WriteFile("file.so", "");
    EXPECT_TRUE(ListSolvers(PathOf("file.so")).empty()) << "a file is no folder";
}

TEST(SolverDisplayNameTest, NameThenFileNameThenSolver) {
    SolverProbe named;
    named.loaded = true;
    named.hasName = true;
    named.name = "Fast solver";
    SolverProbe emptyName = named;
    emptyName.name = "";
    SolverProbe nameless;
    nameless.loaded = true;
    SolverProbe notLoaded = named;
    notLoaded.loaded = false;

    const struct {
        const char* path;
        const SolverProbe* probe;
        const char* shown;
    } cases[] = {
        {"/p/solvers/Fast.so", &named, "Fast solver"},
        {"/p/solvers/Fast.so", &emptyName, ""},  // a name that did not fit was not written
        {"/p/solvers/Fast.so", &nameless, "Fast"},
        {"/p/solvers/Fast.so", &notLoaded, "Fast"},
        {"Plain.so", &nameless, "Plain"},
        {"/p/solvers/.so", &nameless, ".so"},
        {"/p/solvers/", &nameless, "Solver"},
        {"", &nameless, "Solver"},
    };
    for (const auto& c : cases) EXPECT_EQ(SolverDisplayName(c.path, *c.probe), c.shown) << c.path;
}

TEST(ExceedsConstraintsTest, OnlyLimitsThatAreSetAndPassed) {
    auto wide = [](int width, int height, int objects) {
        StoredLevel level{std::uint8_t(width), std::uint8_t(height)};
        for (int i = 0; i < objects; ++i)
            level.SetSquare(std::uint8_t(i % width), std::uint8_t(i / width), i % 2 ? Object : ObjectStore);
        return level;
    };
    const SolverConstraints none{0, 0, 0};
    const SolverConstraints limits{32, 20, 64};
    const SolverConstraints onlyObjects{0, 0, 3};
    const struct {
        StoredLevel level;
        const SolverConstraints* limits;
        bool exceeds;
    } cases[] = {
        {wide(255, 255, 1000), &none, false},
        {wide(32, 20, 64), &limits, false},
        {wide(33, 3, 0), &limits, true},
        {wide(3, 21, 0), &limits, true},
        {wide(32, 20, 65), &limits, true},
        {wide(255, 255, 3), &onlyObjects, false},
        {wide(5, 5, 4), &onlyObjects, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceedsConstraints(c.level, *c.limits), c.exceeds)
            << int(c.level.GetWidth()) << "x" << int(c.level.GetHeight()) << " with "
            << c.level.CountObjects() << " objects";
}

TEST(EncodeSolverBoardTest, RowByRowWithWallsOutside) {
    // Outside the walls the squares are None; the plug-in sees walls there.
    const StoredLevel level = LevelOf({
        "  #####",
        "###  .#",
        "#@$ *+#",
        "#######",
    });
    EXPECT_EQ(EncodeSolverBoard(level),
              "#######"
              "###  .#"
              "#@$ *+#"
              "#######");

    StoredLevel codes(3, 2);
    const Square row0[] = {Ground, Store, Object};
    const Square row1[] = {ObjectStore, Mover, Wall};
    for (int x = 0; x < 3; ++x) {
        codes.SetSquare(std::uint8_t(x), 0, row0[x]);
        codes.SetSquare(std::uint8_t(x), 1, row1[x]);
    }
    EXPECT_EQ(EncodeSolverBoard(codes), " .$*@#");
    codes.SetSquare(1, 1, MoverStore);
    codes.SetSquare(0, 0, None);
    EXPECT_EQ(EncodeSolverBoard(codes), "#.$*+#");
}

TEST(PluginHeaderTest, RecordAndSizesAsTheContractSays) {
    EXPECT_EQ(sizeof(SolverStatus), 292u);
    EXPECT_EQ(BwCStatusSize(), sizeof(SolverStatus));
    EXPECT_EQ(BwCStatusTextOffset(), 32u);
    EXPECT_EQ(BwCStatusReservedOffset(), 4u);
    EXPECT_EQ(BW_SOLVER_SOLUTION_SIZE, SolverSolutionBufferSize);
    EXPECT_EQ(BW_SOLVER_NAME_SIZE, SolverMenuNameSize);
    EXPECT_EQ(BW_SOLVER_CAPTION_NAME_SIZE, SolverCaptionNameSize);
    const int pairs[][2] = {
        {BW_SOLVER_OK, SolverOk},
        {BW_SOLVER_CONSTRAINTS_NOT_MET, SolverConstraintsNotMet},
        {BW_SOLVER_INVALID, SolverInvalid},
        {BW_SOLVER_IMPOSSIBLE, SolverImpossible},
        {BW_SOLVER_GIVE_UP, SolverGiveUp},
        {BW_SOLVER_SOLUTION_TOO_LONG, SolverSolutionTooLong},
        {BW_SOLVER_INVALID_CONFIGURATION, SolverInvalidConfiguration},
        {BW_SOLVER_FAILURE, SolverFailure},
    };
    for (const auto& p : pairs) EXPECT_EQ(p[0], p[1]);
    // The board characters are the ones the encoder writes.
    StoredLevel all(7, 1);
    const Square codes[] = {Wall, Ground, Store, Object, ObjectStore, Mover, MoverStore};
    for (int x = 0; x < 7; ++x) all.SetSquare(std::uint8_t(x), 0, codes[x]);
    const char expected[] = {BW_BOARD_WALL,         BW_BOARD_GROUND, BW_BOARD_STORE,
                             BW_BOARD_OBJECT,       BW_BOARD_OBJECT_STORE,
                             BW_BOARD_MOVER,        BW_BOARD_MOVER_STORE};
    EXPECT_EQ(EncodeSolverBoard(all), std::string(expected, 7));
}

}  // namespace
}  // namespace bw
