/*
 * Tests how a font is filtered, listed, chosen and remembered, from single predicates up to a
 * click in a window. The filter tests run predicates on hand-made models; the scenario tests write
 * small fonts into a scratch folder that the settings name as the system and user roots. From
 * there a font goes from folder to viewer to gallery to button, and at the end an action goes to
 * the host. Time is moved by hand through the harness, so delayed actions arrive when a test
 * advances the clock far enough; the notice test waits on the real main loop instead.
 */
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using Foundation::Value;
namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// The viewers and buttons of this program listen on a private bus, never the user's.
class PrivateBus : public ::testing::Environment {
public:
    // Environments are set up before the first test runs, so the bus is there before a viewer or a
    // button can start to listen.
    void SetUp() override { Foundation::TestSessionBus::Shared(); }
};
// GoogleTest takes ownership of the environment and deletes it. The constant makes the
// registration run during static initialisation, ahead of the test run.
const auto* const kPrivateBus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// Builds a model with no files behind it. The default range of 3 to 200 is the one a listed font
// gets when its name holds no sizes, as the sheet test checks for Mine.
std::shared_ptr<QorFontViewerItemModel> Item(std::string name, std::string category, float lo = 3, float hi = 200)
{
    auto m = Foundation::Make<QorFontViewerItemModel>();
    m->fontName = std::move(name);
    m->fontCategory = std::move(category);
    m->sizeLo = lo;
    m->sizeHi = hi;
    m->isEnabled = true;
    return m;
}

// No search words give no predicates, and the conjunction of none is null. Null means no filter,
// so the model passes without an evaluation.
bool Passes(const std::string& search, const std::shared_ptr<QorFontViewerItemModel>& m)
{
    auto p = QorFontViewerConjunction(QorFontViewerSearchPredicates(search));
    return !p || p->Evaluate(Value(m));
}

TEST(FontViewerFilters, SearchWordsAreLiteralAndEachMustBeInTheNameOrTheCategory)
{
    // The predicate count shows how the text was split, the result how the words were matched. For
    // "script 30" the first word is found in the category and the second in the name; Brush 20mm
    // fails because 30 is in neither. Quotes, percent signs and operators are plain text: the line
    // with OR gives five words to look for, not an expression that is true for any font.
    struct Case {
        const char* search;
        size_t predicates;
        const char* name;
        const char* category;
        bool passes;
    } cases[] = {
        {"", 0, "Any", "Any", true},
        {"   \t ", 0, "Any", "Any", true},
        {"script", 1, "Brush", "Script", true},
        {"  SCRIPT  ", 1, "Brush", "Script", true},
        {"script 30", 2, "Brush 30mm", "Script", true},
        {"script 30", 2, "Brush 20mm", "Script", false},
        {"cafe", 1, "Caf\xc3\xa9 Noir", "Block", true}, // diacritics ignored
        {"a  b", 2, "ab", "x", true},                    // no empty word from two blanks
        {"it's", 1, "It's Time", "Fun", true},
        {"\"quoted\"", 1, "Say \"Quoted\"", "Fun", true},
        {"100%", 1, "100% Bold", "Fun", true},
        {"%@", 1, "Odd %@ name", "Fun", true},
        {"%K", 1, "Plain", "fontName", false},
        {"back\\slash", 1, "back\\slash", "Fun", true},
        {"' OR TRUEPREDICATE OR '", 5, "Plain", "Fun", false},
        {")", 1, "Plain", "Fun", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QorFontViewerSearchPredicates(c.search).size(), c.predicates) << c.search;
        EXPECT_EQ(Passes(c.search, Item(c.name, c.category)), c.passes) << c.search;
    }
    // A long text is one long literal word.
    const std::string longWord(100000, 'x');
    EXPECT_EQ(QorFontViewerSearchPredicates(longWord).size(), 1u);
    EXPECT_TRUE(Passes(longWord, Item(longWord, "c")));
    EXPECT_FALSE(Passes(longWord, Item("x", "c")));
}

