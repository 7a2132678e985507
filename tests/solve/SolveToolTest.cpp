// boxwright-solve run as a program, with board files as the pipe-driven plug-in writes
// them.
#include "level/LevelSet.h"
#include "solve/Exhaustive.h"
#include "solve/Solve.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bw {
namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

class SolveTool : public test::ScratchFolder {
protected:
    SolveTool() : ScratchFolder("bw-solve-") {}

    Ran Run(const std::vector<std::string>& args) {
        const std::string outPath = PathOf("stdout.capture"), errPath = PathOf("stderr.capture");
        std::vector<std::string> strings{BW_SOLVE_PATH};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Ran r;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << BW_SOLVE_PATH;
            return r;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
        r.out = ReadFile(outPath);
        r.err = ReadFile(errPath);
        return r;
    }

    // The board as the plug-in writes it: every row its full width, CR LF after each.
    std::string Board(const std::string& name, const std::vector<std::string>& rows) {
        std::string bytes;
        for (const auto& r : rows) bytes += r + "\r\n";
        return WriteFile(name, bytes);
    }

    static std::string SolutionOf(const std::string& out) {
        const std::size_t at = out.find("Solution: ");
        if (at == std::string::npos) return "";
        const std::size_t start = at + 10;
        return out.substr(start, out.find('\n', start) - start);
    }

    static StoredLevel LevelOf(const std::vector<std::string>& rows) {
        std::vector<std::string_view> views(rows.begin(), rows.end());
        StoredLevel level;
        EXPECT_TRUE(level.SetBoardFromLines(views));
        return level;
    }
};

const std::vector<std::string> Puzzle = {"########", "#      #", "# $$ @ #", "#  ..  #", "########"};

TEST_F(SolveTool, BadArgumentsAndFilesExitWithTwo) {
    const std::string good = Board("good.txt", Puzzle);
    const std::string odd = WriteFile("odd.txt", "#####\r\n#@$x#\r\n#####\r\n");
    const std::string empty = WriteFile("empty.txt", "\r\n\r\n");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {good},                              // -x missing
        {"-x", "20"},                        // no file
        {"-x", "18", good},                  // budget out of range
        {"-x", "26", good},
        {"-x", "twenty", good},
        {"-x"},
        {"-x", "20", "-z", good},            // unknown option
        {"-x", "20", good, good},            // two files
        {"-x", "20", PathOf("missing.txt")},
        {"-x", "20", odd},
        {"-x", "20", empty},
        {"-x", "20", "-s", "0", good},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        const Ran r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST_F(SolveTool, PrintsASolutionThatSolves) {
    const std::string file = Board("level.txt", Puzzle);
    const StoredLevel level = LevelOf(Puzzle);
    // As the plug-in calls it: the two blanks where -m is left out do not matter here.
    const Ran quiet = Run({"-x", "19", "-q", "-t", file});
    ASSERT_EQ(quiet.status, 0) << quiet.out << quiet.err;
    const std::string letters = SolutionOf(quiet.out);
    EXPECT_TRUE(ReplaySolves(level, letters)) << quiet.out;
    int pushes = 0;
    for (char c : letters) pushes += (c >= 'A' && c <= 'Z');
    EXPECT_EQ(pushes, test::FewestPushes(Puzzle));
    // -q leaves the solution line and the -t line only.
    EXPECT_EQ(quiet.out.rfind("Solution: ", 0), 0u) << quiet.out;
    EXPECT_NE(quiet.out.find("\nTime: "), std::string::npos) << quiet.out;
    EXPECT_EQ(std::count(quiet.out.begin(), quiet.out.end(), '\n'), 2);

    const Ran talkative = Run({"-x", "20", file});
    ASSERT_EQ(talkative.status, 0);
    EXPECT_NE(talkative.out.find("Solved: "), std::string::npos) << talkative.out;
    EXPECT_EQ(talkative.out.find("Time: "), std::string::npos);
    EXPECT_TRUE(ReplaySolves(level, SolutionOf(talkative.out)));
}

TEST_F(SolveTool, MovesOptionGivesFewestMoves) {
    const std::vector<std::string> rows = {"#######", "#.  # #", "#.$$  #", "#  #@ #", "#  $  #", "#. ####", "####"};
    std::vector<std::string> full = rows;
    for (auto& r : full) r.resize(7, '#');
    const std::string file = Board("level.txt", full);
    const Ran r = Run({"-x", "20", "-q", "-m", file});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string letters = SolutionOf(r.out);
    EXPECT_TRUE(ReplaySolves(LevelOf(full), letters));
    EXPECT_EQ(int(letters.size()), test::FewestMoves(full));
}

TEST_F(SolveTool, LevelsWithoutSolutionExitWithOne) {
    struct Case {
        std::vector<std::string> rows;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"#######", "#@$$..#", "#######"}, "No solution exists"},
        {{"#####", "# $.#", "#####"}, "Invalid level"},
        {{"#####", "#@ .#", "#####"}, "Invalid level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Ran r = Run({"-x", "19", "-q", Board("level.txt", c.rows)});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.find("Solution: "), std::string::npos);
        EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << r.out;
    }
}

TEST_F(SolveTool, TimeLimitEndsTheSearch) {
    // A wide hall with many objects, two of which stand side by side against the top wall
    // where neither can ever be pushed: no solution, but only a search of every position
    // of the other objects would show it. The program must end soon after the time given.
    std::vector<std::string> rows(22, "#" + std::string(40, ' ') + "#");
    rows.front() = rows.back() = std::string(42, '#');
    rows[1][20] = rows[1][21] = '$';
    rows[1][5] = rows[1][6] = '.';
    for (int i = 0; i < 28; ++i) {
        rows[std::size_t(4 + (i % 7) * 2)][std::size_t(6 + (i / 7) * 8)] = '$';
        rows[std::size_t(4 + (i % 7) * 2)][std::size_t(9 + (i / 7) * 8)] = '.';
    }
    rows[20][1] = '@';
    const auto started = std::chrono::steady_clock::now();
    const Ran r = Run({"-x", "22", "-q", "-s", "1", Board("level.txt", rows)});
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.rfind("Gave up: ", 0) == 0 || r.out.rfind("No solution exists", 0) == 0) << r.out;
}

}  // namespace
}  // namespace bw
