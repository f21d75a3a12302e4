/*
 * Checks how the per-user folders follow from the environment, how the install folder follows from
 * the executable's place, and what the file helpers return for present and missing paths. The
 * expected folders change after each setenv or unsetenv, so the lookups have to read the
 * environment at each call and not keep an earlier answer.
 */
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/StandardFolders.h"

#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Fnd = QorPlatform::Foundation;

TEST(StandardFolders, XdgVariablesWinOverHome)
{
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // The XDG rules accept absolute paths only, so this value counts as unset and the folder falls
    // back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    setenv("XDG_STATE_HOME", "/xdg/state", 1);
    EXPECT_EQ(Fnd::UserDataFolder(), "/xdg/data");
    EXPECT_EQ(Fnd::UserConfigFolder(), "/home/someone/.config");
    EXPECT_EQ(Fnd::UserStateFolder(), "/xdg/state");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Fnd::UserStateFolder(), "/home/someone/.local/state");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Fnd::UserDataFolder(), "/home/someone/.local/share");
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    // With neither variable to build on, the answer is an empty string, not a path relative to the
    // working directory.
    EXPECT_EQ(Fnd::UserDataFolder(), "");
    EXPECT_EQ(Fnd::UserConfigFolder(), "");
    EXPECT_EQ(Fnd::UserStateFolder(), "");
}

TEST(StandardFolders, InstallDataFolderIsBesideTheExecutablesFolder)
{
    const std::filesystem::path exe = Fnd::ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(Fnd::InstallDataFolder(), (exe.parent_path() / "share").string());
    Fnd::SetInstallPrefixForTesting("/opt/qor");
    EXPECT_EQ(Fnd::InstallDataFolder(), "/opt/qor/share");
    Fnd::SetInstallPrefixForTesting("");
    EXPECT_FALSE(Fnd::LoadedLibraryFolder("SkeinhubUI1").has_value());
    EXPECT_TRUE(Fnd::LoadedLibraryFolder("c").has_value()); // libc is always loaded
}

TEST(FileManager, CreatesFoldersAndLeavesExistingFiles)
{
    const QorTest::TempFolder folder("qor-fm");
    const std::string root = folder.path().string();
    EXPECT_TRUE(Fnd::CreateDirectories(root + "/a/b/c"));
    EXPECT_TRUE(Fnd::IsDirectory(root + "/a/b/c"));
    EXPECT_TRUE(Fnd::CreateEmptyFileIfMissing(root + "/a/f"));
    // The second call finds the file already there, which counts as success.
    EXPECT_TRUE(Fnd::CreateEmptyFileIfMissing(root + "/a/f"));
    EXPECT_TRUE(Fnd::IsReadable(root + "/a/f"));
    EXPECT_FALSE(Fnd::IsReadable(root + "/missing"));
    // Fails because the parent folder does not exist; this call makes the file but not the folders
    // above it.
    EXPECT_FALSE(Fnd::CreateEmptyFileIfMissing(root + "/missing/f"));
}
