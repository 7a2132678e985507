// boxwright-solve: the console solver. Reads a board file (one text row per board row),
// solves it with our own solver and prints "Solution: " and the letters.
//
//   boxwright-solve -x N [-q] [-t] [-m] [-s SECONDS] [-j THREADS] FILE
//     -x N   memory budget of 2^(N+5) bytes: 19 is 16 MB, 20 is 32 MB ... 25 is 1 GB
//     -q     no progress lines
//     -t     a closing line with the time taken and the positions searched
//     -m     fewest moves (else fewest pushes)
//     -s     give up after that many seconds (default: only the memory limits the search)
//     -j     threads (2: the optimal and the fast search side by side)
// Exit status: 0 solved, 1 no solution found, 2 bad arguments or file.

#include "level/LevelSet.h"
#include "platform/Lines.h"
#include "solve/Solve.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void OnSignal(int) { stopRequested.store(true); }

int Usage(const char* message) {
    std::fprintf(stderr, "boxwright-solve: %s\n", message);
    std::fprintf(stderr, "usage: boxwright-solve -x N [-q] [-t] [-m] [-s SECONDS] [-j THREADS] FILE\n");
    return 2;
}

bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// The board rows of the file: line ends LF or CR LF, blank lines before and after the
// board dropped. False when the file cannot be read or holds no board.
bool ReadBoard(const std::string& path, bw::StoredLevel& level, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "cannot read " + path;
        return false;
    }
    std::vector<std::string_view> lines;
    bw::ForEachLine(bytes, [&](const bw::TextLine& line) {
        std::string_view text = line.text;
        // A last line without LF loses a closing CR too.
        if (!line.ended && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        lines.push_back(text);
    });
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    if (first == lines.size()) {
        why = path + " holds no board";
        return false;
    }
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (lines[i].find_first_not_of("# .$*@+-_") != std::string_view::npos) {
            why = path + " holds a character that is no square";
            return false;
        }
    }
    if (!level.SetBoardFromLines(std::span<const std::string_view>(lines).subspan(first))) {
        why = path + " holds a board larger than 255 by 255";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long memoryExponent = -1, seconds = 0, threads = 1;
    bool quiet = false, timing = false, moves = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-x" || arg == "-s" || arg == "-j") {
            if (i + 1 >= argc) return Usage("an option lacks its value");
            long value = 0;
            const bool ok = arg == "-x"   ? ParseNumber(argv[i + 1], 19, 25, value)
                            : arg == "-s" ? ParseNumber(argv[i + 1], 1, 1000000, value)
                                          : ParseNumber(argv[i + 1], 1, 64, value);
            if (!ok) return Usage("an option has a value out of range (-x takes 19 to 25)");
            (arg == "-x" ? memoryExponent : arg == "-s" ? seconds : threads) = value;
            ++i;
        } else if (arg == "-q") {
            quiet = true;
        } else if (arg == "-t") {
            timing = true;
        } else if (arg == "-m") {
            moves = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option");
        } else if (file.empty()) {
            file = std::string(arg);
        } else {
            return Usage("more than one file");
        }
    }
    if (memoryExponent < 0) return Usage("-x is missing");
    if (file.empty()) return Usage("the board file is missing");

    bw::StoredLevel level;
    std::string why;
    if (!ReadBoard(file, level, why)) {
        std::fprintf(stderr, "boxwright-solve: %s\n", why.c_str());
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    bw::SolveOptions options;
    options.memoryBytes = std::size_t(1) << (memoryExponent + 5);
    options.optimize = moves ? bw::SolveOptimize::Moves : bw::SolveOptimize::Pushes;
    options.timeLimitSeconds = double(seconds);
    options.threads = int(threads);

    auto lastLine = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    const bw::SolveStatusFunction progress = [&](const bw::SolveStatus& s) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLine < std::chrono::seconds(1)) return;
        lastLine = now;
        std::printf("%s\n", s.Text().c_str());
        std::fflush(stdout);
    };
    const bw::SolveResult result = bw::Solve(level, options, &stopRequested, quiet ? bw::SolveStatusFunction{} : progress);

    int status = 1;
    if (result.code == bw::SolveCode::Solved) {
        if (!quiet)
            std::printf("Solved: %u moves, %u pushes%s\n", result.moveCount, result.pushCount,
                        result.optimal ? (moves ? " (fewest moves)" : " (fewest pushes)") : "");
        // One write, so that a reader of the pipe finds the whole line in one piece.
        const std::string line = "Solution: " + result.moves + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        status = 0;
    } else {
        const char* what = result.code == bw::SolveCode::Invalid      ? "Invalid level"
                           : result.code == bw::SolveCode::Unsolvable ? "No solution exists"
                           : result.code == bw::SolveCode::GaveUp     ? "Gave up"
                                                                      : "Failure";
        std::printf("%s: %s\n", what, result.reason.c_str());
    }
    if (timing)
        std::printf("Time: %.3f s, %llu positions\n", result.seconds,
                    static_cast<unsigned long long>(result.positions));
    std::fflush(stdout);
    return status;
}
