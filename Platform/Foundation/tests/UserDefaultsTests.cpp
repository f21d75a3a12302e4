#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace QorPlatform::Foundation;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    QorTest::ScopedConfigFolder m_config;
    const std::string m_folder = m_config.path();
};

} // namespace

TEST_F(UserDefaultsTest, ValuesSurviveAWriteAndARead)
{
    {
        UserDefaults d("com.example.app");
        EXPECT_FALSE(d.CopyAppValue("Texture"));
        EXPECT_TRUE(d.SetValue("Texture", 3.0));
        EXPECT_TRUE(d.SetValue("Name", std::string("tab\there\nline")));
        EXPECT_TRUE(d.SetValue("Blob", std::vector<uint8_t>{0, 1, 255}));
        EXPECT_FALSE(d.SetValue("bad\tkey", 1.0));
        ASSERT_TRUE(d.Synchronize());
    }
    const UserDefaults d("com.example.app");
    EXPECT_EQ(std::get<double>(*d.CopyAppValue("Texture")), 3.0);
    EXPECT_EQ(std::get<std::string>(*d.CopyAppValue("Name")), "tab\there\nline");
    EXPECT_EQ(std::get<std::vector<uint8_t>>(*d.CopyAppValue("Blob")), (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_TRUE(std::filesystem::exists(m_folder + "/com.example.app.defaults"));
}

TEST_F(UserDefaultsTest, DamagedLinesAreSkipped)
{
    std::ofstream(m_folder + "/com.example.app.defaults") << "Good\tn\t7\n"
                                                            "NoType\n"
                                                            "Number\tn\t12abc\n"
                                                            "Data\td\t%%%\n"
                                                            "\tn\t5\n"
                                                            "Odd\tx\t1\n";
    const UserDefaults d("com.example.app");
    EXPECT_EQ(std::get<double>(*d.CopyAppValue("Good")), 7.0);
    for (const char* key : {"NoType", "Number", "Data", "", "Odd"})
        EXPECT_FALSE(d.CopyAppValue(key)) << key;
    EXPECT_TRUE(UserDefaults::PathOfDomain("../escape").empty());
}
