/*
 * Checks the settings store against real preference files, using a temporary configuration
 * directory in place of the user's own. Values are written through one store, or directly through
 * UserDefaults, and read through another opened on the same name. Reads yield an empty optional
 * for a missing value or one of an unsuitable kind.
 */
#include "SkeinhubUI1/Core/PersistentSettings.h"

#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using QorSoftware::ExportEmbroideryOSX::MakeSettingsOnSharedPlist;
using QorPlatform::Foundation::Value;

// The order of the members matters: config is built from root, and members are initialised in the
// order of declaration. The process id in the path keeps parallel runs apart.
class PersistentSettings : public ::testing::Test {
protected:
    PersistentSettings() : root(fs::temp_directory_path() / ("qor-settings-" + std::to_string(getpid()))),
                           config("XDG_CONFIG_HOME", root.string())
    {
        fs::create_directories(root);
    }
    ~PersistentSettings() override { fs::remove_all(root); }
    fs::path root;
    ScopedEnv config;
};

TEST_F(PersistentSettings, StoresWriteThroughAndReadBackFromAnotherStore)
{
    const auto settings = MakeSettingsOnSharedPlist("com.skeinhub.test.settings");
    settings->SetS("SharePictureFolderPath", "/home/anna/Pictures");
    settings->SetI("Count", 42);
    // Nothing synchronises the first store before this, so the setters themselves must have made
    // the values visible.
    const auto other = MakeSettingsOnSharedPlist("com.skeinhub.test.settings");
    EXPECT_EQ(other->GetS("SharePictureFolderPath"), "/home/anna/Pictures");
    EXPECT_EQ(other->GetI("Count"), 42);
    EXPECT_EQ(other->GetS("Missing"), std::nullopt);
    EXPECT_EQ(MakeSettingsOnSharedPlist("com.skeinhub.test.other")->GetS("SharePictureFolderPath"), std::nullopt);
}

TEST_F(PersistentSettings, AValueOfAnotherKindReadsAsNothing)
{
    QorPlatform::Foundation::UserDefaults defaults("com.skeinhub.test.kinds");
    defaults.SetObject("number", Value(7LL));
    defaults.SetObject("text", Value(std::string("12")));
    defaults.SetObject("words", Value(std::string("twelve")));
    defaults.SetObject("fraction", Value(2.75));
    defaults.Synchronize();
    const auto settings = MakeSettingsOnSharedPlist("com.skeinhub.test.kinds");
    // Conversion is one-sided: a number is not read as text, but the text "12" reads as 12, and
    // 2.75 is cut to 2.
    EXPECT_EQ(settings->GetS("number"), std::nullopt);
    EXPECT_EQ(settings->GetS("text"), "12");
    EXPECT_EQ(settings->GetI("text"), 12);
    EXPECT_EQ(settings->GetI("words"), std::nullopt);
    EXPECT_EQ(settings->GetI("fraction"), 2);
    EXPECT_NE(MakeSettingsOnSharedPlist(nullptr), nullptr);
}

} // namespace