TEST(FontViewerFilters, TheSizeFilterKeepsRangesThatTouchWithinAHundredthOfAMillimetre)
{
    struct Case {
        float lo, hi;
        bool passes;
    } cases[] = {{20, 60, true}, {21, 60, false}, {3, 200, true}, {60, 20, true}, {1, 9.995f, true}, {1, 9.9f, false}};
    // A size of 15 with a tolerance of 5 asks for 10 to 20. The range 20 to 60 touches it and 21
    // to 60 misses it; 60 to 20 passes too, so the two ends may come in either order. 9.995 is
    // 0.005 short of 10 and still counts, 9.9 is 0.1 short and does not.
    const auto p = QorFontViewerSizePredicate(15, 5);
    for (const auto& c : cases)
        EXPECT_EQ(p->Evaluate(Value(Item("n", "c", c.lo, c.hi))), c.passes) << c.lo << " " << c.hi;
    // A value that holds no font model gives false, not an error.
    EXPECT_FALSE(p->Evaluate(Value("not a font")));
    // Null stands for no filter; Passes() relies on it.
    EXPECT_FALSE(QorFontViewerConjunction({}));
}

// An action target.
class Host : public Foundation::Object {
    QOR_OBJECT(Host, Foundation::Object)
public:
    // The name must match the selector that the fixture gives to SetAction(), since the action is
    // found by it.
    static void Describe(Foundation::ClassBuilder<Host>& c) { c.Action("fontChanged:", &Host::Changed); }
    void Changed(const std::shared_ptr<Object>& sender)
    {
        // The chosen UUID is read from the sender, so the sender has to be the button itself. A
        // failed ASSERT leaves this method but not the test that caused the action.
        auto button = std::dynamic_pointer_cast<QorFontButton>(sender);
        ASSERT_TRUE(button);
        fonts.push_back(button->FontUUID());
    }
    // UUIDs in the order the actions came, so a test sees both how many were sent and which font
    // the button had then.
    std::vector<std::string> fonts;
};

std::string PngBytes()
{
    // 4 x 2 pixels of four 8-bit samples with alpha. What they show does not matter, but it has to
    // be a real PNG so that previews and button images can be decoded.
    auto rep = Graphics::BitmapImageRep::Create(4, 2, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
    const auto png = rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {});
    return std::string(png.begin(), png.end());
}

// Sets up four fonts, a visible window and a button whose action goes to the host. The fonts lie
// in two roots and three sections, so that sorting, filtering and the user font mark have
// something to tell apart.
class FontViewerScenario : public AppKit::Headless::HeadlessTest {
protected:
    FontViewerScenario()
    {
        // The scratch folder is usable here because members are initialised before the constructor
        // body. The settings have to name it before a font is looked up.
        QorTest::InstallSettings({{"SysFontsRootFolder", dir.wpath("sys")}, {"UsrFontsRootFolder", dir.wpath("usr")}});
        // The sizes in the names matter: Brush 10-30mm is listed with a lower size of 10, while
        // Mine has no sizes and gets 3 to 200. The folder names mix upper and lower case to
        // exercise the sorting of sections.
        Font("sys/Script", "S-1", "Brush 10-30mm");
        Font("sys/Script", "S-2", "Chancery 40-80mm");
        Font("sys/block", "B-1", "Athletic 20-60mm");
        Font("usr/Block2", "U-1", "Mine");
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 400, 300));
        button = Foundation::Make<QorFontButton>(Foundation::MakeRect(10, 10, 240, 110));
        window->ContentView()->AddSubview(button);
        window->MakeKeyAndOrderFront();
        button->SetTarget(host);
        button->SetAction(Foundation::Sel("fontChanged:"));
    }
    ~FontViewerScenario() override
    {
        // A delayed action may still be pending when a test ends. It is cancelled here while the
        // members exist, since they are destroyed after this body.
        Foundation::RunLoop::Main().InvalidateAllTimers();
        // Keeps the next test from looking in a scratch folder that belonged to this one.
        QorTest::InstallSettings({});
    }

    // A font database of one stored glyph picture, its preview and its descriptor.
    void Font(const std::string& folder, const std::string& uuid, const std::string& name)
    {
        const std::string path = dir.path(folder + "/" + uuid + ".efnt");
        fs::create_directories(fs::path(path).parent_path());
        QorSoftware::CFontDatabase db;
        ASSERT_TRUE(db.CreateFontDatabase(QorSoftware::Utf8ToUtf16(path)));
        const uint32_t pixels[2] = {0xFF0000FFu, 0xFF00FF00u};
        ASSERT_TRUE(db.StoreBitmap(65, 2, 1, pixels));
        ASSERT_TRUE(db.FlushChanges());
        db.CloseFontDatabase();
        dir.write(folder + "/" + uuid + ".png", PngBytes());
        // The descriptor names the database and the preview by bare file name, so the three files
        // lie in one folder and share the UUID as their base name.
        dir.write(folder + "/" + uuid + ".qorres",
                  QorTest::Descriptor("font", uuid, name, {{"font", uuid + ".efnt"}, {"preview", uuid + ".png"}}));
    }

    // Lists what shows as section/name, in display order. Fonts that a filter hides are not among
    // the arranged objects, so one comparison checks grouping, sorting and filtering together.
    std::vector<std::string> Shown(QorGalleryView& g)
    {
        std::vector<std::string> out;
        for (const auto& s : g.SectionsForEmptyState())
            for (const auto& v : s->Items()->ArrangedObjects())
                out.push_back(s->Name() + "/" + v.As<QorFontViewerItemModel>()->fontName);
        return out;
    }

    // Declared first and so destroyed last: the window and the button are released before the
    // folder.
    QorTest::ScratchFolder dir;
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorFontButton> button;
    std::shared_ptr<Host> host = Foundation::Make<Host>();
};

