// Folders of their own below the temporary folder, removed with everything in them: one
// that an object holds (TemporaryFolder), and one per test for a fixture (ScratchFolder).
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace bw::test {

class TemporaryFolder {
public:
    // Named after the prefix, such as "bw-positions-", and six random characters, so one
    // left behind tells who made it.
    explicit TemporaryFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        path_ = pattern + "/";
    }
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        // Tests take rights away; give them back so the folder can go.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& Folder() const { return folder_; }
    // The same ending with "/", for appending names.
    const std::string& Path() const { return path_; }
    std::string PathOf(const std::string& name) const { return path_ + name; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

// Derive a fixture from this and hand it a prefix such as "bw-xml-": the folder is named
// after the prefix, the suite and the test.
class ScratchFolder : public ::testing::Test {
protected:
    explicit ScratchFolder(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix_ + info->test_suite_name() + "-" + info->name();
        std::replace_if(name.begin(), name.end(),
                        [](unsigned char c) { return !std::isalnum(c) && c != '-'; }, '_');
        folder_.emplace(name + "-");
        ASSERT_FALSE(Path().empty()) << "cannot make a folder for " << name;
    }

    void TearDown() override { folder_.reset(); }

    const std::filesystem::path& Folder() const { return folder_->Folder(); }
    // Ends with "/".
    const std::string& Path() const { return folder_->Path(); }
    std::string PathOf(const std::string& name) const { return folder_->PathOf(name); }

    // Writes the bytes as they are into a file of the folder and returns its path. The
    // file's own folder must exist already.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string prefix_;
    std::optional<TemporaryFolder> folder_;
};

}  // namespace bw::test
