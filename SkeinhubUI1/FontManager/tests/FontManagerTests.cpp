/*
 * Drives the font manager window through a headless AppKit harness and checks what it does to font
 * files in a scratch folder. The fixture points the two font root settings at that folder, and a
 * test writes its fonts there, opens the manager on a UUID and then works the same fields and
 * actions a user would. Results are read back from three sides: the files on disk, the gallery's
 * sections and the alert messages. Modal answers have to be queued before the action that raises
 * the alert, and delayed notices appear when the harness clock is advanced. The last test needs no
 * window and exercises the save progress counter with real threads and real time.
 */
#include "SkeinhubUI1/FontManager/FontManager.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Lettering/ImportPurchasedFonts/CreateFontFileSuite.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace QorPlatform;
using Foundation::Value;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

class FontManagerPrivateBus : public ::testing::Environment {
public:
    // gtest runs an environment's SetUp before the first test, so the shared test bus is asked for
    // before a manager exists that could post on it.
    void SetUp() override { Foundation::TestSessionBus::Shared(); }
};
// Registered during static initialisation, which is before the tests are run. gtest takes
// ownership of the object and deletes it, so the pointer must not be deleted here; it exists to
// give the call a place at namespace scope.
const auto* const kFontManagerPrivateBus = ::testing::AddGlobalTestEnvironment(new FontManagerPrivateBus);

