// Appends that cannot be made: a file-size limit, a full disk, a write that takes nothing,
// no right to write, a link in place of the file. Each runs in a forked child, so the
// limit, the user or the mount stays there; the file must be as it was (whole records
// only) and the result must say Failed. Where the fault can be taken away again, the next
// append must add exactly its records after the old bytes: no broken line was left.
#include "positions/PositionStore.h"

#include "platform/Files.h"
#include "positions/PositionsTestSupport.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::Record;

// What a case's child works on. The file is what the store is given; the watched path is
// the file whose bytes must not change (the target, when the file is a link).
struct Scene {
    std::string folder;  // ends with "/"
    std::string file;
    std::string watched;
    std::string link;  // the link put in the file's place, if any
    bool rootGivenUp = false;
};

struct FaultCase {
    const char* name;
    // In the child: makes the file and puts the fault in place. Returns why the fault
    // cannot be made here (the case is skipped), or "".
    std::function<std::string(Scene&)> arrange;
    // Takes the fault away again; false when that is not possible (a user given up).
    std::function<bool(Scene&)> lift;
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

const std::vector<PositionData>& Seeds() {
    static const std::vector<PositionData> seeds = {Record(1, true, "first", "rRuU", 2),
                                                    Record(2, false, "second", "l", 0),
                                                    Record(3, true, "third", "dDDr", 2)};
    return seeds;
}

// One long and one short record, appended in one batch: long enough that a limit set
// just past the old size lets part of the batch through before the write fails.
const std::vector<PositionData>& NewRecords() {
    static const std::vector<PositionData> records = {
        Record(0x99, true, "long", std::string(6000, 'r'), 0), Record(0x98, false, "short", "uU", 1)};
    return records;
}

std::string NewLines() {
    std::string lines;
    for (const PositionData& r : NewRecords()) lines += *PositionLine(r);
    return lines;
}

std::string Why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The seeds, written by the store itself; "" or what went wrong.
std::string Seed(const std::string& path) {
    for (const PositionData& r : Seeds())
        if (AppendPosition(path, r) != StoreResult::Done) return "seeding failed";
    return {};
}

std::string SetFileSizeLimit(rlim_t bytes) {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;  // the hard limit stays, so the soft one can go up again
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : Why("setrlimit");
}

bool RaiseFileSizeLimit() {
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool WriteText(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    return (::close(fd) == 0) && ok;
}

// Mounts a file system of one page on the folder, in a mount namespace of this child
// only; "" or why not (no right to make namespaces here, for one).
std::string MountTinyDisk(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0755) != 0) return Why("mkdir");
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
        // Without root, a user namespace of our own gives the right to mount.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Why("unshare");
        if (!WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return Why("user namespace maps");
    }
    // Private, so the mount cannot spread to the test program's namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Why("mount private");
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k,mode=0755") != 0) return Why("mount tmpfs");
    return {};
}

// The write hook: lets Budget bytes through, then fails with Error (0: takes nothing).
std::size_t Budget = 0;
int Error = 0;
ssize_t FailingWrite(int fd, const void* data, std::size_t size) {
    if (Budget == 0) {
        if (Error == 0) return 0;
        errno = Error;
        return -1;
    }
    const ssize_t n = ::write(fd, data, std::min(size, Budget));
    if (n > 0) Budget -= std::size_t(n);
    return n;
}

std::string HookWrites(std::size_t budget, int error) {
    Budget = budget;
    Error = error;
    SetWriteFunction(FailingWrite);
    return {};
}

bool Unhook(Scene&) {
    SetWriteFunction(nullptr);
    return true;
}

// As root rights do not bite; the child then gives them up for good.
std::string DropRootForRights(Scene& scene) {
    if (::geteuid() != 0) return {};
    // The unprivileged user must reach the folder to be refused by the file itself.
    if (::chmod(scene.folder.c_str(), 0755) != 0) return Why("chmod");
    scene.rootGivenUp = true;
    return test::BecomeNobody();
}

