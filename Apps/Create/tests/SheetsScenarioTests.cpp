// The digitizer's panels reached as a user reaches them: Design > Insert SuperDesigns…
// with its size field following the program's unit, and Design > Insert Lettering… with
// a font written by the test.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/CanSettings.h"
#include "Apps/Create/OtherUI/EditAreaSettings.h"
#include "Apps/Create/OtherUI/InsertLetteringWC.h"
#include "Apps/Create/OtherUI/SuperDesignViewController.h"
#include "FontDataManager/tests/FontFixtures.h"
#include "Fundamentals/TextEncodings.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadDisplayView.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;

using SheetsScenarioTest = Testing::CreateTest;

// Checks run against one panel instance from first opening to reopening. The idle loop is run
// after each batch of changes, so the checks see settled views.
TEST_F(SheetsScenarioTest, TheSuperDesignPanelOpensFromTheMenuAndFollowsTheUnit)
{
    OpenSampleFlower();
    const auto settings = SharedData::configureSettings();
    // The unit is set before the panel opens, so the "mm" check below does not depend on what the
    // launch left in the settings.
    settings->SetIsMetric(Foundation::Value(true));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Insert SuperDesigns…"));
    harness.RunUntilIdle();
    const auto panel = delegate->superDesignsPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->Title(), "Insert SuperDesigns");
    EXPECT_EQ(panel->FrameAutosaveName(), "QorCreateInsertSuperDesignsPanel");
    EXPECT_EQ(panel->MaxSize(), (Foundation::Size{800, 800}));
    const auto gallery = std::dynamic_pointer_cast<SuperDesignViewController>(delegate->superDesignsController());
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->applyButtonEnabled());
    // Outlets are held weakly, so lock() gives null once the view is gone. The window check then
    // ties the field to this very panel.
    auto field = gallery->letterSizeTF.lock();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetWindow(), panel);
    const std::string metric = field->StringValue();
    EXPECT_NE(metric.find("mm"), std::string::npos) << metric;
    // Even values of i choose metric, and the last one, 999, does not. The idle loop runs only
    // after all 1000 writes, so any updates still pending then must end on the last value, not on
    // one in between.
    for (int i = 0; i < 1000; ++i)
        settings->SetIsMetric(Foundation::Value(i % 2 == 0));
    harness.RunUntilIdle();
    EXPECT_EQ(field->StringValue().find("mm"), std::string::npos) << field->StringValue();
    // Apply without a document that inserts does nothing; a second request only brings it forward.
    panel->Close();
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Insert SuperDesigns…"));
    // Closing must only hide the panel: the delegate has to hand back the same object, visible
    // again.
    EXPECT_EQ(delegate->superDesignsPanel(), panel);
    EXPECT_TRUE(panel->IsVisible());
    // The loop left the unit at false. The settings object comes from SharedData and not from this
    // test, so the value is put back.
    settings->SetIsMetric(Foundation::Value(true));
}

// ---- the lettering window -------------------------------------------------------------