// Encodes a real 4 by 2 pixel PNG, because a preview that does not decode keeps its font out of
// the list, as the Broken font below shows.
std::string FontManagerPng()
{
    auto rep = Graphics::BitmapImageRep::Create(4, 2, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    return std::string(png.begin(), png.end());
}

std::string FileText(const fs::path& p)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so a comparison with expected text fails instead of throwing.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Refuses to remove the description of any font.
class KeepDescriptions : public QorSoftware::Lettering::FontSuiteFileCalls {
public:
    bool Remove(const std::string& path, std::error_code& ec) override
    {
        // The choice is made by suffix alone, so a font's .efnt and .png files still go through
        // the real removal. This leaves a removal half done, which is the state the move and
        // delete tests need.
        if (path.ends_with(".qorres")) {
            ec = std::make_error_code(std::errc::permission_denied);
            return false;
        }
        return FontSuiteFileCalls::Remove(path, ec);
    }
};

class FontManagerTest : public AppKit::Headless::HeadlessTest {
protected:
    FontManagerTest()
    {
        // The settings have to name the scratch folders before a test makes a manager; otherwise
        // it would look for fonts elsewhere.
        QorTest::InstallSettings({{"SysFontsRootFolder", dir.wpath("sys")}, {"UsrFontsRootFolder", dir.wpath("usr")}});
        dir.mkdir("sys");
        dir.mkdir("usr");
    }
    ~FontManagerTest() override
    {
        // A test may have installed a KeepDescriptions that lived on its own stack and is gone by
        // now, so the pointer is dropped before the manager is closed and can touch files again.
        QorSoftware::Lettering::InstallFontSuiteFileCalls(nullptr);
        if (manager)
            if (auto w = manager->GetWindow())
                w->Close();
        manager.reset();
        // A manager can leave a timer behind for an announcement it still owes. Clearing the
        // timers keeps it from firing in the next test.
        Foundation::RunLoop::Main().InvalidateAllTimers();
        QorTest::InstallSettings({});
    }

    // The three files of a user font as the suite writes them.
    void Font(const std::string& category, const std::string& name, const std::string& uuid,
              const std::string& extra = {}, bool withPreview = true, const std::string& root = "usr")
    {
        // The extra text goes into the descriptor as raw JSON, so it has to start with a comma.
        // Without a preview the PNG is left out, but the descriptor still names it.
        const std::string folder = root + "/" + category + "/";
        dir.write(folder + name + ".efnt", "font " + uuid);
        if (withPreview)
            dir.write(folder + name + "_200x45.png", FontManagerPng());
        dir.write(folder + name + ".qorres",
                  QorTest::Descriptor("font", uuid, name,
                                      {{"font", name + ".efnt"}, {"preview", name + "_200x45.png"}}, extra));
    }
    std::vector<std::string> Files(const std::string& folder) const
    {
        std::vector<std::string> out;
        // With the error code a folder that does not exist gives an empty list instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir.path(folder), ec))
            if (e.is_regular_file())
                out.push_back(fs::relative(e.path(), dir.path(folder)).string());
        // Directory order is unspecified, so the paths are sorted by bytes. There '.' comes before
        // '_', which is why the expected lists read Abc.efnt, Abc.qorres, Abc_200x45.png.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives "section/font" in the gallery's own order, unsorted, so that comparisons check the
    // order as well as the contents.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> out;
        for (const auto& s : manager->GalleryView()->SectionsForEmptyState())
            for (const auto& v : s->Items()->ArrangedObjects())
                out.push_back(s->Name() + "/" + v.As<FontManagerItemModel>()->fontName);
        return out;
    }
    void Open(const std::string& uuid = {})
    {
        manager = Foundation::Make<FontManager>(uuid);
        manager->SetIsMetric(true);
        window = manager->GetWindow();
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(window);
        window->MakeKeyAndOrderFront();
    }
    // Every alert's message is kept and answered with the first button.
    void AnswerAlerts(int count, long code = 1000)
    {
        // Each modal uses up one queued answer, so the count must match the alerts expected. 1000
        // stands for the first button and 1001 for the second. The answer runs after this function
        // has returned, so the code is captured by value.
        for (int i = 0; i < count; ++i)
            harness.AnswerModal([this, code](AppKit::ModalRequest& r) {
                alerts.push_back(r.alert ? r.alert->MessageText() : std::string("?"));
                return code;
            });
    }
    void Rename(const std::string& name, const std::string& category)
    {
        manager->FilenameTextField()->SetStringValue(name);
        auto box = manager->FontCategoryComboBox();
        box->SetStringValue(category);
        // The first call compares the fields with the selected font and marks it edited; the
        // second carries the change out on disk. Both fields are set beforehand so that name and
        // category are judged together.
        manager->OnChangeFontNameOrCategory();
        manager->OnChangeFont();
    }

    // Declared before the manager and window, so it is destroyed after them.
    QorTest::ScratchFolder dir;
    std::shared_ptr<FontManager> manager;
    std::shared_ptr<AppKit::Window> window;
    std::vector<std::string> alerts;
};

TEST_F(FontManagerTest, ListsOnlyTheUsersFontsWithPreviewsAndSelectsTheLastMatchOfTheUuid)
{
    Font("Script", "Brush", "u-1", ",\"minimumSize\":\"10.5\",\"maximumSize\":\"40\"");
    Font("script", "Alpha", "u-2");
    // The source is compared without regard to case, so this counts as a system font and is not
    // listed, although it lies in the user's folder.
    Font("Block", "Sys1", "u-3", ",\"source\":\"SyStEm\"");
    Font("Block", "NoPicture", "u-4", {}, false);
    Font("Block", "Shipped", "u-5", {}, true, "sys");
    Font("Zed", "Twin", "U-6");
    Font("Zed", "Twin2", "u-6");
    Font("Zed", "Twin3", "u-6"); // one UUID twice: both listed, the last selected
    Open("u-6");
    // The essential folders are made on the way.
    EXPECT_EQ(manager->FontCategories(),
              (std::vector<std::string>{"Block", "MyFonts", "Nearest Point", "Script", "Zed", "script"}));
    // The sections run without regard to case, with "script" before "Zed", while the category list
    // above is in byte order and puts "script" last. Block has a category but no section, since
    // none of its fonts qualifies.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Script/Brush", "script/Alpha", "Zed/Twin", "Zed/Twin2", "Zed/Twin3"}));
    EXPECT_EQ(manager->GetSelectedFontName(), "Twin3");
    EXPECT_EQ(manager->HelpButton()->Identifier(), "FontManager");
    EXPECT_EQ(manager->FontCategoryComboBox()->NumberOfItems(), 6u);
    // The galleries' item view shows a listed font's picture and name.
    auto cvi = Foundation::Make<QorFontViewerCVI>();
    // The view is asked for first, so it exists when the model is set and its picture and name are
    // read.
    cvi->GetView();
    cvi->SetRepresentedObject(Value(manager->GetSelectedItem()));
    EXPECT_TRUE(cvi->ImageView()->Image());
    EXPECT_EQ(cvi->NameField()->StringValue(), "Twin3");

    // No match: the first listed font, with its sizes.
    manager->InitialiseFontsWithSelection("nothing");
    EXPECT_EQ(manager->GetSelectedFontName(), "Brush");
    EXPECT_EQ(manager->FilenameTextField()->StringValue(), "Brush");
    EXPECT_EQ(manager->GetFontCategory(), "Script");
    // The size is shown as stored, with its fraction; the rounding to whole numbers is seen when a
    // rename writes the descriptor.
    EXPECT_EQ(manager->FontSizeMin()->StringValue(), "10.5 mm");
    EXPECT_EQ(manager->FontSizeMax()->StringValue(), "40 mm");
    EXPECT_TRUE(manager->IsFontEditableNow());

    FontManagerItemModel system;
    for (const char* source : {"system", "SYSTEM", "System"}) {
        system.fontSource = source;
        EXPECT_FALSE(FontManager::IsFontEditable(&system)) << source;
    }
    system.fontSource = "";
    EXPECT_TRUE(FontManager::IsFontEditable(&system));
    // Just the source "system" blocks editing. An empty source and a null item both count as
    // editable, so callers that need a font must check the selection themselves.
    EXPECT_TRUE(FontManager::IsFontEditable(nullptr));
}

TEST_F(FontManagerTest, AnEmptyFolderListsNothingAndSelectsNothing)
{
    Open("u-1");
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(manager->GetSelectedItem());
    EXPECT_EQ(manager->GetSelectedFontMinimumSize(), 0);
    // With nothing selected these three have no item to work on and must cope with that. No answer
    // is queued, as no alert is expected.
    manager->OnChangeFont();
    manager->OnDuplicateFont();
    manager->OnDeleteFont();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(FontManagerTest, BadFontFoldersAreListedOrSkippedWithoutHarm)
{
    // A font file of zero length is still listed: its descriptor and preview are enough for the
    // gallery.
    dir.write("usr/Bad/Empty.efnt", "");
    dir.write("usr/Bad/Empty_200x45.png", FontManagerPng());
    dir.write("usr/Bad/Empty.qorres", QorTest::Descriptor("font", "e-1", "Empty",
                                                          {{"font", "Empty.efnt"}, {"preview", "Empty_200x45.png"}}));
    dir.write("usr/Bad/NotJson.qorres", "{ not json");
    // Ten thousand nested arrays, to try the descriptor's parser with extreme depth.
    dir.write("usr/Bad/Deep.qorres", std::string(10000, '[') + std::string(10000, ']'));
    dir.write("outside.efnt", "outside");
    // From usr/Bad the font path climbs two levels and reaches the outside.efnt written above. The
    // file exists, yet a descriptor pointing out of its own folder is not listed.
    dir.write("usr/Bad/Out.qorres", QorTest::Descriptor("font", "o-1", "Out",
                                                        {{"font", "../../outside.efnt"}, {"preview", "../x.png"}}));
    dir.write("usr/Bad/Broken_200x45.png", "not a png");
    dir.write("usr/Bad/Broken.efnt", "x");
    dir.write("usr/Bad/Broken.qorres", QorTest::Descriptor("font", "b-1", "Broken",
                                                           {{"font", "Broken.efnt"}, {"preview", "Broken_200x45.png"}}));
    // Longer than the 255 bytes common file systems allow for one name. The next font's name holds
    // a lone byte 0xE9, which is not valid UTF-8. Opening has to survive both; whether they are
    // listed is not checked.
    const std::string longName(1000, 'n');
    Font("Bad", longName, "l-1");
    Font("Bad", "Latin \xe9 bad", "x-1");
    Open();
    const auto listed = Listed();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Bad/Empty"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Bad/Out"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "Bad/Broken"), listed.end());
    EXPECT_EQ(FileText(dir.path("outside.efnt")), "outside");
}

