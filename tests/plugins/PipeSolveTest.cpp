// The pipe-driven stub's pieces without a child process: the words of its command, the
// board file's text, and the search for the solution in output that comes in pieces.
#include "PipeSolverStub/PipeSolve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::pipestub {
namespace {

TEST(PipeStubCommand, WordsAreSeparateArgumentsWithoutAnEmptyOne) {
    struct Case {
        SolveSettings settings;
        std::vector<std::string> words;
        const char* line;
    };
    const Case cases[] = {
        {{"/opt/rbox", 22, 1}, {"/opt/rbox", "-x", "22", "-q", "-t", "-m", "/tmp/rbxA"},
         "/opt/rbox -x 22 -q -t -m /tmp/rbxA"},
        {{"/opt/rbox", 19, 0}, {"/opt/rbox", "-x", "19", "-q", "-t", "/tmp/rbxA"},
         "/opt/rbox -x 19 -q -t /tmp/rbxA"},
        // Any method but 0 asks for moves; the memory value goes on as it is.
        {{"/my solvers/r box", -4, 7}, {"/my solvers/r box", "-x", "-4", "-q", "-t", "-m", "/tmp/rbxA"},
         "/my solvers/r box -x -4 -q -t -m /tmp/rbxA"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> words = CommandArguments(c.settings, "/tmp/rbxA");
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(CommandLineText(words), c.line);
    }
}

TEST(PipeStubBoard, RowsAreWrittenAtTheirWidthWithCrLf) {
    char row0[] = "#####", row1[] = "#@$.#xx", row2[] = "#####";
    char* rows[] = {row0, row1, row2};
    // Rows carry no terminator: only width characters of each are the board's.
    EXPECT_EQ(BoardFileText(5, 3, rows), "#####\r\n#@$.#\r\n#####\r\n");
    EXPECT_EQ(BoardFileText(3, 1, rows), "###\r\n");
    EXPECT_EQ(BoardFileText(0, 3, rows), "");
    EXPECT_EQ(BoardFileText(5, 3, nullptr), "");
}

// Every way the output may be cut: whole, into single bytes, and in two at every place.
std::vector<std::vector<std::string>> Cuts(const std::string& output) {
    std::vector<std::vector<std::string>> cuts = {{output}, {}};
    for (char c : output) cuts[1].push_back(std::string(1, c));
    for (std::size_t i = 1; i < output.size(); ++i) cuts.push_back({output.substr(0, i), output.substr(i)});
    return cuts;
}

TEST(PipeStubOutput, TheSolutionIsFoundWhereverTheOutputIsCut) {
    struct Case {
        const char* output;
        const char* solution;
    };
    const Case cases[] = {
        {"Solution: uuLLdr\n", "uuLLdr"},
        {"Solution: uuLLdr\r\nTime: 0.1 s\r\n", "uuLLdr"},
        {"searching...\nSolution: uuLLdr", "uuLLdr"},  // ends with the last byte
        {"Solution: RuLd3r\n", "RuLd"},                // the first other character ends it
        {"Solution: uUx", "uU"},
        {"Solution: \n", ""},
        {"Solution:uuLL\nsolution: dd\nSolution  rr\n", ""},  // no marker as it is written
        {"Solution: uu\nSolution: RR\n", "RR"},          // a later one replaces the first
        {"SSolution: dd\n", "dd"},
        {"Solution: Solution: lr\n", "lr"},
        {"No solution exists: boxes stuck\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& pieces : Cuts(c.output)) {
            SolutionScanner scanner(100);
            for (const std::string& piece : pieces) scanner.Feed(piece);
            EXPECT_EQ(scanner.Solution(), c.solution) << c.output << " in " << pieces.size() << " pieces";
            EXPECT_FALSE(scanner.Overflowed());
        }
    }
}

TEST(PipeStubOutput, LettersBeyondTheLimitAreNotKept) {
    struct Case {
        const char* output;
        std::size_t limit;
        const char* solution;
        bool overflowed;
    };
    const Case cases[] = {
        {"Solution: uuLLdr\n", 6, "uuLLdr", false},
        {"Solution: uuLLdr\n", 5, "uuLLd", true},
        {"Solution: uuLLdr\n", 0, "", true},
        // A later solution that fits puts the earlier overflow right.
        {"Solution: uuLLdr\nSolution: R\n", 3, "R", false},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& pieces : Cuts(c.output)) {
            SolutionScanner scanner(c.limit);
            for (const std::string& piece : pieces) scanner.Feed(piece);
            EXPECT_EQ(scanner.Solution(), c.solution) << c.output << " limit " << c.limit;
            EXPECT_EQ(scanner.Overflowed(), c.overflowed) << c.output << " limit " << c.limit;
        }
    }
}

}  // namespace
}  // namespace bw::pipestub
