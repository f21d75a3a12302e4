// The editor's property sheets as their callers show them on a document window: the
// fields typed into, OK or Cancel clicked, and the record or the document checked. Sizes
// the user did not touch go back exactly; refused texts keep the sheet open.
#include "Apps/Embroidery/DialogTypeWindow/LetterPropertiesController.h"
#include "Apps/Embroidery/DialogTypeWindow/MiniDesignPropertiesController.h"
#include "Apps/Embroidery/DialogTypeWindow/ModifyDesignController.h"
#include "Apps/Embroidery/DialogTypeWindow/PreferencesController.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Utility/DireveData.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "SkeinhubUI1/Viewers/FontViewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using EmbroideryEditing::LetteringProperties;

namespace {

using namespace std::chrono_literals;

// Drives the property sheets with the harness's keystrokes and clicks. A test fills a controller,
// Show hangs its window on the host document's window, TypeInto and Press act on it, and the
// completion handler writes the end code into an optional that the code field reads: 1 for OK, 0
// for Cancel. The test then reads the controller's own record, since the sheets edit a copy that
// their caller applies. DesignSizeSheetTest works on a selected sample design instead and watches
// the document's undo level to tell whether something was written.
class EditorSheetsTest : public Testing::EditorTest {
protected:
    // Counted in bytes. Of the refused texts only the ten thousand sevens are longer, so the
    // others go through the keyboard key by key.
    static constexpr std::size_t kTypedLength = 64;
    // A document window to show the sheets on, as their callers do.
    std::shared_ptr<Window> Host()
    {
        // Launched on first use and kept for the rest of the test, so the sheets of a table of
        // cases follow one another on the same window.
        if (!m_host) {
            Launch({});
            m_host = Document()->WindowForSheet();
            m_host->MakeKeyAndOrderFront();
        }
        return m_host;
    }
    // Shows the controller's window as a sheet; the code it ends with lands in code.
    void Show(WindowController& sheet)
    {
        // Without this the 1 left by the case before would pass for this sheet's answer.
        code.reset();
        // The answer may come as the window closes after the test.
        Host()->BeginSheet(sheet.GetWindow(), [ended = m_ended](long c) { *ended = c; });
        m_showing = true;
        harness.RunUntilIdle();
    }
    // Asks both ends of the link: the sheet must name a parent, and that parent must name this
    // sheet as the one attached. A parent holding some other sheet gives false.
    static bool Open(WindowController& sheet)
    {
        auto parent = sheet.GetWindow()->SheetParent();
        return parent && parent->AttachedSheet() == sheet.GetWindow();
    }
    // Replaces the field's text as a user does: chosen, all selected, typed over.
    void TypeInto(WindowController& sheet, const std::shared_ptr<TextField>& field, const std::string& text)
    {
        ASSERT_TRUE(field);
        // Focus has to come first, because the select-all below goes to whatever has the keyboard.
        ASSERT_TRUE(sheet.GetWindow()->MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        // Typing an empty text would press no key and leave the old text standing, so the
        // selection is deleted instead.
        if (text.empty()) {
            harness.PressKey(KeyCode::kDelete, 0, "\x7f");
        } else if (text.size() > kTypedLength) {
            // Long texts arrive at once, as an input method commits them.
            ASSERT_TRUE(field->CurrentEditor());
            field->CurrentEditor()->InsertText(text);
        } else {
            harness.Type(text);
        }
    }
    // Clicks the button; a refusal's alert is answered when one comes.
    void Press(WindowController& sheet, const std::string& title, bool refusalExpected = false)
    {
        // The answer is queued before the click, because the alert comes up while the click is
        // still being handled.
        if (refusalExpected)
            harness.AnswerModal(kAlertFirstButtonReturn);
        harness.Click(harness.ControlWithTitle(*sheet.GetWindow(), title));
        harness.RunUntilIdle();
        // An answer still queued means the expected alert never came. Left unnoticed, it would
        // answer some later alert.
        EXPECT_EQ(harness.PendingAnswers(), 0u) << title;
    }
    // Asks the field's formatter directly, with no typing involved. The message prints the first
    // 12 bytes, which keeps ten thousand digits out of the output.
    static void ExpectRefused(const TextField& field, const std::string& text)
    {
        Foundation::Value value;
        std::string error;
        EXPECT_FALSE(field.GetFormatter()->GetObjectValue(text, value, error))
            << text.substr(0, 12) << " read as " << value.AsDouble();
    }
    // A refused text typed and OK clicked: a text the field took while typing is refused
    // when the edit ends (an alert, the sheet open); one it refused keystroke by keystroke
    // never reaches it. Either way the sheet is left by Cancel.
    void RefusedThenCancelled(WindowController& sheet, const std::shared_ptr<TextField>& field, const std::string& text)
    {
        SCOPED_TRACE(text.substr(0, 12));
        ExpectRefused(*field, text);
        // Read before typing, as the comparison below needs the text the field showed at first.
        const std::string before = field->StringValue();
        TypeInto(sheet, field, text);
        // What the keystrokes left in the field, when it differs from what it showed.
        const std::string now = field->CurrentEditor() ? field->CurrentEditor()->Text() : before;
        Foundation::Value ignored;
        std::string error;
        // Two conditions: the text changed, and the formatter refuses what is there now. If the
        // keystrokes left the old text, or a part that reads as a valid number, no alert is due,
        // and queueing an answer for one would trip the check at the end of Press.
        const bool reached = now != before && !field->GetFormatter()->GetObjectValue(now, ignored, error);
        Press(sheet, "OK", reached);
        if (reached) {
            // A refusal must leave the sheet attached and the end code empty; either one alone
            // could miss a sheet that is half closed.
            EXPECT_TRUE(Open(sheet));
            EXPECT_FALSE(code);
        }
        // When the text left in the field was acceptable, OK has already ended the sheet and there
        // is nothing to cancel.
        if (Open(sheet))
            Abandon(sheet);
    }
    // After a refusal: the edit abandoned and the sheet cancelled.
    void Abandon(WindowController& sheet)
    {
        // Press queues no alert answer here, so Escape drops the refused text before Cancel takes
        // the click.
        harness.PressKey(KeyCode::kEscape, 0, "\x1b");
        Press(sheet, "Cancel");
    }
    // The record most tests start from. Sizes are in tenths of a millimetre, so a size of 150
    // stands for 15 mm in the sheet. The envelope 19 is the one the \"Change Shape...\" entry is
    // expected to hand back.
    static LetteringProperties Lettering(int32_t size)
    {
        LetteringProperties p;
        p.fontUUID = L"no-such-font";
        p.letters = L"Abc";
        p.letterSize = size;
        p.height = 100;
        p.width = 100;
        p.lineSpacing = 1.5f;
        p.letterGap = 10;
        p.connection = 1;
        p.envelope = LetterLib::EnvelopeValue{19, false, 0};
        return p;
    }
    // The texts the fields refuse: empty, no number, too large to read, a minus zero
    // below the least value, ten thousand characters, past the bound.
    static std::vector<std::string> RefusedTexts(const std::string& pastTheBound)
    {
        // 1e400 is beyond the range of a double. The fourth text uses the real minus sign U+2212
        // rather than a hyphen. The caller passes the last one, just above the limit of its own
        // field, such as 201 or 51.
        return {"", "abc", "1e400", "\u22120", std::string(10000, '7'), pastTheBound};
    }

    // Font folders of the test's own, named in the settings while it lives.
    struct UserFontFolder {
        // Both folders lie under the test's own home, so fonts installed on the machine play no
        // part.
        explicit UserFontFolder(const EditorSheetsTest& test)
            : root(test.Home("/fonts/user")), system(test.Home("/fonts/system"))
        {
            std::filesystem::create_directories(root);
            std::filesystem::create_directories(system);
            QorTest::InstallSettings({{"UsrFontsRootFolder", root.wstring()}, {"SysFontsRootFolder", system.wstring()}});
        }
        // Declared first, so it is constructed before the constructor's body installs the test's
        // settings and destroyed after the paths.
        Testing::KeptSettingsProviderForEditor kept;
        std::filesystem::path root, system;
    };
    // The code the last sheet ended with, none while it shows.
    struct Code {
        // Shared with the completion handlers, which hold the pointer by value. A handler that
        // runs after the fixture is gone still writes to living memory.
        std::shared_ptr<std::optional<long>> ended;
        // Empties the optional, not the pointer. Dropping the pointer would cut the fixture off
        // from the handlers that write through it.
        void reset() { ended->reset(); }
        // True for a Cancel as well: it tells whether the sheet ended, not whether it ended with
        // OK.
        explicit operator bool() const { return ended->has_value(); }
        // An empty optional equals no number, so comparing with 0 fails while the sheet is still
        // up instead of taking it for a Cancel.
        friend bool operator==(const Code& c, long v) { return *c.ended == v; }
        friend std::ostream& operator<<(std::ostream& o, const Code& c)
        {
            return *c.ended ? o << **c.ended : o << "none";
        }
    };
    // Must stay above code, whose initializer copies this pointer.
    std::shared_ptr<std::optional<long>> m_ended = std::make_shared<std::optional<long>>();
    Code code{m_ended};
    bool m_showing = false;

private:
    std::shared_ptr<Window> m_host;
};

// ---- lettering

TEST_F(EditorSheetsTest, LetteringSizesGoBackExactlyUnlessTheUserChangesThem)
{
    // The field shows whole millimetres, so 123 and 125 both show as 12. Writing the shown value
    // back would turn 125 into 120, which is why an untouched field must return the stored number.
    // A typed 13 becomes 130, with or without its unit. Zero and -1 check that odd stored sizes
    // pass through too.
    const struct {
        int32_t stored;
        const char* typed; // null: untouched
        int32_t expected;
    } cases[] = {{123, nullptr, 123}, {125, nullptr, 125}, {123, "13", 130}, {125, "13 mm", 130}, {0, nullptr, 0},
                 {-1, nullptr, -1}};
    for (const auto& c : cases) {
        auto sheet = Foundation::Make<LetterPropertiesController>();
        sheet->setOptions(Lettering(c.stored));
        Show(*sheet);
        // Integer division drops the tenths towards zero: 125 gives 12 and -1 gives 0.
        EXPECT_EQ(sheet->lettersSize(), int32_t(c.stored / 10)) << c.stored;
        if (c.typed)
            TypeInto(*sheet, sheet->letterSizeTF.lock(), c.typed);
        Press(*sheet, "OK");
        EXPECT_EQ(code, 1L);
        EXPECT_EQ(sheet->options().letterSize, c.expected) << c.stored;
        // Nothing else moved.
        EXPECT_EQ(sheet->options().letters, L"Abc");
        EXPECT_FLOAT_EQ(sheet->options().lineSpacing, 1.5f);
        EXPECT_EQ(sheet->options().envelope, (LetterLib::EnvelopeValue{19, false, 0}));
    }
}

TEST_F(EditorSheetsTest, TheEnvelopeEntriesKeepOrSetTheEnvelopeAndTurnTheStepControlOn)
{
    const struct {
        long entry;
        LetterLib::EnvelopeValue expected;
        bool stepEnabled;
    } cases[] = {
        {0, {19, false, 0}, true},  // "Change Shape..." keeps the lettering's
        {1, {22, true, 0}, false},  // Horizontal Block, block style 0
        {5, {4, false, 0}, false},  // Full Circle, no block style
        {7, {20, false, 0}, true},  // Fit to Wavy Line
    };
    for (const auto& c : cases) {
        auto sheet = Foundation::Make<LetterPropertiesController>();
        // The cases pick entries by bare index, so the length of the list and one name are pinned
        // first. A reordered list then fails here rather than as a puzzling envelope.
        ASSERT_EQ(sheet->trackerSelectorData().size(), 8u);
        EXPECT_EQ(sheet->trackerSelectorData()[5]->description(), "Full Circle");
        LetteringProperties p = Lettering(150);
        // With no step of its own the lettering starts with the control off, so a control that is
        // on later was turned on by the chosen shape.
        p.hasStepSetting = false;
        p.stepped = false;
        sheet->setOptions(p);
        Show(*sheet);
        EXPECT_FALSE(sheet->stepEnabled()) << "the lettering has no step";
        auto shapes = sheet->ctrlShapesBtn.lock();
        ASSERT_TRUE(shapes);
        shapes->SelectItemAtIndex(c.entry);
        // Selecting an item in code does not send the action, so it is sent by hand, as a user's
        // choice would do.
        shapes->SendAction();
        EXPECT_EQ(sheet->stepEnabled(), c.stepEnabled) << c.entry;
        // The property and the control on the window are checked apart, as the binding between
        // them could fail alone.
        EXPECT_EQ(std::dynamic_pointer_cast<Control>(harness.ViewWithIdentifier(*sheet->GetWindow(), "step"))->IsEnabled(),
                  c.stepEnabled) << c.entry;
        // Ticks the step wherever the sheet allows it. The record must still come back without
        // one, so being able to click the control is not enough to store a step.
        if (c.stepEnabled)
            harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "step"));
        Press(*sheet, "OK");
        EXPECT_EQ(sheet->options().envelope, c.expected) << c.entry;
        // A step the lettering did not have is not stored.
        EXPECT_FALSE(sheet->options().hasStepSetting) << c.entry;
        EXPECT_FALSE(sheet->options().stepped) << c.entry;
    }
}