TEST_F(FontManagerTest, RenameKeepsTheUuidAndChangingOnlyTheCaseIsNoEdit)
{
    Font("Script", "Abc", "u-1", ",\"minimumSize\":\"10.5\",\"maximumSize\":\"40.4\"");
    Open("u-1");
    manager->FilenameTextField()->SetStringValue("ABC");
    manager->OnChangeFontNameOrCategory();
    EXPECT_FALSE(manager->IsFontEdited());
    manager->FilenameTextField()->SetStringValue("Abd");
    manager->OnChangeFontNameOrCategory();
    EXPECT_TRUE(manager->IsFontEdited());

    // Only forbidden characters: nothing happens.
    Rename(":/\\?%*|\"<>", "Script");
    EXPECT_EQ(Files("usr"), (std::vector<std::string>{"Script/Abc.efnt", "Script/Abc.qorres", "Script/Abc_200x45.png"}));

    // The forbidden characters are dropped, not replaced: "N:e/w*" becomes "New". In the call
    // before, nothing was left after dropping them, so the files stayed.
    Rename("N:e/w*", "Script");
    EXPECT_EQ(Files("usr"), (std::vector<std::string>{"Script/New.efnt", "Script/New.qorres", "Script/New_200x45.png"}));
    EXPECT_EQ(manager->GetSelectedFontName(), "New");
    EXPECT_EQ(manager->GetSelectedFontUUID(), "u-1");
    const std::string desc = FileText(dir.path("usr/Script/New.qorres"));
    // Saving rounds the sizes to whole numbers, 10.5 to 11 and 40.4 to 40, and keeps them as
    // strings.
    EXPECT_NE(desc.find("\"minimumSize\":\"11\""), std::string::npos) << desc;
    EXPECT_NE(desc.find("\"maximumSize\":\"40\""), std::string::npos) << desc;
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FontManagerTest, MovingToANewCategoryMakesItsFolderAndATakenNameIsRefused)
{
    Font("Script", "Abc", "u-1");
    Font("Block", "Taken", "u-2");
    Open("u-1");
    AnswerAlerts(1);
    // The name is taken in the target category by another font. After the refusal "Abc" is still
    // selected, so the next rename acts on it.
    Rename("Taken", "Block");
    EXPECT_EQ(alerts, (std::vector<std::string>{kFontManagerNameConflict}));
    Rename("Abc", "Brand New");
    EXPECT_EQ(Files("usr/Brand New"), (std::vector<std::string>{"Abc.efnt", "Abc.qorres", "Abc_200x45.png"}));
    // Holds whether the old folder is empty or gone, since Files gives an empty list for both.
    EXPECT_TRUE(Files("usr/Script").empty());
    EXPECT_EQ(manager->GetSelectedFontCategory(), "Brand New");
}

