// A throw-away program folder, data folders and documents folder for the store.
#pragma once

#include "config/Config.h"
#include "platform/Files.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bw::test {

// The throw-away folder of a configuration test.
class TempFolder : public TemporaryFolder {
public:
    TempFolder() : TemporaryFolder("bw-config-") {}
};

// Configuration values as the tests' failure messages show them.
inline std::string Print(bool v) { return v ? "true" : "false"; }
inline std::string Print(int v) { return std::to_string(v); }
inline std::string Print(const std::string& v) { return "'" + v + "'"; }
inline std::string Print(const std::vector<int>& v) {
    std::string s = "[";
    for (int i : v) s += std::to_string(i) + ",";
    return s + "]";
}
inline std::string Print(const std::vector<std::string>& v) {
    std::string s = "[";
    for (const std::string& i : v) s += "'" + i + "',";
    return s + "]";
}

// Writes the file, making its folders.
inline void PutFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << path;
}

inline std::string FileText(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// The store started on folders inside a temporary folder, in program-folder mode unless
// the test makes both data folders.
class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        system_.programFolder = temp_.Path() + "prog/";
        system_.documentsFolder = temp_.Path() + "docs/";
        system_.loginName = "tester";
        system_.localeId = 7;
        std::filesystem::create_directories(system_.programFolder);
        InitConfig(system_);
    }

    void Restart() { InitConfig(system_); }

    std::string Prog() const { return system_.programFolder; }
    std::string ConfigFile() const { return system_.programFolder + "config.ini"; }
    std::string LanguageFile(const std::string& name) const {
        return system_.programFolder + "languages/" + name;
    }

    TempFolder temp_;
    SystemValues system_;
};

}  // namespace bw::test