TEST_F(EditorSheetsTest, LetteringHeightsBelowAQuarterComeBackAsAHundredAndBadTextsAreRefused)
{
    // 25 is the least value kept. 24 falls just below it and comes back as 100, not as 25, so this
    // is a reset and no clamp.
    const struct {
        const char* typed;
        int32_t expected;
    } heights[] = {{"24", 100}, {"25", 25}, {"400", 400}};
    for (const auto& h : heights) {
        auto sheet = Foundation::Make<LetterPropertiesController>();
        sheet->setOptions(Lettering(150));
        Show(*sheet);
        TypeInto(*sheet, sheet->height.lock(), h.typed);
        TypeInto(*sheet, sheet->width.lock(), h.typed);
        Press(*sheet, "OK");
        EXPECT_EQ(sheet->options().height, h.expected) << h.typed;
        EXPECT_EQ(sheet->options().width, h.expected) << h.typed;
    }
    for (const std::string& text : RefusedTexts("201")) {
        auto sheet = Foundation::Make<LetterPropertiesController>();
        sheet->setOptions(Lettering(150));
        Show(*sheet);
        RefusedThenCancelled(*sheet, sheet->letterSizeTF.lock(), text);
        // A 0 also shows that OK did not get through: it would have ended the sheet with 1, and
        // Cancel would not have been pressed.
        EXPECT_EQ(code, 0L);
        EXPECT_EQ(sheet->options().letterSize, 150);
    }
}

