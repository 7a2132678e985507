// A stand-in console solver that does what its script says, for the pipe-driven stub's
// tests. The script comes in BW_SCRIPTED_SOLVER: steps separated by "|", each run in
// order, every write unbuffered so that each one reaches the pipe as a piece of its own.
//   out=TEXT     write TEXT to standard output ("\n", "\r", "\\" and "\p" (a bar) escaped)
//   err=TEXT     the same to standard error
//   sleep=MS     wait
//   touch=PATH   make an empty file (tells the test a point was reached)
//   pid=PATH     write this process's id to PATH
//   report=PATH  write the arguments, one "arg=" line each, and the mode of the last one
//                as "mode=" octal; its bytes are copied to PATH.board
//   orphan=PATH  leave behind a process that holds standard output for 30 s; its id goes
//                to PATH
//   letters=N    write "Solution: " and N letters in one write
//   hang         wait until ended (20 s at most, then end with status 9)
//   exit=N       end with that status (the default at the end is 0)
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 'p' ? '|' : c;
    }
    return out;
}

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::exit(3);
        done += static_cast<std::size_t>(n);
    }
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const char* script = std::getenv("BW_SCRIPTED_SOLVER");
    std::string steps = script != nullptr ? script : "";
    std::size_t pos = 0;
    while (pos <= steps.size() && !steps.empty()) {
        std::size_t end = steps.find('|', pos);
        if (end == std::string::npos) end = steps.size();
        const std::string step = steps.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = step.find('=');
        const std::string name = step.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : step.substr(eq + 1);
        if (name == "out") {
            WriteAll(1, Unescape(value));
        } else if (name == "err") {
            WriteAll(2, Unescape(value));
        } else if (name == "sleep") {
            ::usleep(static_cast<useconds_t>(std::atoi(value.c_str())) * 1000);
        } else if (name == "touch") {
            WriteFile(value, "");
        } else if (name == "pid") {
            WriteFile(value, std::to_string(::getpid()));
        } else if (name == "report") {
            std::string text;
            for (int i = 0; i < argc; ++i) text += std::string("arg=") + argv[i] + "\n";
            struct stat st {};
            if (argc > 1 && ::stat(argv[argc - 1], &st) == 0) {
                char mode[16];
                std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
                text += std::string("mode=") + mode + "\n";
                std::ifstream in(argv[argc - 1], std::ios::binary);
                WriteFile(value + ".board", std::string(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>()));
            }
            WriteFile(value, text);
        } else if (name == "orphan") {
            const pid_t child = ::fork();
            if (child == 0) {
                ::sleep(30);
                std::_Exit(0);
            }
            WriteFile(value, std::to_string(child));
        } else if (name == "letters") {
            std::string line = "Solution: ";
            const int count = std::atoi(value.c_str());
            for (int i = 0; i < count; ++i) line += "udlrUDLR"[i % 8];
            WriteAll(1, line + "\n");
        } else if (name == "hang") {
            // Bounded, so that a stub that fails to end it fails its test instead of hanging.
            ::sleep(20);
            return 9;
        } else if (name == "exit") {
            return std::atoi(value.c_str());
        } else if (!name.empty()) {
            std::fprintf(stderr, "ScriptedSolver: unknown step %s\n", name.c_str());
            return 2;
        }
        if (end == steps.size()) break;
    }
    return 0;
}