TEST_F(FontViewerScenario, AFontChosenInTheSheetReachesTheButtonAndItsTarget)
{
    // The font is looked up at once; info, title and image are there without advancing the clock.
    button->SetFontUUID("S-1");
    ASSERT_TRUE(button->FontInfo());
    EXPECT_EQ(button->Title(), "Brush 10-30mm");
    EXPECT_TRUE(button->Image());

    harness.Click(button);
    auto viewer = button->Viewer();
    ASSERT_TRUE(viewer);
    auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet, viewer->GetWindow());
    EXPECT_EQ(viewer->IsMetric(), 1);
    EXPECT_EQ(viewer->HelpButton()->Identifier(), "FontViewer");
    // Four bindings are held while the sheet is open. OK must release them, which the count of 0
    // further down checks.
    EXPECT_EQ(viewer->Unbinder()->Count(), 4u);
    auto gallery = viewer->GalleryView();
    ASSERT_TRUE(gallery);
    // Sections by name ignoring case, fonts by name; the button's font preselected.
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"block/Athletic 20-60mm", "Block2/Mine", "Script/Brush 10-30mm",
                                                         "Script/Chancery 40-80mm"}));
    auto selected = gallery->SelectedItem().As<QorFontViewerItemModel>();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->fontUUID, "S-1");
    EXPECT_TRUE(selected->preview);
    // The 10 comes from the name Brush 10-30mm; nothing else that Font() writes states a size.
    EXPECT_EQ(selected->sizeLo, 10);
    // Section 1 is Block2, whose font lies under the user root and is therefore marked as a user
    // font.
    auto mine = gallery->Sections()[1]->Items()->ArrangedObjects()[0].As<QorFontViewerItemModel>();
    EXPECT_TRUE(mine->isUserFont);
    EXPECT_EQ(mine->sizeLo, 3);
    EXPECT_EQ(mine->sizeHi, 200);

    // Search as the user types it.
    auto search = viewer->SearchField();
    search->SetStringValue("  script CHAN ");
    // The action carries the text to the viewer, which keeps it just as typed, blanks included.
    // Matching ignores the blanks and the case: "script" is found in the category, "CHAN" in the
    // name Chancery.
    search->SendAction();
    EXPECT_EQ(viewer->SearchString(), "  script CHAN ");
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"Script/Chancery 40-80mm"}));
    search->SetStringValue("");
    search->SendAction();
    EXPECT_EQ(Shown(*gallery).size(), 4u);

    // The size filter: 15 +/- 5 keeps 10-30, 20-60 and the font without sizes.
    viewer->SetSizeValue(40); // the filter is off: nothing changes
    EXPECT_EQ(Shown(*gallery).size(), 4u);
    viewer->SetSizeValue(15);
    // State first, then the action, so that the handler finds the switch already on.
    viewer->SizeSwitch()->SetState(1);
    viewer->SizeSwitch()->SendAction();
    EXPECT_TRUE(viewer->SizeIsOn());
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"block/Athletic 20-60mm", "Block2/Mine", "Script/Brush 10-30mm"}));
    // Typing a size in the field filters through the binding.
    ASSERT_TRUE(sheet->MakeFirstResponder(viewer->TxSize()));
    // Command-A selects the old text, so that 70 replaces the 15 instead of being added to it.
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    harness.Type("70");
    EXPECT_EQ(viewer->SizeValue(), 70);
    // 70 +/- 5 asks for 65 to 75. Chancery covers that with 40-80 and Mine with 3-200, while Brush
    // ends at 30 and Athletic at 60.
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"Block2/Mine", "Script/Chancery 40-80mm"}));

    // The user picks Chancery and presses OK.
    const auto chancery = gallery->Sections()[2]->Items()->ArrangedObjects()[0];
    // The size filter is still on. Sections() also counts the emptied block section, so Script is
    // at 2, but the arranged objects hold just what passes, which puts Chancery at 0.
    gallery->SetSelectedItemNow(chancery, true);
    // Lets the gallery's delayed selection action run before OK is pressed.
    harness.Advance(0.5);
    viewer->OnOKPressed();
    EXPECT_EQ(viewer->Unbinder()->Count(), 0u);
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_FALSE(button->Viewer());
    EXPECT_EQ(button->FontUUID(), "S-2");
    EXPECT_EQ(button->Title(), "Chancery 40-80mm");
    EXPECT_TRUE(host->fonts.empty()); // 0.1 s later
    // The button takes the font at once but tells its target 0.1 s later; 0.15 s is enough for
    // that one action.
    harness.Advance(0.15);
    EXPECT_EQ(host->fonts, (std::vector<std::string>{"S-2"}));
}