TEST_F(FontManagerTest, ACategoryThatIsNoPlainFolderNameMovesNothing)
{
    Font("Script", "Abc", "u-1");
    Open("u-1");
    // The whole scratch folder is compared, not just usr, because a category such as "../x" would
    // land beside usr.
    const auto before = Files("");
    const char* bad[] = {"", ".", "..", "../x", "a/b", "a\\b", "/tmp/x"};
    AnswerAlerts(int(std::size(bad)));
    for (const char* category : bad) {
        Rename("Moved", category);
        EXPECT_EQ(Files(""), before) << category;
    }
    EXPECT_EQ(alerts.size(), std::size(bad));
    for (const auto& a : alerts)
        EXPECT_EQ(a, kFontManagerNameConflict);
}

TEST_F(FontManagerTest, AMoveWhoseOldPlaceIsPartlyRemovedKeepsTheNewCopy)
{
    Font("Script", "Abc", "u-1");
    Open("u-1");
    KeepDescriptions calls;
    QorSoftware::Lettering::InstallFontSuiteFileCalls(&calls);
    AnswerAlerts(1);
    Rename("Abc", "Block");
    EXPECT_EQ(alerts, (std::vector<std::string>{kFontManagerMoveUnfinished}));
    // The move writes the new copy in full before it removes the old files. When one removal is
    // refused, the new copy stays and the user is told.
    EXPECT_EQ(Files("usr/Block"), (std::vector<std::string>{"Abc.efnt", "Abc.qorres", "Abc_200x45.png"}));
    EXPECT_EQ(Files("usr/Script"), (std::vector<std::string>{"Abc.qorres"}));
    // The description left behind in Script has lost its font and picture, so it does not show up
    // as a second font.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Block/Abc"}));
}