bool RestoreRights(const Scene& scene, const std::string& path, mode_t mode) {
    return !scene.rootGivenUp && ::chmod(path.c_str(), mode) == 0;
}

std::string PutLinkInPlace(Scene& scene, const std::string& target) {
    scene.link = scene.file;
    scene.watched = target;
    return ::symlink(target.c_str(), scene.file.c_str()) == 0 ? "" : Why("symlink");
}

const std::vector<FaultCase>& Faults() {
    static const std::vector<FaultCase> faults = {
        {"FileSizeLimit",  // EFBIG, part of the batch written first
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             IgnoreFileSizeSignal();
             struct stat st {};
             ::stat(s.file.c_str(), &st);
             return SetFileSizeLimit(rlim_t(st.st_size) + 100);
         },
         [](Scene&) { return RaiseFileSizeLimit(); }},
        {"FileSizeLimitAfterAnUnfinishedLine",  // the line end put in first is cut off too
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             const int fd = ::open(s.file.c_str(), O_WRONLY | O_APPEND);
             const std::string crash = "0000000410000000";
             const bool ok = fd >= 0 && ::write(fd, crash.data(), crash.size()) == ssize_t(crash.size());
             if (fd >= 0) ::close(fd);
             if (!ok) return Why("append");
             IgnoreFileSizeSignal();
             return SetFileSizeLimit(1000);
         },
         [](Scene&) { return RaiseFileSizeLimit(); }},
        {"FullDisk",  // ENOSPC from a real file system of one page
         [](Scene& s) {
             s.folder += "disk/";
             s.file = s.watched = s.folder + "Anna.sav";
             if (std::string e = MountTinyDisk(s.folder); !e.empty())
                 return "no small file system can be mounted here (" + e + ")";
             return Seed(s.file);
         },
         [](Scene& s) {
             return ::mount("tmpfs", s.folder.c_str(), "tmpfs", MS_REMOUNT, "size=1m") == 0;
         }},
        {"FullDiskThroughTheWriteHook",  // ENOSPC where no file system can be mounted
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             return HookWrites(200, ENOSPC);
         },
         Unhook},
        {"WriteThatTakesNothing",
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             return HookWrites(10, 0);
         },
         Unhook},
        {"InputOutputError",
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             return HookWrites(0, EIO);
         },
         Unhook},
        {"ReadOnlyFile",  // EACCES on the open
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             if (::chmod(s.file.c_str(), 0444) != 0) return Why("chmod");
             return DropRootForRights(s);
         },
         [](Scene& s) { return RestoreRights(s, s.file, 0644); }},
        {"ReadOnlyFolderWithoutTheFile",  // EACCES on the create
         [](Scene& s) {
             if (std::string e = DropRootForRights(s); !e.empty()) return e;
             if (!s.rootGivenUp && ::chmod(s.folder.c_str(), 0555) != 0) return Why("chmod");
             return std::string();
         },
         [](Scene& s) { return RestoreRights(s, s.folder, 0755); }},
        {"LinkToAnotherFile",
         [](Scene& s) {
             if (std::string e = Seed(s.folder + "target.sav"); !e.empty()) return e;
             return PutLinkInPlace(s, s.folder + "target.sav");
         },
         nullptr},
        {"LinkToAFileThatDoesNotExist",  // must not be made through the link
         [](Scene& s) { return PutLinkInPlace(s, s.folder + "absent.sav"); }, nullptr},
        {"LinkInASharedFolder",
         [](Scene& s) {
             if (std::string e = Seed(s.folder + "target.sav"); !e.empty()) return e;
             if (::chmod(s.folder.c_str(), 01777) != 0) return Why("chmod");
             return PutLinkInPlace(s, s.folder + "target.sav");
         },
         nullptr},
        {"SecondNameOfAnotherFileInASharedFolder",  // a hard link
         [](Scene& s) {
             const std::string target = s.folder + "elsewhere/private.sav";
             if (::mkdir((s.folder + "elsewhere").c_str(), 0755) != 0) return Why("mkdir");
             if (std::string e = Seed(target); !e.empty()) return e;
             if (::chmod(s.folder.c_str(), 01777) != 0) return Why("chmod");
             s.watched = target;
             return ::link(target.c_str(), s.file.c_str()) == 0 ? "" : Why("link");
         },
         nullptr},
    };
    return faults;
}