TEST_F(EditorSheetsTest, CancelLeavesTheOptionsAndOddPropertiesSurviveOk)
{
    auto sheet = Foundation::Make<LetterPropertiesController>();
    // Values a sheet would not produce itself: an envelope number outside its list, no font, two
    // full turns and a height of 1000. The tests below tell which are carried and which are put
    // right on OK.
    LetteringProperties odd = Lettering(123);
    odd.envelope = LetterLib::EnvelopeValue{99, false, 0};
    odd.fontUUID.clear();
    odd.rotation = 720;
    odd.height = 1000;
    sheet->setOptions(odd);
    Show(*sheet);
    // An empty font shows as the default on the button at once, but the record takes the default
    // on OK alone; after the Cancel below it is still empty.
    EXPECT_EQ(sheet->ctrlFontBtn.lock()->FontUUID(), kDefaultLetteringFontUUID);
    TypeInto(*sheet, sheet->letters.lock(), "Changed");
    Press(*sheet, "Cancel");
    EXPECT_EQ(code, 0L);
    EXPECT_EQ(sheet->options().letters, L"Abc");
    EXPECT_TRUE(sheet->options().fontUUID.empty());

    // The same record again in a fresh controller, this time left by OK with no field touched.
    auto again = Foundation::Make<LetterPropertiesController>();
    again->setOptions(odd);
    Show(*again);
    Press(*again, "OK");
    const LetteringProperties back = again->options();
    EXPECT_EQ(back.envelope, odd.envelope) << "an unknown envelope is carried";
    EXPECT_EQ(Utf16ToUtf8(back.fontUUID), kDefaultLetteringFontUUID);
    // 720 is twice 360, so the remainder is 0.
    EXPECT_EQ(back.rotation, 0) << "720 degrees is no turn";
    EXPECT_EQ(back.height, 1000) << "untouched";
    EXPECT_EQ(back.letterSize, 123);
}

