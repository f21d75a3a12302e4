/*
 * Checks that the provider given to InitSettingsProvider_QorUIFramework is the one that answers
 * both the library's path lookup and a direct question to SP::Singleton, and that alerts get the
 * right titles and text. ProgramProvider counts its releases in an int owned by the test, so the
 * fate of each clone can be read as a number. The singleton and the English text hook outlive a
 * single test, so whatever a test puts there has to be taken out again. The last test reads the
 * alert from inside a modal answer, the point where the request is at hand.
 */
#include "SkeinhubUI1/Core/FrameworkEntry.h"

#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Localization/ILocalization.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace SP = QorSoftware::SettingsProvider;

namespace {

// A program's own provider: its system folder is wherever the program says.
class ProgramProvider : public SP::ISettingsProvider {
public:
    // The counter pointer goes along into each clone, so a release of any copy adds to the same
    // int in the test.
    ProgramProvider(std::wstring root, int* releases) : m_root(std::move(root)), m_releases(releases) {}
    const wchar_t* GetSystemFilePathW(const char* key) override
    {
        // The null test has to come first, since strcmp may not be given a null pointer.
        if (key == nullptr || std::strcmp(key, "SysFramesRootFolder") != 0)
            return nullptr;
        // The text is kept in a member because the caller receives a bare pointer. It stays valid
        // until the next successful lookup on this object or until the object is deleted.
        m_path = m_root + L"/Frames";
        return m_path.c_str();
    }
    ISettingsProvider* Clone() const override { return new ProgramProvider(m_root, m_releases); }
    void Release() override
    {
        // Counts before the delete, as the member is gone afterwards. Only objects made with new,
        // such as the clones, may come here; the tests' own providers live on the stack.
        ++*m_releases;
        delete this;
    }
    bool CheckFileExistsB(const char*) override { return false; }

private:
    std::wstring m_root, m_path;
    int* m_releases;
};

// Leaves the suite's default provider in the slot, however a test ends.
struct RestoreDefaultProvider {
    ~RestoreDefaultProvider()
    {
        SP::DefaultSettingsProvider standard(true);
        SP::Singleton::Lock lock;
        lock.set(standard);
    }
};

// The pointer belongs to the provider in the slot, so it is copied into a string while the lock
// still holds. A null path becomes an empty string.
std::wstring ProgramsView(const char* key)
{
    SP::Singleton::Lock lock;
    const wchar_t* p = lock.get()->GetSystemFilePathW(key);
    return p ? p : L"";
}

TEST(FrameworkEntry, AProgramAndTheLibraryResolveTheSameSystemFolderAfterTheHandOver)
{
    RestoreDefaultProvider restore;
    int releases = 0;
    // The program's start-up: its provider into its own singleton, then to the library.
    ProgramProvider provider(L"/opt/qor-test-system", &releases);
    {
        // The inner block drops the lock before the hand-over and the lookups below, which go to
        // the same singleton.
        SP::Singleton::Lock lock;
        lock.set(provider);
    }
    InitSettingsProvider_QorUIFramework(&provider);
    // Library code asks the singleton under its lock, as every engine function does.
    EXPECT_EQ(SP::NSSettingsProviderPath("SysFramesRootFolder"), "/opt/qor-test-system/Frames");
    EXPECT_EQ(ProgramsView("SysFramesRootFolder"), L"/opt/qor-test-system/Frames");
    {
        SP::Singleton::Lock lock;
        EXPECT_NE(lock.get_no_init(), &provider); // a clone, never the program's own object
    }
    // The clone the program installed gave way to the library's.
    EXPECT_EQ(releases, 1);
}

TEST(FrameworkEntry, HandingOverTwiceLeavesTheSecondAndReleasesTheFirstCloneOnce)
{
    RestoreDefaultProvider restore;
    int firstReleases = 0, secondReleases = 0;
    ProgramProvider first(L"/first", &firstReleases), second(L"/second", &secondReleases);
    InitSettingsProvider_QorUIFramework(&first);
    InitSettingsProvider_QorUIFramework(&second);
    // Each provider has its own counter, so 1 and 0 tell that the first clone was released and the
    // second still sits in the slot.
    EXPECT_EQ(firstReleases, 1);
    EXPECT_EQ(secondReleases, 0);
    EXPECT_EQ(SP::NSSettingsProviderPath("SysFramesRootFolder"), "/second/Frames");
    InitSettingsProvider_QorUIFramework(nullptr); // changes nothing
    EXPECT_EQ(SP::NSSettingsProviderPath("SysFramesRootFolder"), "/second/Frames");
}

TEST(FrameworkEntry, WithoutAHandOverTheLibraryWorksWithTheDefaultProvidersPaths)
{
    RestoreDefaultProvider restore;
    SP::DefaultSettingsProvider standard(true);
    {
        SP::Singleton::Lock lock;
        lock.set(standard);
    }
    // Asked of the provider directly, with null turned into an empty string as in ProgramsView, so
    // the comparison also holds where the default has no such path.
    const wchar_t* expected = standard.GetSystemFilePathW("SysFramesRootFolder");
    EXPECT_EQ(ProgramsView("SysFramesRootFolder"), expected ? expected : L"");
}

TEST(FrameworkEntry, AlertButtonTitlesComeFromTheProgramsTranslations)
{
    EXPECT_EQ(RunAlertOKButtonTitle(), "OK");
    EXPECT_EQ(RunAlertCancelButtonTitle(), "Cancel");
    // An empty optional leaves the English text standing, so "OK" stays while "Cancel" is
    // replaced.
    QorSoftware::Localization::SetEnglishTextHook([](const std::string& english) -> QorSoftware::optional<std::string> {
        if (english == "Cancel")
            return QorSoftware::optional<std::string>(std::string("Abbrechen"));
        return {};
    });
    // Both titles are fetched while the hook is set. It is then cleared before the checks, so
    // later tests see English again.
    const std::string ok = RunAlertOKButtonTitle(), cancel = RunAlertCancelButtonTitle();
    QorSoftware::Localization::SetEnglishTextHook({});
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Abbrechen");
}

using NotImplementedAlert = QorPlatform::AppKit::Headless::HeadlessTest;

TEST_F(NotImplementedAlert, NamesTheFunctionOnItsOwnLineAndTheDetailOnAThird)
{
    struct Case {
        const char* function;
        std::string detail;
        std::string message;
    };
    // An empty detail adds no third line and no trailing newline; a null function name leaves its
    // line with just the tab.
    const Case cases[] = {
        {"-[QorView print:]", "", "Not implemented:\n\t-[QorView print:]"},
        {"Export", "as PDF", "Not implemented:\n\tExport\nas PDF"},
        {nullptr, "", "Not implemented:\n\t"},
    };
    for (const Case& c : cases) {
        // Declared outside the answer so the values survive the modal run. If no alert came up,
        // the text would stay empty and the count 0, and the checks would fail.
        std::string shown;
        size_t buttons = 0;
        harness.AnswerModal([&](QorPlatform::AppKit::ModalRequest& request) {
            EXPECT_EQ(request.kind, QorPlatform::AppKit::ModalRequest::Kind::Alert);
            shown = request.alert->MessageText();
            buttons = request.alert->Buttons().size();
            EXPECT_TRUE(request.alert->InformativeText().empty());
            return long(QorPlatform::AppKit::kAlertFirstButtonReturn);
        });
        QorFwShowNotImplOnFn1(c.function, c.detail);
        EXPECT_EQ(shown, c.message);
        EXPECT_EQ(buttons, 1u);
    }
}

} // namespace