// The bytes of a file, and whether it exists at all.
std::string Snapshot(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "(missing)";
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return "(unreadable)";
    return "exists:" + bytes;
}

std::string ResultName(StoreResult result) {
    switch (result) {
    case StoreResult::Done: return "Done";
    case StoreResult::Unchanged: return "Unchanged";
    case StoreResult::Failed: return "Failed";
    }
    return "?";
}

// The child: arrange, append, look, lift, append again, look again.
std::string RunFault(const FaultCase& fault, const std::string& folder) {
    Scene scene;
    scene.folder = folder;
    scene.file = scene.watched = folder + "Anna.sav";
    if (std::string skip = fault.arrange(scene); !skip.empty()) return test::PackFields({"skip", skip});
    const std::string before = Snapshot(scene.watched);
    const StoreResult result = AppendPositions(scene.file, NewRecords(), false);
    const std::string after = Snapshot(scene.watched);
    struct stat st {};
    const bool linkKept = scene.link.empty() ||
                          (::lstat(scene.link.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    std::string again = "(not lifted)", afterLift;
    if (fault.lift && fault.lift(scene)) {
        again = ResultName(AppendPositions(scene.file, NewRecords(), false));
        afterLift = Snapshot(scene.watched);
    }
    return test::PackFields({"ran", before, ResultName(result), after, linkKept ? "link kept" : "link gone",
                             again, afterLift});
}

class AppendFailure : public test::ScratchFolder, public ::testing::WithParamInterface<FaultCase> {
protected:
    AppendFailure() : ScratchFolder("bw-append-failure-") {}
};

TEST_P(AppendFailure, LeavesTheFileAsItWasAndSaysSo) {
    const FaultCase& fault = GetParam();
    const test::ChildOutcome child = test::RunInChild([&] { return RunFault(fault, Path()); });
    ASSERT_TRUE(child.exited) << "the child was ended by signal " << child.signal
                              << (child.signal == SIGXFSZ ? " (SIGXFSZ)" : "");
    const std::vector<std::string> out = test::UnpackFields(child.output);
    ASSERT_FALSE(out.empty()) << "no answer from the child";
    if (out[0] == "skip") GTEST_SKIP() << out.at(1);
    ASSERT_EQ(out.size(), 7u);
    const std::string& before = out[1];
    EXPECT_EQ(out[2], "Failed");
    EXPECT_EQ(out[3], before) << "the watched file changed";
    EXPECT_EQ(out[4], "link kept");
    if (out[5] == "(not lifted)") return;
    // Taken away, the fault leaves nothing behind that spoils the next append.
    EXPECT_EQ(out[5], "Done");
    std::string expected = before == "(missing)" ? "exists:" : before;
    if (expected.size() > 7 && expected.back() != '\n') expected += "\r\n";
    EXPECT_EQ(out[6], expected + NewLines());
}

INSTANTIATE_TEST_SUITE_P(Faults, AppendFailure, ::testing::ValuesIn(Faults()),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             return std::string(param.param.name);
                         });

// Deleting rewrites the file beside itself and renames it over; what cannot be done that
// way leaves the old bytes, and no temporary file behind.
class RewriteFailure : public test::ScratchFolder {
protected:
    RewriteFailure() : ScratchFolder("bw-rewrite-failure-") {}
};

TEST_F(RewriteFailure, LeavesTheFileAndTheFolderAsTheyWere) {
    struct Case {
        const char* name;
        std::function<std::string(Scene&)> arrange;
        StoreResult expected;
    };
    const std::vector<Case> cases = {
        {"full disk while the new file is written",
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             return HookWrites(20, ENOSPC);
         },
         StoreResult::Failed},
        {"file-size limit below the new file",
         [](Scene& s) {
             if (std::string e = Seed(s.file); !e.empty()) return e;
             IgnoreFileSizeSignal();
             return SetFileSizeLimit(30);
         },
         StoreResult::Failed},
        {"a link in place of the file",
         [](Scene& s) {
             if (std::string e = Seed(s.folder + "target.sav"); !e.empty()) return e;
             return PutLinkInPlace(s, s.folder + "target.sav");
         },
         StoreResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = PathOf(std::to_string(&c - cases.data()) + "/");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const test::ChildOutcome child = test::RunInChild([&] {
            Scene scene;
            scene.folder = folder;
            scene.file = scene.watched = folder + "Anna.sav";
            if (std::string skip = c.arrange(scene); !skip.empty()) return test::PackFields({"skip", skip});
            const std::string before = Snapshot(scene.watched);
            const StoreResult result = DeletePosition(scene.file, Seeds()[1]);
            return test::PackFields({"ran", before, ResultName(result), Snapshot(scene.watched)});
        });
        ASSERT_TRUE(child.exited) << "signal " << child.signal;
        const std::vector<std::string> out = test::UnpackFields(child.output);
        ASSERT_EQ(out.size(), out.at(0) == "skip" ? 2u : 4u);
        if (out[0] == "skip") {
            std::cout << c.name << " not tried: " << out[1] << "\n";
            continue;
        }
        EXPECT_EQ(out[2], ResultName(c.expected));
        EXPECT_EQ(out[3], out[1]);
        std::vector<std::string> names = test::FolderEntries(folder);
        names.erase(std::remove(names.begin(), names.end(), "target.sav"), names.end());
        EXPECT_EQ(names, std::vector<std::string>{"Anna.sav"}) << "no temporary file is left";
    }
}

TEST_F(RewriteFailure, ALinkInPlaceOfTheFileReadsAsNoRecords) {
    const std::string target = PathOf("target.sav");
    ASSERT_EQ(Seed(target), "");
    ASSERT_EQ(ReadPositions(target).size(), Seeds().size());
    ASSERT_EQ(::symlink(target.c_str(), PathOf("Anna.sav").c_str()), 0);
    EXPECT_TRUE(ReadPositions(PathOf("Anna.sav")).empty());
    // Links in the folders above are the user's own business and are followed.
    ASSERT_EQ(::symlink(Folder().c_str(), PathOf("above").c_str()), 0);
    EXPECT_EQ(ReadPositions(PathOf("above/target.sav")).size(), Seeds().size());
    EXPECT_EQ(AppendPosition(PathOf("above/target.sav"), NewRecords()[1]), StoreResult::Done);
}

// Anyone who can open the shared general file can hold its lock; a save then fails after
// the wait instead of hanging, and goes through once the lock is dropped.
TEST_F(RewriteFailure, ALockHeldForEverMakesTheSaveFailNotHang) {
    const std::string path = PathOf("Anna.sav");
    ASSERT_EQ(Seed(path), "");
    const std::string before = test::FileText(path);
    const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    SetPositionLockWait(200);
    EXPECT_EQ(AppendPosition(path, NewRecords()[1]), StoreResult::Failed);
    EXPECT_EQ(DeletePosition(path, Seeds().front()), StoreResult::Failed);
    EXPECT_EQ(test::FileText(path), before);
    ::close(holder);
    EXPECT_EQ(AppendPosition(path, NewRecords()[1]), StoreResult::Done);
    SetPositionLockWait(5000);
}

}  // namespace
}  // namespace bw