namespace LetteringTest {

namespace fs = std::filesystem;

// A font database with a glyph of one running line for each code, its height limits in
// the header, and the descriptor that makes it a font of the collection.
void WriteFont(const QorTest::ScratchFolder& dir, const std::string& uuid, const std::vector<uint32_t>& codes,
               uint16_t minMm, uint16_t maxMm)
{
    // The uuid names all three files: "F-1" gives F-1.efnt, F-1.png and F-1.qorres, side by side
    // in sys/Block. The folder has to exist before the database is created in it.
    const std::string path = dir.path("sys/Block/" + uuid + ".efnt");
    fs::create_directories(fs::path(path).parent_path());
    CFontDatabase db;
    // ASSERT_ macros return from the function they stand in, which must therefore return void. A
    // failure here ends the helper only, and the calling test runs on to its own checks.
    ASSERT_TRUE(db.CreateFontDatabase(Utf8ToUtf16(path)));
    db.header.minLetterSize = minMm;
    db.header.maxLetterSize = maxMm;
    for (uint32_t code : codes) {
        FontFixtures::Quad q;
        // The remainder makes the shapes depend on the code while keeping the number small: 'A' is
        // 65 and gives 65, 0xF000 is 61440 and gives 440.
        FontFixtures::FillRuns(q.lists[0], 1, int32_t(code % 1000));
        ASSERT_TRUE(db.SaveGlyph(q.quad, code));
    }
    // Header limits and glyphs are all set before the flush, and the database is closed before the
    // descriptor that announces it is written.
    ASSERT_TRUE(db.FlushChanges());
    db.CloseFontDatabase();
    // The descriptor names a preview, so a file of that name is put there, with no content.
    dir.write("sys/Block/" + uuid + ".png", "");
    dir.write("sys/Block/" + uuid + ".qorres",
              QorTest::Descriptor("font", uuid, uuid, {{"font", uuid + ".efnt"}, {"preview", uuid + ".png"}}));
}

// Reads the combo box's items as text, in their order. A combo box that is gone gives an empty
// list, the same answer as one without items.
std::vector<std::string> Offered(const InsertLetteringWC& wc)
{
    std::vector<std::string> out;
    const auto combo = wc.lettersCombo.lock();
    for (std::size_t i = 0; combo && i < combo->NumberOfItems(); ++i)
        out.push_back(combo->ItemObjectValueAtIndex(i).AsString());
    return out;
}

// Launches the program with its font folders pointed at a scratch folder, so the fonts on offer
// are those a test writes under sys. WriteFont puts nothing under usr.
class LetteringWindow : public Testing::CreateTest {
protected:
    LetteringWindow()
    {
        Launch({});
        QorTest::InstallSettings({{"SysFontsRootFolder", dir.wpath("sys")}, {"UsrFontsRootFolder", dir.wpath("usr")}});
    }
    // The destructor body runs before dir is destroyed, so the settings naming the scratch folders
    // are replaced while those folders still exist.
    ~LetteringWindow() override { InstallCreateSettingsProvider(); }
    // The font button takes the font, as the font viewer's choice hands it over.
    void Pick(InsertLetteringWC& wc, const std::string& uuid)
    {
        // fontChanged gets no sender, so the button must already hold the new font when it is
        // called. The lock is not checked: the window's views have to be loaded before Pick is
        // used.
        wc.qorFontButton.lock()->SetFontUUID(uuid);
        wc.fontChanged(nullptr);
    }
    QorTest::ScratchFolder dir;
};

} // namespace LetteringTest

using namespace LetteringTest;

// The input holds members of every group out of order, so a plain sort by code would fail: it
// would put '!' (0x21) first.
TEST(LetteringOrder, CapitalsSmallLettersDigitsMarksThenTheRest)
{
    // é É € £ %
    std::vector<uint32_t> codes = {'b', 'A', '1', '!', 0xE9, 0xC9, 0x20AC, 0xA3, '%', 0x4E00};
    std::sort(codes.begin(), codes.end(), LetteringCharacterLess);
    // Marks keep an order of their own, with the euro sign (0x20AC) ahead of '%' (0x25). Accented
    // letters do not join the plain ones: 0xC9 and 0xE9 come after the marks, followed by 0x4E00.
    EXPECT_EQ(codes, (std::vector<uint32_t>{'A', 'b', '1', '!', 0xA3, 0x20AC, '%', 0xC9, 0xE9, 0x4E00}));
    // std::sort needs a strict order. A comparison that called an element less than itself would
    // make the sort's behaviour undefined.
    for (uint32_t a : codes)
        EXPECT_FALSE(LetteringCharacterLess(a, a));
}