TEST_F(EditorSheetsTest, AFontRemovedWhileTheSheetIsOpenSwitchesTheButtonToTheDefault)
{
    // The font notice is a distributed notification, which travels over the session bus; without a
    // bus there is nothing to test.
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    // Launches the window before the font folders go into the settings. Show reuses it, so no
    // launch comes between those settings and the sheet.
    Host();
    const UserFontFolder fonts(*this);
    const std::filesystem::path root = fonts.root;
    const std::string uuid = "5c0ffee0000040008000000000000002";
    Testing::WriteUserFont(root / "MyFonts", "Sheet Script", uuid);
    auto sheet = Foundation::Make<LetterPropertiesController>();
    LetteringProperties p = Lettering(150);
    p.fontUUID = ExpandUtf8(uuid);
    sheet->setOptions(p);
    Show(*sheet);
    auto button = sheet->ctrlFontBtn.lock();
    // The test rests on this: had the button shown the default from the start, the switch below
    // would prove nothing.
    ASSERT_EQ(button->FontUUID(), uuid);
    // Notices with no payload and many in a row while the font is there change nothing.
    for (int i = 0; i < 1000; ++i)
        Foundation::PostDistributedNotification(QorEmbroideryFontsChangedSignal(), "");
    // The condition is never true, so this simply runs the loop for 200 ms. When nothing is
    // supposed to change there is no event to wait for.
    Foundation::RunMainLoopUntil([] { return false; }, 200ms);
    EXPECT_EQ(button->FontUUID(), uuid);

    // The files go before the notice is posted. The notice carries no payload, so the sheet has to
    // look for its font again and must find it gone.
    std::filesystem::remove_all(root / "MyFonts");
    ASSERT_TRUE(Foundation::PostDistributedNotification(QorEmbroideryFontsChangedSignal(), ""));
    // The notice arrives by way of the bus, hence a wait with a limit; it returns as soon as the
    // button has switched.
    EXPECT_TRUE(Foundation::RunMainLoopUntil([&] { return button->FontUUID() == kDefaultLetteringFontUUID; }, 10s));
    Press(*sheet, "OK");
    EXPECT_EQ(Utf16ToUtf8(sheet->options().fontUUID), kDefaultLetteringFontUUID);
    // A notice after the sheet went reaches nobody.
    sheet.reset();
    ASSERT_TRUE(Foundation::PostDistributedNotification(QorEmbroideryFontsChangedSignal(), ""));
    // Gives the notice time to arrive, so that a handler still tied to the released controller
    // would run within this test.
    Foundation::RunMainLoopUntil([] { return false; }, 100ms);
}

// ---- super design and frame

TEST_F(EditorSheetsTest, SuperDesignAndFrameSizesTheirBoundsUnitsAndHelp)
{
    // The settings are shared by the whole process, so the unit is set outright here and put back
    // after the imperial part.
    SharedData::Shared().configureSettings().setIsMetric(true);
    // The style decides the range. Style 0 refuses 4 and 201; style 1 takes 5 and 500 and refuses
    // 501. Typed millimetres are stored times ten, so 500 becomes 5000, and a refused text leaves
    // the stored 125 alone.
    const struct {
        int style;
        int32_t stored;
        const char* typed; // null: untouched
        bool refused;
        int32_t expected;
    } cases[] = {
        {0, 125, nullptr, false, 125}, {0, 125, "13", false, 130}, {1, 125, "500", false, 5000},
        {0, 125, "201", true, 125},    {0, 125, "4", true, 125},    {1, 125, "501", true, 125},
        {1, 125, "5", false, 50},
    };
    for (const auto& c : cases) {
        auto sheet = Foundation::Make<MiniDesignPropertiesController>();
        // Set before the window is first asked for, as the range and the help page depend on it.
        sheet->style = c.style;
        LetteringProperties p = Lettering(c.stored);
        p.rotation = 45;
        sheet->setOptions(p);
        Show(*sheet);
        EXPECT_EQ(sheet->size(), c.stored / 10);
        if (c.typed)
            TypeInto(*sheet, sheet->sizeText.lock(), c.typed);
        Press(*sheet, "OK", c.refused);
        // One check for both outcomes: the sheet is still attached exactly when the text was
        // refused.
        EXPECT_EQ(Open(*sheet), c.refused) << c.style << " " << (c.typed ? c.typed : "-");
        if (c.refused)
            Abandon(*sheet);
        EXPECT_EQ(sheet->options().letterSize, c.expected) << c.style << " " << (c.typed ? c.typed : "-");
        EXPECT_EQ(sheet->options().rotation, 45);
        EXPECT_EQ(sheet->options().letters, L"Abc");
    }
    // Inches with two decimals when the editor's units are imperial; the size stays in mm.
    SharedData::Shared().configureSettings().setIsMetric(false);
    auto inches = Foundation::Make<MiniDesignPropertiesController>();
    inches->setOptions(Lettering(254));
    Show(*inches);
    // 254 is 25.4 mm, a full inch, yet 0.98 is shown: the sheet works with whole millimetres, so
    // 25.4 becomes 25, and 25 / 25.4 is 0.984. The stored 254 is not touched by this rounding.
    EXPECT_EQ(inches->sizeText.lock()->StringValue(), "0.98 \"");
    Press(*inches, "Cancel");
    EXPECT_EQ(code, 0L);
    EXPECT_EQ(inches->options().letterSize, 254);
    SharedData::Shared().configureSettings().setIsMetric(true);

    std::vector<std::string> opened;
    delegate->SetHelpEnvironment(RecordingHelpEnvironment(opened, nullptr, false));
    for (int style : {0, 1, 2}) {
        auto sheet = Foundation::Make<MiniDesignPropertiesController>();
        sheet->style = style;
        // A null identifier is turned into an empty text, so that style 2, which has no help page,
        // can be compared like the others.
        EXPECT_STREQ(sheet->HelpIdentifier() ? sheet->HelpIdentifier() : "", style == 0   ? "SuperDesignProperties"
                                                                             : style == 1 ? "FrameProperties"
                                                                                          : "");
        const std::size_t before = opened.size();
        sheet->MiniDesignPropertiesHelp(nullptr);
        // Styles 0 and 1 open one page each; style 2 must open none.
        EXPECT_EQ(opened.size(), before + (style < 2 ? 1 : 0)) << style;
    }
}

// ---- design size

