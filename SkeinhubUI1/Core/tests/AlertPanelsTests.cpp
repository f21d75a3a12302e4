/*
 * Checks the alert panel helpers against a headless harness that answers in place of a user, and
 * folder creation against real files in a scratch directory. The alert tests install their answer
 * before calling a helper, because the panel is modal and the call needs an answer to return. The
 * folder tests tell the checked mode, which gives nothing when the path is not a folder, from the
 * unchecked one, which hands the path back even then.
 */
#include "SkeinhubUI1/Core/AlertPanels.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using QorPlatform::AppKit::AlertStyle;
using QorPlatform::AppKit::ModalRequest;
namespace fs = std::filesystem;

// What the answer handler saw. The message and asSheet start out different from what the test
// expects, so a panel that never appeared fails the checks.
struct Shown {
    std::string message, informative;
    AlertStyle style = AlertStyle::Informational;
    std::vector<std::string> buttons;
    bool asSheet = true;
};

using AlertPanels = QorPlatform::AppKit::Headless::HeadlessTest;

TEST_F(AlertPanels, EachHelperShowsItsStyleTextsAndButtonsModally)
{
    enum Helper { Warning, Critical, Informational, OKCancel };
    struct Case {
        Helper helper;
        std::string informative;
        RunAlertPanelExtras extras;
        AlertStyle style;
        std::vector<std::string> buttons;
    };
    // Each helper runs once with its default style and once with a style in the extras that must
    // replace it, so a Warning has to appear as Informational in the second row. The informative
    // text is given in one run and empty in the other.
    const Case cases[] = {
        {Warning, "", {}, AlertStyle::Warning, {}},
        {Warning, "why", {AlertStyle::Informational}, AlertStyle::Informational, {}},
        {Critical, "detail", {}, AlertStyle::Critical, {}},
        {Critical, "", {AlertStyle::Warning}, AlertStyle::Warning, {}},
        {Informational, "found", {}, AlertStyle::Informational, {}},
        {Informational, "", {AlertStyle::Critical}, AlertStyle::Critical, {}},
        {OKCancel, "sure?", {}, AlertStyle::Warning, {"OK", "Cancel"}},
        {OKCancel, "", {AlertStyle::Critical}, AlertStyle::Critical, {"OK", "Cancel"}},
    };
    for (const Case& c : cases) {
        Shown shown;
        int answers = 0;
        harness.AnswerModal([&](ModalRequest& request) {
            ++answers;
            EXPECT_EQ(request.kind, ModalRequest::Kind::Alert);
            shown = {request.alert->MessageText(), request.alert->InformativeText(), request.alert->Style(),
                     request.alert->Buttons(), request.asSheet};
            return long(QorPlatform::AppKit::kAlertFirstButtonReturn);
        });
        switch (c.helper) {
        case Warning: RunAlertPanel_Warning("message", c.informative, c.extras); break;
        case Critical: RunAlertPanel_Critical("message", c.informative, c.extras); break;
        case Informational: RunAlertPanel_Informational("message", c.informative, c.extras); break;
        case OKCancel: EXPECT_EQ(RunAlertPanelOKCancel("message", c.informative, c.extras), 0); break;
        }
        // One call must show one panel; a second panel would raise the count to 2.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(shown.message, "message");
        EXPECT_EQ(shown.informative, c.informative);
        EXPECT_EQ(shown.style, c.style);
        // An empty list in the table means the buttons are not compared, so titles are pinned for
        // OKCancel alone.
        if (!c.buttons.empty()) {
            EXPECT_EQ(shown.buttons, c.buttons);
        }
        EXPECT_FALSE(shown.asSheet);
    }
}

// The result is no yes/no flag: the first button gives 0 and the second 1, so a caller goes ahead
// on 0.
TEST_F(AlertPanels, OKCancelAnswersOneForAnythingButTheFirstButton)
{
    harness.AnswerModal(long(QorPlatform::AppKit::kAlertSecondButtonReturn));
    EXPECT_EQ(RunAlertPanelOKCancel("Replace?"), 1);
    harness.AnswerModal(long(QorPlatform::AppKit::kAlertFirstButtonReturn));
    EXPECT_EQ(RunAlertPanelOKCancel("Replace?"), 0);
}

class CreateFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Leftovers under the same name are removed first, so each test starts with an empty root.
        root = fs::temp_directory_path() / ("qor-createfolder-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // With an error code, a failed removal is not thrown out of the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(CreateFolder, MakesMissingParentsAndChecksWhatIsThereWhenAsked)
{
    const std::string nested = (root / "a" / "b" / "c").string();
    EXPECT_EQ(CreateFolderIfNotExist(nested, true), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(CreateFolderIfNotExist(nested, true), nested); // already there

    const std::string file = (root / "plain").string();
    // The temporary stream closes at the end of the statement, so the file is written before the
    // helper looks at it.
    std::ofstream(file) << "x";
    EXPECT_EQ(CreateFolderIfNotExist(file, true), std::nullopt);
    EXPECT_EQ(CreateFolderIfNotExist(file, false), file); // unchecked: the path as given
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(CreateFolderIfNotExist("", true), std::nullopt);
}

TEST_F(CreateFolder, AFolderUnderAFileIsNothingWhenChecked)
{
    // Here the parent is a regular file, so the folder cannot be made at all; above, the file sat
    // at the asked path itself.
    std::ofstream(root / "plain") << "x";
    const std::string under = (root / "plain" / "sub").string();
    EXPECT_EQ(CreateFolderIfNotExist(under, true), std::nullopt);
}

} // namespace