TEST_F(LetteringWindow, TheFontsCharactersAreOfferedInOrderAndTheChoiceIsKept)
{
    // Nine glyphs are written but only six are offered further down: '^', 0 and 0xF000 are left
    // out of the list.
    WriteFont(dir, "F-1", {'b', 'A', '1', '!', 0xE9, 0xC9, '^', 0, 0xF000}, 12, 80);
    WriteFont(dir, "F-2", {'Z'}, 250, 0); // reversed and beyond the field's range
    // The descriptor is well formed but its font file is not, so the failure comes when the glyphs
    // are read.
    dir.write("sys/Block/F-3.efnt", "random bytes, no font");
    dir.write("sys/Block/F-3.qorres", QorTest::Descriptor("font", "F-3", "F-3", {{"font", "F-3.efnt"}, {"preview", "F-3.png"}}));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Insert Lettering…"));
    harness.RunUntilIdle();
    auto wc = delegate->letteringWindow();
    ASSERT_TRUE(wc);
    ASSERT_TRUE(wc->GetWindow()->IsVisible());
    EXPECT_EQ(wc->letters(), "A");
    EXPECT_EQ(wc->fontUUID(), InsertLetteringWC::kDefaultFontUUID);
    EXPECT_TRUE(wc->isDocumentValid()); // the launch's new document

    Pick(*wc, "F-1");
    EXPECT_EQ(Offered(*wc), (std::vector<std::string>{"A", "b", "1", "!", "\xC3\x89", "\xC3\xA9"}));
    EXPECT_FLOAT_EQ(wc->minHeight(), 12);
    EXPECT_FLOAT_EQ(wc->maxHeight(), 80);
    // A window without usable stored settings starts at a height of 20, as the next test shows.
    // That lies within 12 to 80, so ending at 12 means the pick sets the height to the font's
    // lower limit instead of merely clamping it.
    EXPECT_FLOAT_EQ(wc->height(), 12);
    const auto combo = wc->lettersCombo.lock();
    struct Typed {
        const char* text;
        bool valid;
    };
    // Validity follows the glyphs, not the offered list: '^' is accepted though it is not offered,
    // and "b!" passes because both characters have glyphs. "q" has none, empty text is refused,
    // and FF FE is not UTF-8. The last entry is two bytes but one character.
    for (const Typed t : {Typed{"^", true}, Typed{"b!", true}, Typed{"q", false}, Typed{"", false},
                          Typed{"\xFF\xFE", false}, Typed{"\xC3\x89", true}}) {
        combo->SetStringValue(t.text);
        EXPECT_EQ(wc->isCharacterValid(), t.valid) << t.text;
    }
    // Nothing answers the insertion yet: Insert is off, and pressing it changes nothing.
    EXPECT_FALSE(wc->canInsert());
    auto insert = std::dynamic_pointer_cast<Control>(harness.ViewWithIdentifier(*wc->GetWindow(), "insert"));
    ASSERT_TRUE(insert);
    EXPECT_FALSE(insert->IsEnabled());

    // A height outside 3 to 200 mm is refused by the field.
    auto height = wc->heightTF.lock();
    for (const char* typed : {"2", "201"}) {
        // The field takes the focus, receives the text and gives the focus up to the window, which
        // ends the editing and puts the value to the test. Height must stay at 12, so a field that
        // clamped to 3 or 200 would fail too.
        ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(height));
        height->SetStringValue(typed);
        wc->GetWindow()->MakeFirstResponder(wc->GetWindow());
        EXPECT_FLOAT_EQ(wc->height(), 12) << typed;
    }
    Pick(*wc, "F-2");
    // Put in order, the header's 250 and 0 span 0 to 250; cut to what the field takes, that leaves
    // 3 to 200.
    EXPECT_FLOAT_EQ(wc->minHeight(), 3);
    EXPECT_FLOAT_EQ(wc->maxHeight(), 200);
    Pick(*wc, "F-3");
    EXPECT_TRUE(Offered(*wc).empty());
    EXPECT_FALSE(wc->isCharacterValid());

    // b typed in the first font, the window closed and opened again: remembered.
    Pick(*wc, "F-1");
    combo->SetStringValue("b");
    // The letters are set beside the combo box's text, so the stored value does not depend on a
    // text change made in code being reported.
    wc->setLetters("b");
    wc->clickOK(nullptr);
    wc->Close();
    harness.RunUntilIdle();
    // A controller built afresh shares only the stored settings with the first one, so "b", F-1
    // and 12 can have come from nowhere else.
    auto again = Foundation::Make<InsertLetteringWC>();
    EXPECT_EQ(again->letters(), "b");
    EXPECT_EQ(again->fontUUID(), "F-1");
    EXPECT_FLOAT_EQ(again->height(), 12);
    // Called for its effect: the window's views must exist before lettersCombo is locked,
    // unchecked, on the next line.
    again->GetWindow();
    EXPECT_EQ(again->lettersCombo.lock()->StringValue(), "b");
    EXPECT_TRUE(again->isCharacterValid());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Insert Lettering…"));
    EXPECT_EQ(delegate->letteringWindow(), wc);
}

TEST_F(LetteringWindow, StoredSettingsOfAnotherKindKeepTheFirstValues)
{
    auto* defaults = Application::Shared()->Defaults();
    // Each value gets further into the reading than the one before: bytes that are no archive, a
    // plain text, an archive of a text, and an archived dictionary with an empty font and a text
    // for the height. All must fall back to the same first values.
    for (const Foundation::Value& stored :
         {Foundation::Value(std::vector<uint8_t>{1, 2, 3, 4}), Foundation::Value("text"),
          Foundation::Value(*Foundation::KeyedArchiver::ArchivedData(Foundation::Value("a string archive"))),
          Foundation::Value(*Foundation::KeyedArchiver::ArchivedData(Foundation::Value(Foundation::ValueDictionary{
              {"fontUUID", Foundation::Value("")}, {"height", Foundation::Value("high")}})))}) {
        defaults->SetObject(InsertLetteringWC::kSettingsKey, stored);
        auto wc = Foundation::Make<InsertLetteringWC>();
        EXPECT_EQ(wc->letters(), "A");
        EXPECT_EQ(wc->fontUUID(), InsertLetteringWC::kDefaultFontUUID);
        EXPECT_FLOAT_EQ(wc->height(), 20);
    }
    // The defaults belong to the shared application, so the last stored value is removed again.
    defaults->RemoveValue(InsertLetteringWC::kSettingsKey);
}