class DesignSizeSheetTest : public EditorSheetsTest {
protected:
    // The sample's window with its design selected, as Modify Design… finds it.
    std::shared_ptr<EmbroideryEditing::IBaseElement> SelectedFlower()
    {
        // Works on a copy, because a test that saves writes to the file it opened.
        const std::string file = Temp("Flower.qh4");
        std::filesystem::copy_file(QOR_SAMPLE_DESIGN, file, std::filesystem::copy_options::overwrite_existing);
        Launch({file});
        harness.RunUntilIdle();
        doc = Document();
        doc->WindowForSheet()->MakeKeyAndOrderFront();
        doc->SetAllDesignsSelected(true);
        return doc->getCurrentSelection();
    }
    // Needs SelectedFlower to have run, which sets doc. It goes past Show because the sheet
    // belongs on the sample's window rather than the host's, but it reports through the same end
    // code. The document is handed over before the window is shown.
    std::shared_ptr<ModifyDesignController> ShowDesignSize()
    {
        auto sheet = Foundation::Make<ModifyDesignController>();
        sheet->setIsMetric(true);
        sheet->setEmbDocument(doc);
        code.reset();
        doc->WindowForSheet()->BeginSheet(sheet->GetWindow(), [ended = m_ended](long c) { *ended = c; });
        harness.RunUntilIdle();
        return sheet;
    }
    static float Degrees(EmbroideryEditing::IBaseElement& e)
    {
        // The number is pi / 180. The cast to a reference throws when the element cannot be
        // rotated.
        return dynamic_cast<EmbroideryEditing::IRotatableDesignElement&>(e).GetRotationRadians() / 0.017453292f;
    }
    // Grows by one with an undo step, so an unchanged level is the tests' proof that the document
    // was not modified.
    int Level() { return doc->getCommonDocument()->History().Level(); }

    std::shared_ptr<EmbroideryDocument> doc;
};

TEST_F(DesignSizeSheetTest, TheLockKeepsTheProportionAndFlatRatiosLeaveTheWidth)
{
    ASSERT_TRUE(SelectedFlower());
    auto sheet = ShowDesignSize();
    // Percentages start at 100 whatever the design measures; they are relative to its present
    // size.
    EXPECT_EQ(sheet->designWidth(), 100);
    EXPECT_EQ(sheet->designHeight(), 100);
    EXPECT_TRUE(sheet->isProportionEnabled());
    EXPECT_FALSE(sheet->isProportionLocked());
    sheet->setDesignWidth(150);
    EXPECT_EQ(sheet->designHeight(), 100) << "unlocked";
    sheet->setDesignWidth(100);
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "proportionLock"));
    ASSERT_TRUE(sheet->isProportionLocked());
    TypeInto(*sheet, std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*sheet->GetWindow(), "widthPercentTF")),
             "150");
    // Moving the focus to the controller ends the edit. Until then the typed 150 sits in the
    // field's editor and has not reached the property.
    ASSERT_TRUE(sheet->GetWindow()->MakeFirstResponder(sheet));
    EXPECT_EQ(sheet->designWidth(), 150);
    EXPECT_EQ(sheet->designHeight(), 150);
    EXPECT_NE(sheet->designWidthTF.lock()->StringValue().find("mm"), std::string::npos);

    // Height at a tenth of the width: a height change leaves the width.
    sheet->setIsProportionLocked(false);
    sheet->setDesignWidth(100);
    sheet->setDesignHeight(10);
    // Locks the ratio at 100 to 10. Following it, a height of 20 would ask for a width of 200.
    sheet->setIsProportionLocked(true);
    sheet->setDesignHeight(20);
    EXPECT_EQ(sheet->designWidth(), 100);
    // The width stayed at 100, so the ratio itself gave way: 20 / 100 is 0.2.
    EXPECT_FLOAT_EQ(sheet->widthHeightScale, 0.2f);
    // Percentages stay within 1 % and 1,000 %.
    sheet->setDesignWidth(5000);
    // The setters clamp where the fields refuse: 5000 becomes 1000 and 0 becomes 1.
    EXPECT_EQ(sheet->designWidth(), kMostSizePercent);
    sheet->setDesignWidth(0);
    EXPECT_EQ(sheet->designWidth(), kLeastSizePercent);
    Press(*sheet, "Cancel");
    for (const std::string& text : RefusedTexts("1001")) {
        // Read anew for every text, so a write is pinned to the text that caused it.
        const int level = Level();
        sheet = ShowDesignSize();
        RefusedThenCancelled(
            *sheet, std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*sheet->GetWindow(), "heightPercentTF")),
            text);
        EXPECT_EQ(Level(), level) << "nothing written";
    }
    EXPECT_EQ(code, 0L);
}

TEST_F(DesignSizeSheetTest, AnglesShowAsWholeDegreesAndOnlyChangedValuesAreApplied)
{
    auto flower = SelectedFlower();
    ASSERT_TRUE(flower);
    auto& rotatable = dynamic_cast<EmbroideryEditing::IRotatableDesignElement&>(*flower);
    // Shown angles are rounded and then brought into 0 to 359. 359.6 rounds to 360, which shows as
    // 0; -30 shows as 330. The last entry also leaves the flower at 30.4 degrees for the part that
    // follows, so it has to stay last.
    const struct {
        double degrees;
        int32_t shown;
    } angles[] = {{359.6, 0}, {-30, 330}, {30.4, 30}};
    for (const auto& a : angles) {
        rotatable.SetRotateAngle(float(a.degrees * kSheetRadiansPerDegree), nullptr);
        auto sheet = ShowDesignSize();
        EXPECT_EQ(sheet->designAngle(), a.shown) << a.degrees;
        Press(*sheet, "Cancel");
    }
    // 30.4 degrees through OK unchanged: no step, the exact angle kept.
    const float exact = Degrees(*flower);
    int level = Level();
    auto sheet = ShowDesignSize();
    // The field shows 30. Had OK written that back, the design would have turned by 0.4 degrees
    // and gained an undo step.
    Press(*sheet, "OK");
    EXPECT_EQ(code, 1L);
    EXPECT_EQ(Level(), level);
    EXPECT_FLOAT_EQ(Degrees(*flower), exact);
    // Set to 31: one step, "Modify Design".
    sheet = ShowDesignSize();
    TypeInto(*sheet, std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*sheet->GetWindow(), "angleTF")), "31");
    Press(*sheet, "OK");
    EXPECT_EQ(Level(), level + 1);
    EXPECT_EQ(doc->undoString(), "Modify Design");
    EXPECT_NEAR(Degrees(*flower), 31, 0.01);
    const auto scale = dynamic_cast<EmbroideryEditing::IResizableDesignElement&>(*flower).GetScale();
    // m0 and m3 are the horizontal and vertical factors; changing the angle must leave the size
    // alone.
    EXPECT_FLOAT_EQ(scale.m0, 1);
    EXPECT_FLOAT_EQ(scale.m3, 1);

    // Nothing resizable selected: OK is ignored and the sheet stays.
    sheet = ShowDesignSize();
    // The selection is cleared while the sheet is up, so OK finds nothing to work on.
    doc->SetAllDesignsSelected(false);
    // Read again, since setting the angle to 31 has added a step.
    level = Level();
    // No alert answer is queued, so OK has to do nothing quietly; an ended sheet would show in the
    // next check.
    Press(*sheet, "OK");
    EXPECT_TRUE(doc->WindowForSheet()->AttachedSheet());
    EXPECT_EQ(Level(), level);
    Press(*sheet, "Cancel");
}

