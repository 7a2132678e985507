// Level files that are not regular files: a device that never ends, a pipe that nobody
// writes to, a folder. Every reader must give up at once with its "cannot be read" answer;
// a reader that opened them naively would read until memory runs out or wait forever.
#include "level/LevelSetFormats.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

class NonRegularLevelFiles : public test::ScratchFolder {
protected:
    NonRegularLevelFiles() : ScratchFolder("bw-nonregular-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        // A reader that blocks on the pipe ends the run here instead of hanging it.
        ::alarm(120);
    }
    void TearDown() override {
        ::alarm(0);
        ScratchFolder::TearDown();
    }

    // The three kinds under the given name ending (such as ".txt", which detection takes
    // as a hint): the device and the pipe by links and FIFOs in the folder.
    std::vector<std::string> NonRegulars(const std::string& ending) {
        std::vector<std::string> paths;
        std::error_code error;
        const std::string zero = PathOf("zero" + ending);
        std::filesystem::create_symlink("/dev/zero", zero, error);
        EXPECT_FALSE(error) << zero;
        paths.push_back(zero);
        const std::string pipe = PathOf("pipe" + ending);
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
        paths.push_back(pipe);
        const std::string folder = PathOf("folder" + ending);
        std::filesystem::create_directory(folder, error);
        EXPECT_FALSE(error) << folder;
        paths.push_back(folder);
        return paths;
    }
};

TEST_F(NonRegularLevelFiles, EveryFormatCodeAnswersCannotRead) {
    const std::vector<std::string> paths = NonRegulars("");
    const std::vector<std::string> direct = {"/dev/zero"};
    for (int code = 0; code < FormatCount; ++code) {
        const auto format = LevelSetFormat(code);
        // Detection of a name without a hint tries a chain of readers, and what none of
        // them can read is "not valid" there, as for a missing file.
        const LoadResult expected = format == FormatALL ? LoadNotValid : LoadIOError;
        LevelSet missing;
        EXPECT_EQ(LoadLevelSet(missing, PathOf("missing"), format), expected) << code;
        for (const std::vector<std::string>* list : {&paths, &direct}) {
            for (const std::string& path : *list) {
                LevelSet set;
                EXPECT_EQ(LoadLevelSet(set, path, format), expected) << code << " " << path;
                EXPECT_EQ(set.GetCount(), 0u) << code << " " << path;
            }
        }
    }
}

TEST_F(NonRegularLevelFiles, DetectionByNameEndingAnswersCannotRead) {
    struct Case {
        const char* ending;
        LoadResult expected;
    };
    const Case cases[] = {
        {".txt", LoadIOError}, {".xsb", LoadIOError}, {".7", LoadIOError},
        {".plv", LoadIOError}, {".htm", LoadIOError}, {".rdf", LoadIOError},
        {".sls", LoadNotValid},  // no hint: the chain
    };
    for (const Case& c : cases) {
        LevelSet missing;
        EXPECT_EQ(LoadLevelSet(missing, PathOf(std::string("missing") + c.ending), FormatALL),
                  c.expected)
            << c.ending;
        for (const std::string& path : NonRegulars(c.ending)) {
            LevelSet set;
            EXPECT_EQ(LoadLevelSet(set, path, FormatALL), c.expected) << path;
        }
    }
}

TEST_F(NonRegularLevelFiles, OpeningSeveralSkipsThemAndKeepsTheRest) {
    std::vector<std::string> paths = NonRegulars("");
    std::vector<std::string> withText = NonRegulars(".txt");
    paths.insert(paths.end(), withText.begin(), withText.end());
    paths.push_back("/dev/zero");

    auto current = std::make_unique<LevelSet>();
    const LevelSet* before = current.get();
    EXPECT_EQ(OpenLevelSetFiles(current, paths), LoadNotValid);
    EXPECT_EQ(current.get(), before);

    paths.push_back(WriteFile("one.txt", "One\n#####\n#@$.#\n#####\n"));
    EXPECT_EQ(OpenLevelSetFiles(current, paths), LoadOk);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetCount(), 1u);
}

}  // namespace
}  // namespace bw