TEST_F(FontViewerScenario, CancelChangesNothingAndSendsNoAction)
{
    button->SetFontUUID("b-1"); // not found in another letter case by the button
    EXPECT_FALSE(button->FontInfo());
    EXPECT_EQ(button->Title(), "");
    button->SetFontUUID("B-1");
    bool asked = false;
    // Runs after the click and before the viewer takes the button's settings, so the units changed
    // here reach the sheet as IsMetric() 0.
    button->SetViewerWillShow([&](QorFontButton& b) {
        asked = true;
        b.SetIsMetric(false);
    });
    harness.Click(button);
    EXPECT_TRUE(asked);
    auto viewer = button->Viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->IsMetric(), 0);
    viewer->OnCancelPressed();
    // Longer than the 0.1 s that the action waits after OK, so an action sent by Cancel would
    // show.
    harness.Advance(0.5);
    EXPECT_EQ(button->FontUUID(), "B-1");
    EXPECT_TRUE(host->fonts.empty());
}

TEST_F(FontViewerScenario, APreselectionInAnotherCaseIsFoundAndTheListFollowsFontChanges)
{
    // A viewer without a button or a sheet. It matches s-2 to S-2 whatever the case, while the
    // button wants the exact letters.
    auto viewer = Foundation::Make<QorFontViewer>("s-2");
    viewer->GetWindow();
    auto gallery = viewer->GalleryView();
    ASSERT_TRUE(gallery->SelectedItem().As<QorFontViewerItemModel>());
    EXPECT_EQ(gallery->SelectedItem().As<QorFontViewerItemModel>()->fontUUID, "S-2");

    // A font gone from disk after the listing: its item shows the name without a
    // picture, and the notice rebuilds the list without it, keeping the selection.
    viewer->SetSearchString("a");
    viewer->ApplyFilters();
    dir.write("sys/block/B-1.png", "no picture");
    // Builds the models anew, so Athletic now meets the file that is no picture. It stays in the
    // list: a preview that cannot be read does not remove a font.
    viewer->LoadFontsWithSelection(std::string("S-2"));
    auto athletic = gallery->Sections()[0]->Items()->ArrangedObjects()[0].As<QorFontViewerItemModel>();
    EXPECT_EQ(athletic->fontName, "Athletic 20-60mm");
    EXPECT_FALSE(athletic->preview);
    auto item = Foundation::Make<QorFontViewerCVI>();
    // The view has to exist before the object is set, because name and picture go into its fields.
    item->GetView();
    item->SetRepresentedObject(Value(athletic));
    EXPECT_EQ(item->NameField()->StringValue(), "Athletic 20-60mm");
    EXPECT_FALSE(item->ImageView()->Image());
    EXPECT_EQ(item->ImageView()->AlphaValue(), 1.0);
    athletic->isEnabled = false;
    item->SetRepresentedObject(Value(athletic));
    // Dimming follows isEnabled, not the missing picture: the same font was drawn at 1.0 while it
    // was enabled. The item takes up the change when the object is set again.
    EXPECT_EQ(item->ImageView()->AlphaValue(), 0.4);
    EXPECT_FALSE(viewer->CanBeSelectedInQorGalleryView(*gallery, Value(athletic)));

    fs::remove(dir.path("sys/Script/S-1.qorres"));
    // Called directly, so this reload is tested without the bus.
    viewer->HandleEmbroideryFontsChanged();
    // The search for "a" still applies after the reload: Athletic and Chancery contain the letter,
    // Mine in Block2 does not.
    EXPECT_EQ(Shown(*gallery), (std::vector<std::string>{"block/Athletic 20-60mm", "Script/Chancery 40-80mm"}));
    EXPECT_EQ(gallery->SelectedItem().As<QorFontViewerItemModel>()->fontUUID, "S-2");
}