TEST_F(DesignSizeSheetTest, AnElementScaledToZeroOpensWithFiniteTexts)
{
    auto flower = SelectedFlower();
    ASSERT_TRUE(flower);
    // With both factors at zero the design has no extent, and a percentage worked out from it
    // would divide by zero.
    dynamic_cast<EmbroideryEditing::IResizableDesignElement&>(*flower).SetScale(0, 0);
    auto sheet = ShowDesignSize();
    EXPECT_TRUE(std::isfinite(sheet->designRealWidth));
    EXPECT_TRUE(std::isfinite(sheet->designRealHeight));
    for (const auto& text : {sheet->designWidthTF.lock(), sheet->designHeightTF.lock()}) {
        EXPECT_EQ(text->StringValue().find("nan"), std::string::npos) << text->StringValue();
        EXPECT_EQ(text->StringValue().find("inf"), std::string::npos) << text->StringValue();
    }
    // The percentage too must come up within its range rather than as 0.
    EXPECT_GE(sheet->designWidth(), kLeastSizePercent);
    Press(*sheet, "Cancel");
}

TEST_F(DesignSizeSheetTest, MonogramsScaledByMoreThanAHairBecomeStitchesAndAreLockedProportional)
{
    ASSERT_TRUE(SelectedFlower());
    const struct {
        double percent; // set through the setter (the field takes whole percents)
        bool fixed;
    } cases[] = {{120, true}, {100.05, false}};
    for (const auto& c : cases) {
        auto list = doc->getDesignsList();
        // Clears the selection so that the monogram is the one selected element, which the sheet
        // then takes as its subject.
        doc->SetAllDesignsSelected(false);
        EmbroideryEditing::CMonogramElement::SubDesigns parts{QorTest::TestDesign({{100, 100}, {200, 150}}),
                                                               QorTest::TestDesign({{250, 180}, {301, 201}})};
        std::shared_ptr<EmbroideryEditing::CMonogramElement> monogram =
            EmbroideryEditing::CMonogramElement::CreateElement(parts, {});
        ASSERT_TRUE(monogram);
        monogram->SetSelected(true);
        list->Add(monogram);
        ASSERT_EQ(doc->getCurrentSelection(), monogram);
        auto sheet = ShowDesignSize();
        // For a monogram the lock is on and its control off, so width and height cannot be scaled
        // apart.
        EXPECT_TRUE(sheet->isProportionLocked());
        EXPECT_FALSE(sheet->isProportionEnabled());
        EXPECT_FALSE(std::dynamic_pointer_cast<Control>(harness.ViewWithIdentifier(*sheet->GetWindow(), "proportionLock"))
                         ->IsEnabled());
        if (c.fixed) {
            sheet->setDesignWidth(int32_t(c.percent));
            // The width alone was set; the height follows through the lock.
            EXPECT_EQ(sheet->designHeight(), 120);
            Press(*sheet, "OK");
        } else {
            // 100.05 % is within the tolerance: scaled, not fixed.
            auto& resizable = dynamic_cast<EmbroideryEditing::IResizableDesignElement&>(*monogram);
            resizable.SetScale(float(c.percent / 100), float(c.percent / 100));
            Press(*sheet, "Cancel");
        }
        bool stillMonogram = false;
        // The list is fetched again, as OK may have changed what the document holds.
        list = doc->getDesignsList();
        list->EnumerateLeafNodes([&](std::shared_ptr<EmbroideryEditing::IBaseElement> e) {
            // Compares identity, not content. The test still owns the monogram, so no new element
            // can turn up at its address. Returning true keeps the walk going.
            stillMonogram = stillMonogram || e == monogram;
            return true;
        });
        EXPECT_EQ(stillMonogram, !c.fixed) << c.percent;
    }
}

// ---- stitch block