TEST_F(FontManagerTest, DuplicateTakesTheNextFreeCopyNameAndANewUuid)
{
    Font("Script", "Script", "u-1", ",\"minimumSize\":\"12\",\"maximumSize\":\"30\"");
    Font("Script", "Copy of Script", "u-2");
    Font("Script", "Copy of Script 1", "u-3");
    Open("u-1");
    manager->OnDuplicateFont();
    // "Copy of Script" and "Copy of Script 1" are taken, so the number goes on to 2.
    EXPECT_EQ(manager->GetSelectedFontName(), "Copy of Script 2");
    const std::string uuid = manager->GetSelectedFontUUID();
    // 32 digits and four hyphens make 36 characters. The check is an ASSERT because the lines
    // below index up to 23.
    ASSERT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid[8], '-');
    EXPECT_EQ(uuid[23], '-');
    EXPECT_EQ(std::count_if(uuid.begin(), uuid.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), 0);
    EXPECT_EQ(FileText(dir.path("usr/Script/Copy of Script 2.efnt")), "font u-1");
    EXPECT_EQ(manager->GetSelectedFontMinimumSize(), 12);
}

TEST_F(FontManagerTest, DeleteAsksFirstAndRestoresTheFontWhenItFails)
{
    Font("Script", "Abc", "u-1");
    Font("Script", "Abd", "u-2");
    Open("u-1");
    const auto before = Files("usr");
    AnswerAlerts(1, 1001); // No
    manager->OnDeleteFont();
    EXPECT_EQ(alerts, (std::vector<std::string>{kFontManagerDeleteQuestion}));
    EXPECT_EQ(Files("usr"), before);

    KeepDescriptions calls;
    QorSoftware::Lettering::InstallFontSuiteFileCalls(&calls);
    alerts.clear();
    // Two answers: one to confirm the deletion, one to dismiss the message that it failed.
    AnswerAlerts(2);
    manager->OnDeleteFont();
    EXPECT_EQ(alerts, (std::vector<std::string>{kFontManagerDeleteQuestion, kFontManagerDeleteFailed}));
    // The font is back; the safety copy's description never existed, its other files went.
    EXPECT_EQ(Files("usr"), before);
    // Real removal is back, so the same request now succeeds and the selection passes to the
    // remaining font.
    QorSoftware::Lettering::InstallFontSuiteFileCalls(nullptr);

    AnswerAlerts(1);
    manager->OnDeleteFont();
    EXPECT_EQ(Files("usr"), (std::vector<std::string>{"Script/Abd.efnt", "Script/Abd.qorres", "Script/Abd_200x45.png"}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Script/Abd"}));
    EXPECT_EQ(manager->GetSelectedFontName(), "Abd");
}

// The announcements reach the bus, and a manager that owes one for a saved font posts
// it a second after it goes.
TEST_F(FontManagerTest, ChangesAreAnnouncedOnTheBus)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    int heard = 0;
    // The observer holds a reference to the local counter, so it must not outlive this function.
    const auto id = Foundation::AddDistributedNotificationObserver(QorEmbroideryFontsChangedSignal(),
                                                                   [&](const std::string&) { ++heard; });
    Font("Script", "Abc", "u-1");
    Open("u-1");
    manager->OnDuplicateFont();
    // Delivery passes through the bus in real time, so the main loop is run until the message
    // arrives or ten seconds pass; advancing the harness clock would not bring it.
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return heard == 1; }, 10s));
    EXPECT_EQ(Listed().size(), 2u);

    manager->ScheduleNeedsSendFontsChangedNotification();
    window->Close();
    manager.reset();
    // By now the manager is gone, so the delayed post must not depend on it. 1.1 seconds passes
    // the one second delay.
    harness.Advance(1.1);
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return heard == 2; }, 10s));
    Foundation::RemoveDistributedNotificationObserver(id);
}

