#include "platform/Files.h"

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

TEST_F(RegularFiles, ALinkAtTheEndOfThePathIsRefusedWhenAsked) {
    const std::string file = WriteFile("file", "bytes");
    const std::string link = PathOf("link");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(::symlink(Folder().c_str(), PathOf("folder-link").c_str()), 0);
    const std::string throughFolderLink = PathOf("folder-link/file");
    struct Case {
        std::string path;
        Links links;
        bool read;
    };
    for (const Case& c : {Case{file, Links::Refuse, true}, Case{link, Links::Follow, true},
                          Case{link, Links::Refuse, false},
                          Case{throughFolderLink, Links::Refuse, true}}) {
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(c.path, bytes, c.links), c.read) << c.path;
        EXPECT_EQ(bytes, c.read ? "bytes" : "") << c.path;
        std::FILE* f = OpenRegularFile(c.path, c.links);
        EXPECT_EQ(f != nullptr, c.read) << c.path;
        if (f) std::fclose(f);
    }
}

class FileWrites : public test::ScratchFolder {
protected:
    FileWrites() : ScratchFolder("bw-file-writes-") {}

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::size_t WriteBudget = 0;
ssize_t WriteUntilFull(int fd, const void* data, std::size_t size) {
    if (WriteBudget == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t n = ::write(fd, data, std::min(size, WriteBudget));
    if (n > 0) WriteBudget -= std::size_t(n);
    return n;
}

TEST_F(FileWrites, APastTheLimitWriteKillsUnlessTheSignalIsIgnored) {
    const std::string path = PathOf("big");
    for (const bool ignored : {false, true}) {
        const test::ChildOutcome child = test::RunInChild([&] {
            if (ignored) IgnoreFileSizeSignal();
            rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 100;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const bool ok = WriteAll(fd, std::string(1000, 'x'));
            return std::string(ok ? "written" : errno == EFBIG ? "EFBIG" : std::strerror(errno));
        });
        if (ignored) {
            EXPECT_TRUE(child.exited) << "signal " << child.signal;
            EXPECT_EQ(child.output, "EFBIG");
        } else {
            EXPECT_FALSE(child.exited);
            EXPECT_EQ(child.signal, SIGXFSZ) << "the limit was not reached";
        }
        EXPECT_EQ(std::filesystem::file_size(path), 100u) << "the part up to the limit";
    }
}

TEST_F(FileWrites, WriteAllStopsAtTheFirstWriteThatFailsOrTakesNothing) {
    const std::string path = PathOf("file");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    WriteBudget = 10;
    const WriteFunction before = SetWriteFunction(WriteUntilFull);
    errno = 0;
    EXPECT_FALSE(WriteAll(fd, std::string(100, 'x')));
    EXPECT_EQ(errno, ENOSPC);
    SetWriteFunction([](int, const void*, std::size_t) -> ssize_t { return 0; });
    errno = 0;
    EXPECT_FALSE(WriteAll(fd, "y"));
    EXPECT_EQ(errno, EIO) << "a write that takes nothing must not loop for ever";
    SetWriteFunction(before);
    EXPECT_TRUE(WriteAll(fd, "z"));
    EXPECT_TRUE(WriteAll(fd, ""));
    ::close(fd);
    EXPECT_EQ(ReadFile(path), std::string(10, 'x') + "z");
}

TEST_F(FileWrites, ReplacingPutsARegularFileInPlaceWithTheModeGiven) {
    const std::string target = WriteFile("target", "the link's target");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> arrange;
    };
    const std::vector<Case> cases = {
        {"an old file", [&](const std::string& p) { WriteFile(p.substr(Path().size()), "old"); }},
        {"no file yet", [](const std::string&) {}},
        {"a link to another file",
         [&](const std::string& p) { ASSERT_EQ(::symlink(target.c_str(), p.c_str()), 0); }},
        {"a link to nothing",
         [&](const std::string& p) { ASSERT_EQ(::symlink(PathOf("absent").c_str(), p.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("file");
        std::filesystem::remove(path);
        c.arrange(path);
        // The umask would take the group's bits; the mode given is what counts.
        const test::ChildOutcome child = test::RunInChild([&] {
            ::umask(077);
            return std::string(ReplaceFileBytes(path, "new\r\n", 0664) ? "ok" : "failed");
        });
        ASSERT_EQ(child.output, "ok");
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(ReadFile(path), "new\r\n");
        EXPECT_EQ(ReadFile(target), "the link's target");
        EXPECT_FALSE(std::filesystem::exists(PathOf("absent")));
        EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "target"}));
    }
}

TEST_F(FileWrites, AReplacementThatFailsLeavesTheOldFileAndNoOther) {
    const std::string path = WriteFile("file", "old");
    WriteBudget = 2;
    const WriteFunction before = SetWriteFunction(WriteUntilFull);
    EXPECT_FALSE(ReplaceFileBytes(path, "longer new content", 0644));
    SetWriteFunction(before);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"file"});

    ASSERT_EQ(::mkdir(PathOf("folder").c_str(), 0755), 0);
    EXPECT_FALSE(ReplaceFileBytes(PathOf("folder"), "x", 0644)) << "a folder is not replaced";
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder")));
    EXPECT_FALSE(ReplaceFileBytes(PathOf("missing/file"), "x", 0644));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "folder"}));
}

}  // namespace
}  // namespace bw