TEST_F(EditorSheetsTest, TheBlockSheetStartsAtAHundredPercentAndHandsBackFactors)
{
    // The sizes go in as tenths of a millimetre and the same two fields come back as factors: 120
    // % gives 1.2. The zero width shows that the factor comes from the percentage, not from
    // dividing sizes: 150 % is 1.5 even there.
    const struct {
        float width, height; // 0.1 mm
        const char* typed;
        float factor;
    } cases[] = {{200, 100, "120", 1.2f}, {200, 100, nullptr, 1.0f}, {0, 100, "150", 1.5f}};
    for (const auto& c : cases) {
        auto sheet = Foundation::Make<ModifyEditBlockController>();
        sheet->isMetric = true;
        sheet->blockWidth = c.width;
        sheet->blockHeight = c.height;
        Show(*sheet);
        EXPECT_EQ(sheet->editWidth(), 100);
        EXPECT_EQ(sheet->editHeight(), 100);
        EXPECT_EQ(sheet->editAngle(), 0);
        // This sheet starts locked, unlike the design size sheet, so a typed width moves the
        // height with it.
        EXPECT_TRUE(sheet->isProportionLocked());
        EXPECT_EQ(sheet->editHeightTF.lock()->StringValue(), "10 mm");
        if (c.typed)
            TypeInto(*sheet, std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*sheet->GetWindow(), "widthPercentTF")),
                     c.typed);
        Press(*sheet, "OK");
        EXPECT_EQ(code, 1L);
        // After OK blockWidth no longer holds a length; a caller reading it as one would be wrong.
        EXPECT_FLOAT_EQ(sheet->blockWidth, c.factor);
        EXPECT_FLOAT_EQ(sheet->blockHeight, c.factor) << "locked";
        EXPECT_EQ(sheet->blockAngle, 0);
    }
}

// ---- preferences and settings text

TEST_F(EditorSheetsTest, PreferencesShowTheStoredLengthsAndStoreOnlyWhatChanged)
{
    // The launch comes first, so it cannot fall between the settings written below and the sheet
    // that reads them.
    Host();
    auto& settings = SharedData::Shared().configureSettings();
    // 105 shows as \"10 mm\" and must still come back as 105. In inches, 100 is 10 / 25.4 = 0.39,
    // and a margin of 0.050 is 1.27 mm, or 12.7 tenths, stored as 12 with the fraction dropped.
    const struct {
        bool metric;
        int32_t grid, margin; // stored, 0.1 mm
        const char* gridTyped;
        const char* marginTyped;
        const char* gridShown;
        int32_t gridStored, marginStored;
    } cases[] = {
        {true, 100, 10, nullptr, nullptr, "10 mm", 100, 10},
        {true, 100, 10, "12", nullptr, "10 mm", 120, 10},
        {true, 105, 10, nullptr, nullptr, "10 mm", 105, 10},
        {false, 100, 10, nullptr, "0.050", "0.39 \"", 100, 12},
    };
    for (const auto& c : cases) {
        settings.setIsMetric(c.metric);
        settings.setGridSize(c.grid);
        settings.setAppliquePieceMarginSize(c.margin);
        auto sheet = Foundation::Make<PreferencesController>();
        sheet->loadFromSettings(settings);
        Show(*sheet);
        EXPECT_EQ(sheet->gridSizeTF.lock()->StringValue(), c.gridShown);
        if (c.gridTyped)
            TypeInto(*sheet, sheet->gridSizeTF.lock(), c.gridTyped);
        if (c.marginTyped)
            TypeInto(*sheet, sheet->pieceMarginTF.lock(), c.marginTyped);
        // A click toggles the box, so it must start off in every case; the reset at the end of the
        // loop sees to that.
        harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "overridePieceMargin"));
        Press(*sheet, "OK");
        ASSERT_EQ(code, 1L);
        // OK ends the sheet but writes no settings here; the caller stores them afterwards, as it
        // also loaded them.
        sheet->storeToSettings(settings);
        EXPECT_EQ(settings.gridSize(), c.gridStored);
        EXPECT_EQ(settings.appliquePieceMarginSize(), c.marginStored);
        EXPECT_TRUE(settings.appliqueOverridePieceMargin());
        settings.setAppliqueOverridePieceMargin(false);
    }
    // The last case left the units in inches, while 51 is meant as millimetres past the grid's
    // limit.
    settings.setIsMetric(true);
    for (const std::string& text : RefusedTexts("51")) {
        auto sheet = Foundation::Make<PreferencesController>();
        sheet->loadFromSettings(settings);
        Show(*sheet);
        RefusedThenCancelled(*sheet, sheet->gridSizeTF.lock(), text);
        EXPECT_EQ(code, 0L);
    }
}

TEST_F(EditorSheetsTest, TheSettingsTextComesBackOnOkOnly)
{
    // The same typing both times, so the button alone makes the difference.
    for (const bool ok : {true, false}) {
        auto sheet = Foundation::Make<EditSettingsController>();
        sheet->setSettings("speed=slow");
        Show(*sheet);
        EXPECT_EQ(sheet->settingsTF.lock()->StringValue(), "speed=slow");
        TypeInto(*sheet, sheet->settingsTF.lock(), "speed=fast");
        Press(*sheet, ok ? "OK" : "Cancel");
        EXPECT_EQ(code, ok ? 1L : 0L);
        if (ok) {
            EXPECT_EQ(sheet->settings(), "speed=fast");
        }
    }
}

// ---- Direve

TEST_F(EditorSheetsTest, EveryDocumentKeepsADireveRecordAtZero)
{
    auto doc = Foundation::Make<EmbroideryDocument>();
    auto record = doc->direveData();
    ASSERT_TRUE(record);
    // The fields are reached by name through key-value access, so renaming one breaks this list at
    // run time and not at compile time.
    for (const char* key : {"direveType", "direvePosition", "colorSort", "combine", "removeOverlap", "groupSimilar",
                            "repeats", "lineType", "shapeID", "removeCorners", "shapeGap", "hoopMargin",
                            "groupSimilarCount"}) {
        EXPECT_EQ(record->ValueForKey(key).AsDouble(), 0) << key;
        int heard = 0;
        // The token is held while the value is set below, as the observation lasts no longer than
        // it does.
        auto token = Foundation::Observe(record, key, 0, [&](const Foundation::ObservedChange&) { ++heard; });
        record->SetValueForKey(Foundation::Value(int64_t(1)), key);
        // Exactly one notice: two would mean the change is announced both by the setter and by the
        // key access.
        EXPECT_EQ(heard, 1) << key;
        EXPECT_EQ(record->ValueForKey(key).AsDouble(), 1) << key;
    }
    // A second document must bring a record of its own, or the ones written above would show up in
    // it.
    EXPECT_NE(Foundation::Make<EmbroideryDocument>()->direveData(), record);
}

} // namespace

