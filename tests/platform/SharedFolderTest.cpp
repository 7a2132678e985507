// The folder every player of the machine adds files to: sticky and writable by all, made
// so whatever the umask, and an existing folder left as someone chose it.
#include "platform/Folders.h"

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bw {
namespace {

class SharedFolder : public test::ScratchFolder {
protected:
    SharedFolder() : ScratchFolder("bw-shared-folder-") {}

    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }
};

TEST_F(SharedFolder, IsMadeStickyAndOpenToAllWhateverTheUmask) {
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> arrange;
        bool made;
        mode_t mode;  // of the folder afterwards, with its type bits
    };
    const std::vector<Case> cases = {
        {"new", PathOf("new/"), [] {}, true, S_IFDIR | 01777},
        {"without the final slash", PathOf("bare"), [] {}, true, S_IFDIR | 01777},
        {"with missing folders above", PathOf("a/b/Boxwright/"), [] {}, true, S_IFDIR | 01777},
        {"existing with a mode of its own", PathOf("chosen/"),
         [&] {
             ASSERT_EQ(::mkdir(PathOf("chosen").c_str(), 0700), 0);
             ASSERT_EQ(::chmod(PathOf("chosen").c_str(), 0770), 0);
         },
         true, S_IFDIR | 0770},
        {"a file in its place", PathOf("file/"),
         [&] {
             std::ofstream(PathOf("file")) << "x";
             ASSERT_EQ(::chmod(PathOf("file").c_str(), 0644), 0);
         },
         false, S_IFREG | 0644},
        {"a link to a folder in its place", PathOf("link/"),
         [&] { ASSERT_EQ(::symlink(Folder().c_str(), PathOf("link").c_str()), 0); }, true,
         S_IFLNK | 0777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        const test::ChildOutcome child = test::RunInChild([&] {
            ::umask(077);
            return std::string(MakeSharedFolder(c.path) ? "made" : "not made");
        });
        EXPECT_EQ(child.output, c.made ? "made" : "not made");
        std::string path = c.path;
        if (path.back() == '/') path.pop_back();
        EXPECT_EQ(ModeOf(path), c.mode);
    }
    // The folders above are the usual kind.
    EXPECT_EQ(ModeOf(PathOf("a/b")) & 07777, 0700u) << "under the umask of the child";
}

TEST_F(SharedFolder, OnlyStickyWorldWritableFoldersCountAsShared) {
    struct Case {
        mode_t mode;
        bool shared;
    };
    for (const Case c : {Case{01777, true}, Case{01773, true}, Case{0777, false},
                         Case{01775, false}, Case{0755, false}}) {
        const std::string folder = PathOf(std::to_string(c.mode));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        EXPECT_EQ(IsSharedFolder(folder), c.shared) << std::oct << c.mode;
        EXPECT_EQ(IsSharedFolder(folder + "/"), c.shared) << std::oct << c.mode;
    }
    std::ofstream(PathOf("file")) << "x";
    ::chmod(PathOf("file").c_str(), 01777);
    EXPECT_FALSE(IsSharedFolder(PathOf("file")));
    EXPECT_FALSE(IsSharedFolder(PathOf("missing")));
}

}  // namespace
}  // namespace bw