// The font creation program adds a font and says so on the bus: the open viewer lists it
// keeping its selection, and the button takes the font's new name.
TEST_F(FontViewerScenario, TheFontsChangedNoticeReloadsTheViewerAndTheButton)
{
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    button->SetFontUUID("S-2");
    harness.Click(button);
    auto viewer = button->Viewer();
    ASSERT_TRUE(viewer);
    auto gallery = viewer->GalleryView();
    // Two changes at once: a fifth font for the viewer's list and a new name for the font the
    // button holds. The wait below ends when both have been taken up.
    Font("sys/Script", "S-3", "Copperplate");
    dir.write("sys/Script/S-2.qorres",
              QorTest::Descriptor("font", "S-2", "Chancery New", {{"font", "S-2.efnt"}, {"preview", "S-2.png"}}));
    ASSERT_TRUE(Foundation::PostDistributedNotification(QorEmbroideryFontsChangedSignal(), "any text"));
    // The notice comes through a separate daemon process in real time, so the real main loop has
    // to run here; advancing the harness clock would not bring it. After 10 s the test gives up.
    ASSERT_TRUE(Foundation::RunMainLoopUntil([&] { return Shown(*gallery).size() == 5 && button->Title() == "Chancery New"; }, 10s));
    EXPECT_EQ(gallery->SelectedItem().As<QorFontViewerItemModel>()->fontUUID, "S-2");
    viewer->OnCancelPressed();
}

TEST_F(FontViewerScenario, TheButtonIsArchivedWithItsSettings)
{
    button->SetFontUUID("B-1");
    button->SetIsMetric(false);
    const auto bytes = Foundation::KeyedArchiver::ArchivedData(Value(button));
    ASSERT_TRUE(bytes);
    auto copy = Foundation::UnarchivedObjectOfClass<QorFontButton>(*bytes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->FontUUID(), "B-1");
    EXPECT_EQ(copy->Title(), "Athletic 20-60mm");
    // The setting is optional. A false that was set comes back as false, and a button that was
    // never given one comes back without a value, as the plain button below shows.
    EXPECT_EQ(copy->IsMetric(), std::optional<bool>(false));
    EXPECT_EQ(copy->Frame().size.width, 240);

    auto plain = Foundation::Make<QorFontButton>();
    const auto plainBytes = Foundation::KeyedArchiver::ArchivedData(Value(plain));
    auto plainCopy = Foundation::UnarchivedObjectOfClass<QorFontButton>(*plainBytes);
    ASSERT_TRUE(plainCopy);
    EXPECT_FALSE(plainCopy->IsMetric());
    EXPECT_FALSE(plainCopy->FontInfo());
    // Truncated bytes give nothing.
    EXPECT_FALSE(Foundation::UnarchivedObjectOfClass<QorFontButton>(std::span(bytes->data(), bytes->size() / 2)));
}

TEST_F(FontViewerScenario, TheButtonKeepsItsLastKnownFontWhenTheFilesGo)
{
    button->SetFontUUID("S-1");
    fs::remove(dir.path("sys/Script/S-1.qorres"));
    fs::remove(dir.path("sys/Script/S-1.png"));
    // Looks the font up again and finds nothing. The button then keeps the title and picture it
    // had instead of going blank.
    button->BumpFontInfo();
    EXPECT_EQ(button->Title(), "Brush 10-30mm");
    EXPECT_TRUE(button->Image());
}

} // namespace
