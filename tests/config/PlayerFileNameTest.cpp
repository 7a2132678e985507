// Player names become file names in program-folder mode: nothing a player types may
// reach outside the users folder or collide with the general file.
#include "config/Config.h"

#include "config/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(PlayerPositionFileTest, UsualNamesStayAndEverythingElseIsEscaped) {
    struct Case {
        std::string name, stem;
    };
    const std::vector<Case> cases = {
        {"Anna", "Anna"},
        {"Jean-Luc Picard 2", "Jean-Luc Picard 2"},
        {"J\xFCrgen", "J\xFCrgen"},  // bytes of the Western character set stay
        {"a/b", "a%2Fb"},
        {"..", "%2E."},
        {".", "%2E"},
        {".hidden", "%2Ehidden"},
        {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
        {"a..b", "a..b"},
        {"50%", "50%25"},
        {"%2F", "%252F"},
        {"C:\\x", "C%3A%5Cx"},
        {"*?\"<>|", "%2A%3F%22%3C%3E%7C"},
        {"tab\there\n", "tab%09here%0A"},
        {"nul\0x"s, "nul%00x"},
        {"\x7F", "%7F"},
        {"General", "%47eneral"},
        {"GENERAL", "%47ENERAL"},
        {"general", "%67eneral"},
        {"Generals", "Generals"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerFileStem(c.name), c.stem) << c.name;
        EXPECT_EQ(PlayerNameFromFileStem(c.stem), c.name) << c.stem;
    }
}

TEST(PlayerPositionFileTest, LongNamesAreCutWithAHashAndStillReadBack) {
    const std::vector<std::string> names = {
        std::string(500, 'a'),
        std::string(500, 'a') + "b",
        std::string(199, 'a') + "/" + std::string(10, 'z'),
        std::string(120, '/'),
        "." + std::string(300, '%'),
    };
    std::set<std::string> stems;
    for (const std::string& name : names) {
        const std::string stem = PlayerFileStem(name);
        EXPECT_LE(stem.size(), 200u) << name.size();
        EXPECT_EQ(stem.find('/'), std::string::npos);
        stems.insert(stem);
        // The name the players list shows for the file leads back to the same file.
        EXPECT_EQ(PlayerFileStem(PlayerNameFromFileStem(stem)), stem) << name;
    }
    EXPECT_EQ(stems.size(), names.size()) << "different names, different files";
    EXPECT_EQ(PlayerFileStem(std::string(200, 'x')), std::string(200, 'x')) << "at the limit";
}

class PlayerPositionPathTest : public test::ConfigFixture {};

TEST_F(PlayerPositionPathTest, EveryNameLandsInTheUsersFolder) {
    // The folder ends in "/", so its path without the empty last part.
    const fs::path users = fs::path(GetUsersFolder()).lexically_normal().parent_path();
    for (const std::string& name :
         {"Anna"s, "../x"s, ".."s, "/etc/passwd"s, "a/../../b"s, "\\..\\x"s, std::string(600, '.')}) {
        const fs::path path = fs::path(GetPersonalPositionFilePath(name)).lexically_normal();
        EXPECT_EQ(path.parent_path(), users) << name;
        EXPECT_EQ(path.extension(), ".sav") << name;
        EXPECT_NE(path.filename(), "General.sav") << name;
    }
    EXPECT_EQ(GetPersonalPositionFilePath("Anna"), Prog() + "users/Anna.sav");
    EXPECT_EQ(GetPersonalPositionFilePath("General"), Prog() + "users/%47eneral.sav");
    EXPECT_EQ(GetPositionFilePath(""), GetGeneralPositionFilePath());
    EXPECT_EQ(GetPositionFilePath("Anna"), Prog() + "users/Anna.sav");
}

}  // namespace
}  // namespace bw
