// A folder of its own below the temporary folder for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace bw::test {

// Derive a fixture from this and hand it a prefix such as "bw-xml-": the folder is named
// after the prefix, the suite and the test, so one left behind tells who made it.
class ScratchFolder : public ::testing::Test {
protected:
    explicit ScratchFolder(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = prefix_ + info->test_suite_name() + "-" + info->name();
        std::replace_if(name.begin(), name.end(),
                        [](unsigned char c) { return !std::isalnum(c) && c != '-'; }, '_');
        // Runs of the same test side by side must not share a folder.
        name += '-';
        name += std::to_string(std::random_device{}());
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& Folder() const { return dir_; }

    std::string PathOf(const std::string& name) const { return (dir_ / name).generic_string(); }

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
    std::filesystem::path dir_;
};

}  // namespace bw::test
