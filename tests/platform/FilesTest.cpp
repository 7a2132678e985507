#include "platform/Files.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace bw {
namespace {

class RegularFiles : public test::ScratchFolder {
protected:
    RegularFiles() : ScratchFolder("bw-files-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        ::alarm(120);  // an open that waits on the pipe ends the run instead of hanging it
    }
    void TearDown() override {
        ::alarm(0);
        ScratchFolder::TearDown();
    }
};

TEST_F(RegularFiles, OnlyRegularFilesOpenAndRead) {
    const std::string file = WriteFile("file", std::string("a\0b", 3));
    const std::string pipe = PathOf("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = PathOf("link");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);

    for (const std::string& path : {file, link}) {
        EXPECT_TRUE(IsRegularFile(path)) << path;
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
        EXPECT_EQ(bytes, std::string("a\0b", 3)) << path;
        std::FILE* f = OpenRegularFile(path);
        ASSERT_NE(f, nullptr) << path;
        EXPECT_EQ(std::fgetc(f), 'a');
        std::fclose(f);
    }
    for (const std::string& path : {std::string("/dev/zero"), pipe, Path(), PathOf("missing")}) {
        EXPECT_FALSE(IsRegularFile(path)) << path;
        std::string bytes = "old";
        EXPECT_FALSE(ReadFileBytes(path, bytes)) << path;
        EXPECT_TRUE(bytes.empty()) << path;
        EXPECT_EQ(OpenRegularFile(path), nullptr) << path;
    }
}

}  // namespace
}  // namespace bw