// ---- the area sheet over the program's defaults ------------------------------------------

TEST_F(SheetsScenarioTest, TheAreaSheetEditsTheDefaultsItWasGiven)
{
    // Declared first and so destroyed last: the chart stays installed while the pane and the
    // pickers use it.
    const Testing::InstalledThreadChart chart;
    OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    // As the Fill Area Options command fills it: the program's defaults cloned into the map.
    auto pane = Foundation::Make<EditAreaSettings>();
    pane->setFillTag(18);
    pane->setLineTag(16);
    // Gathers the area's type and every fill and line tag, so the map has settings ready for
    // whichever type the sheet is switched to. The check for 19 at the end relies on this.
    std::vector<int32_t> types{EditAreaSettings::kAreaType};
    for (const auto& t : EditAreaSettingsTables::FillTags())
        types.push_back(t.tag);
    for (const auto& t : EditAreaSettingsTables::LineTags())
        types.push_back(t.tag);
    SettingsPanelBase::storeSettingsFromPanel(pane.get(), pane->getSettingsMapM(), types.data(), types.size(),
                                              CreateCanSettings::canSettings());
    const auto area = std::dynamic_pointer_cast<ShapeListObjects::SArea>(pane->getSettingsMap().find(30));
    ASSERT_TRUE(area);
    // The map must hold a copy. Were it the defaults' own object, every edit in the sheet would
    // change the program's defaults.
    EXPECT_NE(area, CreateCanSettings::canSettings()->GetObject(ShapeListObjects::ObjectTypes::Area));
    // Starts at -1 so that a sheet that has not ended cannot pass for one that ended with 1. The
    // handler writes to it by reference, so it must outlive the sheet.
    long ended = -1;
    doc->WindowForSheet()->BeginSheet(pane->GetWindow(), [&ended](long code) { ended = code; });
    harness.RunUntilIdle();
    ASSERT_EQ(doc->WindowForSheet()->AttachedSheet(), pane->GetWindow());

    // The answer is set up before the click, because the click is what opens the menu.
    harness.AnswerMenuWithTag(19);
    harness.Click(harness.ViewWithIdentifier(*pane->GetWindow(), "fillType"));
    harness.RunUntilIdle();
    EXPECT_EQ(pane->fillTag(), 19);
    ASSERT_TRUE(pane->fillView());

    pane->tabView.lock()->SelectTabViewItemWithIdentifier(EditAreaSettings::kLineTab);
    harness.RunUntilIdle();
    auto colour = pane->threadDisplayView.lock();
    ASSERT_TRUE(colour);
    harness.Click(harness.ViewWithIdentifier(*pane->GetWindow(), "changeLineColour"));
    harness.RunUntilIdle();
    auto picker = colour->openSelector();
    ASSERT_TRUE(picker);
    // Sheets are nested here: the picker hangs on the pane's window, which itself hangs on the
    // document's.
    auto sheet = pane->GetWindow()->AttachedSheet();
    ASSERT_TRUE(sheet);
    const auto picked = Testing::PickThreadOfOtherChart(harness, *picker, *sheet, 0);
    ASSERT_TRUE(picked);
    const auto chosen = *picked;
    EXPECT_EQ(pane->colourForLine().serialNumber, chosen.serialNumber);

    harness.Click(harness.ControlWithTitle(*pane->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 1);
    Qh4::CEmbThread line;
    // area was taken from the map before the sheet opened, so finding the colour in it shows that
    // the edit reached that same object and not a replacement.
    area->GetColourForLine(line);
    EXPECT_EQ(line.serialNumber, chosen.serialNumber);
    EXPECT_EQ(line.manufacturerName, Testing::InstalledThreadChart::kOtherChart);
    ASSERT_TRUE(pane->getSettingsMap().find(19));
    // The program's own defaults are not touched by the sheet.
    Qh4::CEmbThread kept;
    std::static_pointer_cast<ShapeListObjects::SArea>(
        CreateCanSettings::canSettings()->GetObject(ShapeListObjects::ObjectTypes::Area))
        ->GetColourForLine(kept);
    EXPECT_NE(kept.serialNumber, chosen.serialNumber);
}
