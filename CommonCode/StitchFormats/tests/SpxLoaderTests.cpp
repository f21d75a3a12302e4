// The stitch-pattern library is found once per process: by its name on the loader's
// search path, else beside the program; without it every request answers -1.
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The probe copied into a folder of its own, run there with the given search path.
std::string RunProbe(const fs::path& folder, const std::string& libraryPath, const std::string& copyBetween)
{
    fs::copy_file(QOR_SPX_PROBE, folder / "probe");
    fs::permissions(folder / "probe", fs::perms::owner_all);
    const std::string command = "env -u LD_PRELOAD LD_LIBRARY_PATH='" + libraryPath + "' '" + (folder / "probe").string() +
                                "'" + (copyBetween.empty() ? "" : " '" + copyBetween + "'") + " 2>&1";
    const QorTest::CommandResult r = QorTest::RunCommand(command);
    EXPECT_TRUE(r.ok()) << r.output;
    return r.output;
}

TEST(SpxLoader, WithoutTheLibraryEveryRequestIsMinusOneAndItIsNotSearchedAgain)
{
    QorTest::TempFolder folder("qor-spx-absent");
    // The library appears beside the program after the first request: still absent.
    EXPECT_EQ(RunProbe(folder.path(), "", QOR_SEAMIO_LIBRARY), "-1 untouched absent\n-1 untouched absent\n");
}

TEST(SpxLoader, TheLibraryBesideTheProgramIsTheSecondPlaceSearched)
{
    QorTest::TempFolder folder("qor-spx-beside");
    fs::copy_file(QOR_SEAMIO_LIBRARY, folder.path() / "libSeamio.so");
    const std::string out = RunProbe(folder.path(), "", "");
    EXPECT_NE(out.find("loaded\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("-1 "), std::string::npos) << out;
    EXPECT_EQ(out.find("absent"), std::string::npos) << out;
}

TEST(SpxLoader, TheLibraryOnTheSearchPathIsFoundByItsName)
{
    QorTest::TempFolder folder("qor-spx-path");
    const std::string out = RunProbe(folder.path(), fs::path(QOR_SEAMIO_LIBRARY).parent_path().string(), "");
    EXPECT_NE(out.find("loaded\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("absent"), std::string::npos) << out;
}

} // namespace