TEST_F(FontManagerTest, ABurstOfSavesGivesOneFontEditedNoticeAndAFailedSaveNone)
{
    Open();
    std::vector<std::string> notices;
    manager->NtfyFontIsEdited().AddObserver([&](std::string uuid) { notices.push_back(uuid); });
    FontManagerSaveProgress progress;
    for (unsigned id = 1; id <= 3; ++id) {
        manager->FontSaveStarted(progress, id);
        // Saves finish on a worker thread, and RunUntilIdle then lets the main loop handle what
        // was passed to it. The thread is joined at once, so the manager is not used from two
        // threads at a time.
        std::thread saver([&, id] { manager->FontSaveFinished(progress, id, true, std::string("u-1")); });
        saver.join();
        harness.RunUntilIdle();
        harness.Advance(0.5);
    }
    // The saves start at 0, 0.5 and 1 second, and at 1.5 seconds no notice has gone out. At 2.6
    // seconds one notice stands for all three. The announcement is already owed before that.
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(manager->NeedsSendFontsChangedNotification());
    harness.Advance(1.1);
    EXPECT_EQ(notices, (std::vector<std::string>{"u-1"}));

    // Sending clears the owed announcement, so the flag checked below can come from the failed
    // save alone.
    manager->SendFontsChangedNotification();
    manager->FontSaveStarted(progress, 4);
    manager->FontSaveFinished(progress, 4, false, std::string("u-1"));
    harness.RunUntilIdle();
    harness.Advance(2);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_FALSE(manager->NeedsSendFontsChangedNotification());
    // A failed save still counts as finished; otherwise a wait for the saves would run to its
    // time-out.
    EXPECT_TRUE(progress.AllFinished());
}

TEST(FontManagerSaves, TheWaitEndsWithTheLastSaveOrTheTimeOut)
{
    FontManagerSaveProgress progress;
    progress.Started(1);
    progress.Started(2);
    progress.Finished(1);
    // Save 2 is still open, so the wait uses up its 300 milliseconds and reports false.
    EXPECT_FALSE(FontManagerWaitForSaves(progress, 300));
    std::thread saver([&] {
        std::this_thread::sleep_for(100ms);
        progress.Finished(2);
    });
    // The wait is already running when the other thread finishes save 2 after about 100
    // milliseconds, so progress must bear use from two threads. The five seconds are only an upper
    // bound.
    EXPECT_TRUE(FontManagerWaitForSaves(progress, 5000));
    saver.join();

    // Saves 4 and 5 dropped by the queue for 6: 6 finishing ends the wait.
    for (unsigned id : {4u, 5u, 6u})
        progress.Started(id);
    EXPECT_FALSE(progress.AllFinished());
    // Finishing an id settles the lower ones too, but not the higher: Finished(1) above left 2
    // open. Ids therefore have to rise in the order the saves are started.
    progress.Finished(6);
    EXPECT_TRUE(progress.AllFinished());
}

} // namespace