namespace {

// The sample's window: the flower sized in the design size sheet, a lettering in a test
// font edited in the lettering sheet, the grid set in the preferences sheet, each shown
// and applied as its caller does; then saved and read back.
TEST_F(DesignSizeSheetTest, TheSheetsEditTheSampleAsTheirCallersShowThemAndTheSizesAreSaved)
{
    auto flower = SelectedFlower();
    ASSERT_TRUE(flower);
    // The same path SelectedFlower copied the sample to; Save writes there and the read-back opens
    // it.
    const std::string file = Temp("Flower.qh4");

    // Design > Modify Design…: the flower at 150 %, the lock on.
    int level = Level();
    auto size = ShowDesignSize();
    harness.Click(harness.ViewWithIdentifier(*size->GetWindow(), ProportionalSizeSheet::kLockIdentifier));
    TypeInto(*size, std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*size->GetWindow(), "widthPercentTF")),
             "150");
    Press(*size, "OK");
    EXPECT_EQ(code, 1L);
    EXPECT_EQ(Level(), level + 1);
    EXPECT_EQ(doc->undoString(), "Modify Design");
    // Only the width was typed. The vertical factor at 1.5 shows that the height followed through
    // the lock.
    EXPECT_FLOAT_EQ(dynamic_cast<EmbroideryEditing::IResizableDesignElement&>(*flower).GetScale().m3, 1.5f);

    // A lettering in a font of the user's font folder, edited as the document's
    // editLetteringWithElement: does: its properties in, the sheet, the properties back
    // as one step "Properties".
    const UserFontFolder fonts(*this);
    const std::filesystem::path root = fonts.root;
    const std::string uuid = "0f0f0f0f111122223333444444444444";
    // The suite's three files, the font file with letters the engine sews.
    Testing::WriteUserFont(root / "Tests", "Sheet Font", uuid);
    // Replaces the font file just written, and must do so before the lettering loads the font and
    // makes its stitches.
    FontFixtures::WriteFile(root / "Tests" / "Sheet Font.efnt", LetteringFonts::AbcFont());
    std::shared_ptr<EmbroideryEditing::CLettering> lettering = EmbroideryEditing::CLettering::CreateElement();
    ASSERT_TRUE(lettering->SetUUID(ExpandUtf8(uuid), EmbroideryEditing::CLettering::FontLettering));
    lettering->SetLetters(L"Abc");
    ASSERT_TRUE(lettering->MakeStitches());
    doc->SetAllDesignsSelected(false);
    doc->getDesignsList()->AddElements({lettering});
    // Closes the adding as a step of its own, so that the level read later counts the edit alone.
    doc->undoCheckpoint("Add lettering");
    LetteringProperties before;
    lettering->GetLetterProperties(before);
    auto letter = Foundation::Make<LetterPropertiesController>();
    letter->setOptions(before);
    // Show would put the sheet on the host window, so the sheet is begun by hand on the sample's
    // window and the old code cleared here.
    code.reset();
    doc->WindowForSheet()->BeginSheet(letter->GetWindow(), [ended = m_ended](long c) { *ended = c; });
    harness.RunUntilIdle();
    EXPECT_EQ(letter->ctrlFontBtn.lock()->FontUUID(), uuid) << "the installed font is kept";
    TypeInto(*letter, letter->letterSizeTF.lock(), "20");
    level = Level();
    Press(*letter, "OK");
    ASSERT_EQ(code, 1L);
    // The sheet has changed its own copy; the lettering gets the values here, and the checkpoint
    // after it makes them one undo step.
    ASSERT_TRUE(lettering->SetLetterProperties(letter->options()));
    doc->undoCheckpoint("Properties");
    EXPECT_EQ(Level(), level + 1);
    EXPECT_EQ(doc->undoString(), "Properties");
    LetteringProperties after;
    lettering->GetLetterProperties(after);
    // 20 mm typed, 200 tenths stored.
    EXPECT_EQ(after.letterSize, 200);

    // Edit > Preferences…: the grid at 12 mm, stored on OK and drawn.
    auto& settings = SharedData::Shared().configureSettings();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Preferences…"));
    harness.RunUntilIdle();
    auto preferencesWindow = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(preferencesWindow);
    // The menu command made this controller, so the test gets hold of it through the window
    // attached to the document.
    auto preferences = std::dynamic_pointer_cast<PreferencesController>(preferencesWindow->GetWindowController());
    ASSERT_TRUE(preferences);
    TypeInto(*preferences, preferences->gridSizeTF.lock(), "12");
    // Taken before OK, so that an update after it shows the view was redrawn for the new grid.
    const auto drawn = doc->mainWindowController()->UpdateCount();
    Press(*preferences, "OK");
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    EXPECT_GT(doc->mainWindowController()->UpdateCount(), drawn);
    // 12 mm is 120 tenths. The test does not call storeToSettings this time; the command's own
    // handling has to do it.
    EXPECT_EQ(settings.gridSize(), 120);

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    auto saved = Testing::ReadBackThroughTheEngine(file);
    ASSERT_TRUE(saved);
    // Both designs come back at the sizes the sheets gave them.
    auto sizes = [](EmbroideryEditing::CDesignElementList& list) {
        std::vector<std::pair<int32_t, int32_t>> out;
        list.EnumerateLeafNodes([&](std::shared_ptr<EmbroideryEditing::IBaseElement> e) {
            const auto r = e->GetDisplayRectangle();
            out.emplace_back(r.right - r.left, r.bottom - r.top);
            return true;
        });
        // Sorted, because the order in which the two lists are walked is not what is being
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto shown = sizes(*doc->getDesignsList());
    // The flower and the lettering. Without this count two empty lists would compare equal and
    // pass.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(sizes(*saved->GetDesignList()), shown);
}

} // namespace
