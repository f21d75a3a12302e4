/*
 * Checks how the preferences program is searched for and started, using small shell scripts in a
 * scratch tree instead of the real one. The environment variables and the install prefix are
 * pointed into that tree, so what is installed on the machine does not decide a result. A started
 * script writes its own path to a marker file, which tells the test which of several copies ran.
 * Failed starts are seen as the warnings that the headless harness answers.
 */
#include "SkeinhubUI1/Core/ConfigureLauncher.h"
#include "SkeinhubUI1/Core/FindBinary.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/StandardFolders.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace QorSoftware::FindBinary;
using QorPlatform::AppKit::ModalRequest;

// The process id separates test programs running side by side. Tests in one process reuse the same
// name, so the folder is emptied before each use.
fs::path TempRoot(const char* what)
{
    const fs::path root = fs::temp_directory_path() / (std::string("qor-") + what + "-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

void WriteFile(const fs::path& path, const std::string& text, bool executable = false)
{
    // Makes the parents first, so callers can name a deep path in a tree that does not exist yet.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    // Sets the mode outright to 0744. A file written without the flag gets no execute bit, which
    // the tests of unstartable programs build on.
    if (executable)
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// A stand-in preferences program that notes where it was started from.
void WriteProgram(const fs::path& path, const fs::path& marker)
{
    // The shell puts the path it was started with into $0, so the marker names the copy that ran
    // and not just that one did.
    WriteFile(path, "#!/bin/sh\necho \"$0\" > '" + marker.string() + "'\n", true);
}

// What the stand-in wrote, once it has written a whole line (empty after 5 s).
std::string WaitForMarker(const fs::path& marker)
{
    // 500 rounds of 10 ms make up the 5 s. The file is opened anew each round, since the program
    // may not have created it yet.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(marker);
        std::string line;
        // Reading a line that has no newline yet hits the end of the file, so a half-written path
        // is tried again and not returned.
        if (in && std::getline(in, line) && !in.eof())
            return line;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(FindBinary, TakesTheFirstCandidateOfTheAskedKindWithItsIndex)
{
    const fs::path root = TempRoot("findbinary");
    const std::string folder = (root / "folder").string(), file = (root / "file").string();
    fs::create_directories(folder);
    WriteFile(file, "x");
    // A candidate that is callable but finds nothing, unlike the empty Candidate() further down,
    // which cannot be called at all.
    const Candidate none = [] { return std::optional<std::string>(); };
    const std::string missing = (root / "missing").string();
    struct Case {
        std::vector<Candidate> candidates;
        bool folder;
        std::optional<std::string> path;
        std::size_t index;
    };
    // The index counts skipped candidates too: in the first row an empty answer and a missing path
    // come before the folder, giving 2. A miss also reports index 0, so callers have to look at
    // the path to tell it from a hit on the first candidate.
    const Case cases[] = {
        {{none, Location_AbsolutePath(missing), Location_AbsolutePath(folder)}, true, folder, 2},
        {{Location_AbsolutePath(folder), Location_AbsolutePath(file)}, false, file, 1},
        {{Location_AbsolutePath(file), Location_AbsolutePath(folder)}, true, folder, 1},
        {{Location_AbsolutePath(file)}, true, std::nullopt, 0},
        {{none, Candidate(), Location_AbsolutePath("")}, false, std::nullopt, 0},
        {{}, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto [path, index] = Find(c.candidates, c.folder);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(index, c.index);
    }
    fs::remove_all(root);
}

// Looks up desktop entries in a private pair of XDG folders, with a PATH of one folder. Each entry
// differs in one point from a plain one, and the table below says whether it still leads to a
// program.
TEST(FindBinary, ADesktopIdNamesTheProgramOfItsFirstEntry)
{
    const fs::path root = TempRoot("desktopid");
    const ScopedEnv home("XDG_DATA_HOME", (root / "home").string());
    const ScopedEnv dirs("XDG_DATA_DIRS", (root / "system").string());
    const ScopedEnv path("PATH", (root / "bin").string());
    WriteFile(root / "bin" / "by-name", "#!/bin/sh\n", true);
    WriteFile(root / "opt" / "absolute", "#!/bin/sh\n", true);
    const auto entry = [&](const char* where, const char* id, const std::string& body) {
        WriteFile(root / where / "applications" / (std::string(id) + ".desktop"), body);
    };
    // The quotes and the %f placeholder must both be gone from the result, leaving the bare path.
    entry("system", "test.absolute", "[Desktop Entry]\nType=Application\nExec=\"" + (root / "opt" / "absolute").string() + "\" %f\n");
    // Windows line ends, a flag and a placeholder: none of them may end up in the program name,
    // which is then searched for on the PATH.
    entry("system", "test.byname", "[Desktop Entry]\r\nExec=by-name --flag %U\r\n");
    entry("system", "test.shadowed", "[Desktop Entry]\nExec=by-name\n");
    entry("home", "test.shadowed", "[Desktop Entry]\nExec=by-name\nHidden=true\n");
    // The only Exec line belongs to another group, so it must not be taken for the entry's own.
    entry("system", "test.otherGroup", "[Desktop Action new]\nExec=by-name\n[Desktop Entry]\nName=x\n");
    entry("system", "test.notOnPath", "[Desktop Entry]\nExec=no-such-program\n");
    // The file bin/by-name does exist under the root, but a path with a slash that is not absolute
    // is neither looked up on the PATH nor accepted as it stands.
    entry("system", "test.relative", "[Desktop Entry]\nExec=bin/by-name\n");
    // Correct in its first two lines, yet padded with 100000 characters; an entry of that size is
    // expected to name nothing.
    entry("system", "test.huge", "[Desktop Entry]\nExec=by-name\n" + std::string(100000, '#'));
    struct Case {
        const char* id;
        std::optional<std::string> program;
    };
    const Case cases[] = {
        {"test.absolute", (root / "opt" / "absolute").string()},
        {"test.byname", (root / "bin" / "by-name").string()},
        {"test.shadowed", std::nullopt}, // the user's hidden entry decides
        {"test.otherGroup", std::nullopt},
        {"test.notOnPath", std::nullopt},
        {"test.relative", std::nullopt},
        {"test.huge", std::nullopt},
        {"test.missing", std::nullopt},
        {"../system/applications/test.byname", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BundleByBundleId(c.id), c.program) << c.id;
    fs::remove_all(root);
}

class ConfigureLauncherTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ConfigureLauncherTest()
        : root(TempRoot("launcher")), home("XDG_DATA_HOME", (root / "home").string()),
          dirs("XDG_DATA_DIRS", (root / "system").string()), path("PATH", (root / "path").string())
    {
        // The fourth place a program could come from, next to the two data folders and the PATH.
        // The folders need not exist, so a test creates just the ones it wants searched.
        QorPlatform::Foundation::SetInstallPrefixForTesting((root / "prefix").string());
    }
    ~ConfigureLauncherTest() override
    {
        // The prefix is global to the process, so it is set back to empty before the tree is
        // deleted.
        QorPlatform::Foundation::SetInstallPrefixForTesting("");
        fs::remove_all(root);
    }
    // Runs the menu command; the warnings it showed.
    std::vector<std::string> RunCommand(const std::shared_ptr<QorConfigureLauncherMenuItem>& item)
    {
        // Starts empty for every command, so two panels for one failure show up as two entries and
        // a successful start as none.
        std::vector<std::string> warnings;
        harness.AnswerModal([&](ModalRequest& request) {
            EXPECT_EQ(request.kind, ModalRequest::Kind::Alert);
            EXPECT_EQ(request.alert->Style(), QorPlatform::AppKit::AlertStyle::Warning);
            EXPECT_TRUE(request.alert->InformativeText().empty());
            warnings.push_back(request.alert->MessageText());
            return long(QorPlatform::AppKit::kAlertFirstButtonReturn);
        });
        auto menu = QorPlatform::Foundation::Make<QorPlatform::AppKit::Menu>("Application");
        menu->AddItem(item);
        // Goes through the menu, as a user's choice would, so the item's target and action are
        // exercised along with the launcher.
        EXPECT_TRUE(menu->PerformActionForItem(item));
        // A failed start must not leave the item disabled; the user can try again.
        EXPECT_TRUE(item->IsEnabled());
        return warnings;
    }
    std::shared_ptr<QorConfigureLauncherMenuItem> Item()
    {
        return QorPlatform::Foundation::Make<QorConfigureLauncherMenuItem>("Preferences...");
    }
    // Writes the entry to the system data folder under the id the launcher asks for, so the
    // program itself can lie anywhere and have any name.
    void Register(const fs::path& program)
    {
        WriteFile(root / "system" / "applications" / (std::string(kQorConfigureDesktopId) + ".desktop"),
                  "[Desktop Entry]\nType=Application\nExec=" + program.string() + "\n");
    }

    // Must stay the first member: members are initialised in the order of declaration, and both
    // the environment paths and the marker are built from it.
    fs::path root;
    // PATH is cut down to one folder in the tree. The scripts still run because they name /bin/sh
    // in full and echo is built into the shell.
    ScopedEnv home, dirs, path;
    fs::path marker = root / "started";
};

TEST_F(ConfigureLauncherTest, TheSuitesOwnCopyStartsBeforeARegisteredOne)
{
    // Both copies write to the same marker, so its content shows which one was started.
    WriteProgram(root / "prefix" / "bin" / kQorConfigureProgramName, marker);
    WriteProgram(root / "elsewhere" / "configure", marker);
    Register(root / "elsewhere" / "configure");
    EXPECT_TRUE(RunCommand(Item()).empty());
    EXPECT_EQ(WaitForMarker(marker), (root / "prefix" / "bin" / kQorConfigureProgramName).string());
}

TEST_F(ConfigureLauncherTest, ARegisteredCopyIsFoundByItsDesktopId)
{
    // The program is called plain configure and lies outside the prefix and the PATH, leaving the
    // desktop entry as the way to it.
    WriteProgram(root / "elsewhere" / "configure", marker);
    Register(root / "elsewhere" / "configure");
    EXPECT_TRUE(RunCommand(Item()).empty());
    EXPECT_EQ(WaitForMarker(marker), (root / "elsewhere" / "configure").string());
}

TEST_F(ConfigureLauncherTest, AProgramOnThePathIsFoundByItsName)
{
    WriteProgram(root / "path" / kQorConfigureProgramName, marker);
    EXPECT_TRUE(RunCommand(Item()).empty());
    EXPECT_EQ(WaitForMarker(marker), (root / "path" / kQorConfigureProgramName).string());
}

// Takes one item through three failures in turn: nothing there, a file that cannot be run, and a
// folder in the program's place. Using the same item also shows that an earlier failure does not
// silence the next warning.
TEST_F(ConfigureLauncherTest, AMissingOrUnstartableProgramGivesOneWarningPerCommand)
{
    const auto item = Item();
    const std::vector<std::string> once{"Failed to launch Skeinhub Configure.app"};
    EXPECT_EQ(RunCommand(item), once); // not installed
    // Installed but not executable: found, refused at the start.
    WriteFile(root / "prefix" / "bin" / kQorConfigureProgramName, "#!/bin/sh\n");
    // Set explicitly to read and write for the owner, so the missing execute bit does not rest on
    // the umask.
    fs::permissions(root / "prefix" / "bin" / kQorConfigureProgramName, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(RunCommand(item), once);
    // A folder of the name is no program either.
    fs::remove(root / "prefix" / "bin" / kQorConfigureProgramName);
    // The file had to be removed first, since a folder cannot be made where a regular file has the
    // name.
    fs::create_directories(root / "prefix" / "bin" / kQorConfigureProgramName);
    EXPECT_EQ(RunCommand(item), once);
}

TEST_F(ConfigureLauncherTest, TheWarningIsInTheProgramsLanguage)
{
    // Replaces the default table with a single entry, keyed by the message constant, so the shown
    // text can only come from the lookup.
    QorSoftware::Localization::SetProgramStringsTable(QorSoftware::Localization::kDefaultStringsTable,
                                                      {{kQorConfigureLaunchFailed, "Einstellungen lassen sich nicht starten"}});
    const auto shown = RunCommand(Item());
    // The table is global, so it is emptied again before the next test looks up a message.
    QorSoftware::Localization::SetProgramStringsTable(QorSoftware::Localization::kDefaultStringsTable, {});
    EXPECT_EQ(shown, std::vector<std::string>{"Einstellungen lassen sich nicht starten"});
}

// A menu item can be given any target and action from outside. This one has to keep reporting its
// own launcher and launchConfigure:, whatever the setters are handed.
TEST_F(ConfigureLauncherTest, AnItemWithItsOwnTargetAndActionStillLaunches)
{
    WriteProgram(root / "prefix" / "bin" / kQorConfigureProgramName, marker);
    const auto item = Item();
    // Of the right class but not the item's own, so the target check compares identity and not
    // just type.
    auto other = QorPlatform::Foundation::Make<QorConfigureLauncher>();
    item->SetTarget(other);
    item->SetAction(QorPlatform::Foundation::Sel("orderFrontStandardAboutPanel:"));
    EXPECT_EQ(item->Action(), QorPlatform::Foundation::Sel("launchConfigure:"));
    EXPECT_EQ(item->Target(), item->launcher());
    EXPECT_EQ(item->launcher(), item->launcher()); // made once
    // The getters alone would not prove it: running the command shows that the menu really reaches
    // the launcher.
    EXPECT_TRUE(RunCommand(item).empty());
    EXPECT_FALSE(WaitForMarker(marker).empty());
}

} // namespace
