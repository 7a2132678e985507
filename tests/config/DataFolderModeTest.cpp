// In per-user mode the folder of the general position file is shared by every player of
// the machine, the folder of the personal files and config.ini by one account only.
#include "config/Config.h"

#include "config/ConfigTestSupport.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace bw {
namespace {

class DataFolderModeTest : public test::ConfigFixture {
protected:
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    // The path the getter gives, called in a child under a umask that takes everything
    // from the others.
    static std::string PathUnderStrictUmask(std::string (*get)()) {
        return test::RunInChild([get] {
                   ::umask(077);
                   return get();
               }).output;
    }
};

TEST_F(DataFolderModeTest, OnlyTheGeneralFilesFolderIsOpenToEveryPlayer) {
    system_.userDataFolder = temp_.Path() + "data/";
    system_.allUsersDataFolder = temp_.Path() + "shared/";
    ASSERT_TRUE(std::filesystem::create_directory(*system_.allUsersDataFolder));
    Restart();
    ASSERT_TRUE(IsPerUserMode());

    EXPECT_EQ(PathUnderStrictUmask(GetConfigFilePath), temp_.Path() + "data/Boxwright/config.ini");
    EXPECT_EQ(PathUnderStrictUmask([] { return GetPersonalPositionFilePath("Anna"); }),
              temp_.Path() + "data/Boxwright/Saves.sav");
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() + "shared/Boxwright"))
        << "made only when its file is asked for";
    EXPECT_EQ(ModeOf(temp_.Path() + "data/Boxwright"), 0700u) << "the account's own";

    EXPECT_EQ(PathUnderStrictUmask(GetGeneralPositionFilePath),
              temp_.Path() + "shared/Boxwright/GeneralSaves.sav");
    EXPECT_EQ(ModeOf(temp_.Path() + "shared/Boxwright"), 01777u);
    // Asked again, the folder is there and stays as it is.
    ASSERT_EQ(::chmod((temp_.Path() + "shared/Boxwright").c_str(), 01770), 0);
    EXPECT_EQ(PathUnderStrictUmask([] { return GetPositionFilePath(""); }),
              temp_.Path() + "shared/Boxwright/GeneralSaves.sav");
    EXPECT_EQ(ModeOf(temp_.Path() + "shared/Boxwright"), 01770u);
}

}  // namespace
}  // namespace bw
