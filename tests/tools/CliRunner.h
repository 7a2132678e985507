// Runs boxwright-cli as a separate program in a scratch folder and reads back what it
// printed.
#pragma once

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace bw {

struct RunResult {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

class CliFixture : public test::ScratchFolder {
protected:
    CliFixture() : ScratchFolder("bw-cli-") {}

    // Standard output and error go to files, so neither pipe can fill up and block.
    RunResult Run(const std::vector<std::string>& args) {
        const std::string outPath = PathOf("stdout.capture");
        const std::string errPath = PathOf("stderr.capture");
        std::vector<std::string> argvStrings{BW_CLI_PATH};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : argvStrings) argv.push_back(s.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        RunResult result;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << BW_CLI_PATH;
            return result;
        }
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.out = ReadFile(outPath);
        result.err = ReadFile(errPath);
        return result;
    }

    // Each argument list is refused as a usage error: status 64, a message on standard
    // error and nothing on standard output.
    void ExpectUsageErrors(const std::vector<std::vector<std::string>>& cases) {
        for (const auto& args : cases) {
            std::string line;
            for (const auto& a : args) line += a + " ";
            SCOPED_TRACE(line);
            const RunResult r = Run(args);
            EXPECT_EQ(r.status, 64);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err, "");
        }
    }

    // The whole of standard output must be one JSON object.
    static nlohmann::json Object(const RunResult& r) {
        nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not JSON: " << r.out;
        EXPECT_TRUE(j.is_object()) << r.out;
        return j;
    }
};

}  // namespace bw
