// The parameter sheets of the Design menu: the sheet base (OK only once the field is
// accepted, Cancel, the unit fixed at creation, the log line), break up and compensate
// stitches, and the block transform; each reached through its menu item.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Panels/ControlPanel.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Sheets/DensityAdvisor.h"
#include "Apps/Modify/Sheets/GlobalMorphing.h"
#include "Apps/Modify/Sheets/ModifyBlock.h"
#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/GlobalMorphing.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/ModifyStitch/CleanUpStitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <tuple>

using namespace Modify;
using namespace QorSoftware;
using namespace QorPlatform;
using CommonTypes::PointI;

namespace {

using Stitches = std::vector<Qh4::CEmbStitch>;

using Modify::Testing::AllStitches;
using Modify::Testing::SamePoints;

// A satin column of long stitches: 12 mm across, 0.4 mm apart.
std::shared_ptr<Qh4::IEmbSubDesign> SatinColumn(PointI origin = {-80, -60})
{
    // Stitch i lies 4 * i units to the right of the origin, 120 units up for odd i and level with
    // it for even i. With the default origin the first points are (-80, -60), (-76, 60), (-72,
    // -60), and the 41 points cover -80 to 80 by -60 to 60, centred on zero.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(0x0000C0, "Red"), origin, false, true);
    for (int i = 1; i <= 40; ++i)
        d->AddStitch(Qh4::CEmbStitch({origin.x + 4 * i, origin.y + (i % 2 ? 120 : 0)}, Qh4::EmbStitchType::Stitch, false, true));
    // Clears the selection mark on each stitch, so the written file starts with none selected.
    // Returning Changed reports that the stitch was altered.
    d->MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        s.selected = false;
        return Qh4::MutateDidChange::Changed;
    });
    return d;
}

double LongestStitch(const Qh4::IEmbSubDesign& d)
{
    // Measures the distance from each plain stitch to the point before it, of whatever type that
    // is; other stitch types do not count as an end point. A design of no or one stitch gives 0.
    // The differences are taken as doubles, so far-apart coordinates cannot overflow.
    double longest = 0;
    for (unsigned i = 1; i < d.GetStitchCount(); ++i) {
        const auto a = d.GetStitchAt(i - 1).pt, b = d.GetStitchAt(i).pt;
        if (d.GetStitchAt(i).stitchType == Qh4::EmbStitchType::Stitch)
            longest = std::max(longest, std::hypot(double(b.x) - a.x, double(b.y) - a.y));
    }
    return longest;
}

// The tests open a small written design in the running program and drive its sheets as a user
// would, through menu items, view identifiers, key presses and clicks. They then compare the
// stitches with the same operation called directly, or with a copy taken before.
class SheetsTest : public Modify::Testing::ModifyTest {
protected:
    // Puts back state that outlasts a test: the shared unit of measurement, and the log sink,
    // which in the cancel test holds a reference to a local vector and must not be called once
    // that is gone.
    void TearDown() override
    {
        SharedData::configureSettings().SetIsMetric(Foundation::Value(true));
        Foundation::SetLogSinkForTesting({});
    }
    // Opens a Qh4 file the test writes.
    std::shared_ptr<Document> Open(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
    {
        // The path is kept in the fixture so that a test can read the file again after saving. The
        // checks here are EXPECT because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        path = Temp("Column.qh4");
        EXPECT_TRUE(Services::Testing::WriteQh4(path, {design}));
        Launch({path});
        auto doc = Doc();
        EXPECT_TRUE(doc && doc->EligibleActiveEntry());
        return doc;
    }
    static Qh4::IEmbSubDesign& Sub(const std::shared_ptr<Document>& doc)
    {
        // Looked up through the document on each call and not held by the tests, so it gives
        // whatever the active entry contains after an edit or an undo.
        return *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    }
    std::string UndoName(const std::shared_ptr<Document>& doc)
    {
        // Pending work runs first, so an edit that has just been made is counted. An empty answer
        // means that nothing can be undone, and the tests compare with "" to show that no step was
        // taken.
        harness.RunUntilIdle();
        auto undo = doc->GetUndoManager();
        return undo->CanUndo() ? undo->UndoActionName() : std::string();
    }
    std::shared_ptr<AppKit::Window> Sheet(const std::shared_ptr<Document>& doc)
    {
        // Null when no sheet is attached, which is how the tests see that a sheet has closed.
        return doc->WindowForSheet()->AttachedSheet();
    }
    template <class T> std::shared_ptr<T> Field(AppKit::Window& sheet, const std::string& id)
    {
        // Null both for an unknown identifier and for a view of another class, so one check by the
        // caller covers the two.
        return std::dynamic_pointer_cast<T>(harness.ViewWithIdentifier(sheet, id));
    }
    void TypeInto(AppKit::Window& sheet, const std::string& id, const std::string& text)
    {
        // A failed assertion leaves only this helper; the calling test goes on with its next
        // statement.
        auto field = Field<AppKit::TextField>(sheet, id);
        ASSERT_TRUE(field) << id;
        ASSERT_TRUE(sheet.MakeFirstResponder(field));
        // Escape puts back the text last accepted, selected; Delete clears it (Cmd-A is the
        // menu's Select All Visible Stitches).
        harness.PressKey(AppKit::KeyCode::kEscape, 0, "\x1b");
        harness.PressKey(AppKit::KeyCode::kDelete, 0, "\x7f");
        harness.Type(text);
        // Return ends the edit, so the value has been accepted and passed to the controller before
        // the helper comes back. TypeOnly leaves this step out.
        harness.PressKey(AppKit::KeyCode::kReturn, 0, "\r");
        harness.RunUntilIdle();
    }
    // Types without ending the edit, so that OK has to commit it; the text replaces
    // what a refused entry left.
    void TypeOnly(AppKit::Window& sheet, const std::string& id, const std::string& text)
    {
        auto field = Field<AppKit::TextField>(sheet, id);
        ASSERT_TRUE(field) << id;
        // Key presses go to the key window, and after a refusal's alert that need not be the
        // sheet.
        sheet.MakeKeyWindow();
        ASSERT_TRUE(sheet.MakeFirstResponder(field));
        // Escape puts back the text last accepted, selected; Delete clears it (Cmd-A is the
        // menu's Select All Visible Stitches).
        harness.PressKey(AppKit::KeyCode::kEscape, 0, "\x1b");
        harness.PressKey(AppKit::KeyCode::kDelete, 0, "\x7f");
        harness.Type(text);
    }
    void Press(AppKit::Window& sheet, const std::string& id)
    {
        auto button = harness.ViewWithIdentifier(sheet, id);
        ASSERT_TRUE(button) << id;
        harness.Click(button);
        // The click may end the sheet or start an edit, and the callers look at the outcome at
        // once, so the work it queued has to be done first.
        harness.RunUntilIdle();
    }
    std::string path;
};

} // namespace

// ---- the sheet base and the two stitch sheets

TEST_F(SheetsTest, OKWithTheDefaultsBreaksUpAt80AndCompensatesBy5Units)
{
    auto doc = Open(SatinColumn());
    // The oracle is a clone taken before the sheets touch the design. Its wrapper is made anew, so
    // the draw range and the colour visibility are carried over; otherwise the algorithms could
    // work on other stitches than in the document.
    auto oracle = StitchEditing::CZudizoRuzodeDesign(Sub(doc).Clone());
    oracle.drawRange = doc->designList().ActiveEntry()->zudizoRuzodeDesign->drawRange;
    oracle.colourVisibility = doc->designList().ActiveEntry()->zudizoRuzodeDesign->colourVisibility;
    // The sheet's length of 8.0 mm is 80 units here. The two steps must run in the order in which
    // the sheets are used below, as the second works on the points the first has made; the
    // stitches are compared once, after both.
    StitchEditing::BreakUpStitches(oracle, 80, true);
    StitchEditing::CompensateStitches(oracle, 5);

    ASSERT_TRUE(harness.ChooseMenuItem("Design/Break Up Stitches…"));
    auto sheet = Sheet(doc);
    ASSERT_TRUE(sheet);
    auto breakUp = std::dynamic_pointer_cast<BreakUpStitchesWC>(doc->sheetController());
    ASSERT_TRUE(breakUp);
    EXPECT_FLOAT_EQ(breakUp->length(), 8.0f);
    EXPECT_EQ(Field<AppKit::TextField>(*sheet, "lengthTF")->StringValue(), "8 mm");
    Press(*sheet, "okButton");
    EXPECT_FALSE(Sheet(doc));
    EXPECT_EQ(UndoName(doc), "Break Up Stitches");

    ASSERT_TRUE(harness.ChooseMenuItem("Design/Compensate Stitches…"));
    sheet = Sheet(doc);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(Field<AppKit::TextField>(*sheet, "compensationTF")->StringValue(), "5");
    Press(*sheet, "okButton");
    EXPECT_EQ(UndoName(doc), "Compensate Stitches");
    EXPECT_TRUE(SamePoints(AllStitches(Sub(doc)), AllStitches(*oracle.subDesign)));
    EXPECT_FALSE(doc->sheetController()) << "let go when the sheet ends";
}

TEST_F(SheetsTest, CancelLeavesTheDesignAndTheHistoryAndAFreshSheetStartsAtItsDefaults)
{
    auto doc = Open(SatinColumn());
    const auto before = AllStitches(Sub(doc));
    std::vector<std::string> logged;
    // The sheet controllers log a line when they are destroyed, and this sink collects those lines
    // for the count at the end.
    Foundation::SetLogSinkForTesting([&logged](const std::string& line) { logged.push_back(line); });
    const struct {
        const char* item;
        const char* field;
        const char* typed;
        const char* shownAgain;
    } sheets[] = {
        {"Design/Break Up Stitches…", "lengthTF", "5", "8 mm"},
        {"Design/Compensate Stitches…", "compensationTF", "30", "5"},
        {"Design/Modify Block…", "scaleXTF", "150", "100"},
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.item);
        // The second run is the one that shows a fresh sheet: had the first run's typed value been
        // kept somewhere, the field would not show its default again.
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(harness.ChooseMenuItem(s.item));
            auto sheet = Sheet(doc);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(Field<AppKit::TextField>(*sheet, s.field)->StringValue(), s.shownAgain);
            // The edit is ended before Cancel is pressed, so the typed value has already reached
            // the sheet and Cancel has something to discard.
            TypeInto(*sheet, s.field, s.typed);
            Press(*sheet, "cancelButton");
            EXPECT_FALSE(Sheet(doc));
        }
    }
    harness.RunUntilIdle();
    EXPECT_TRUE(SamePoints(AllStitches(Sub(doc)), before));
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
    EXPECT_FALSE(doc->IsDocumentEdited());
    EXPECT_FALSE(doc->modifyBlockWC());
    // Two runs of each sheet must give two destructor lines. A controller kept alive by a binding
    // or by the document would leave its line out.
    for (const char* name : {"~BreakUpStitchesWC\n", "~CompensateStitchesWC\n", "~ModifyBlock\n"})
        EXPECT_EQ(std::count(logged.begin(), logged.end(), name), 2) << name;
}

TEST_F(SheetsTest, InchesShowThreeDecimalsStepATenthOfAMillimetreAndStoreMillimetres)
{
    auto doc = Open(SatinColumn());
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        // The unit is set before the menu item creates the sheet and switched right afterwards, so
        // the checks below hold only if the sheet keeps the unit it was made with.
        SharedData::configureSettings().SetIsMetric(Foundation::Value(metric));
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Break Up Stitches…"));
        // A later change of the unit leaves the sheet as it was made.
        SharedData::configureSettings().SetIsMetric(Foundation::Value(!metric));
        auto sheet = Sheet(doc);
        ASSERT_TRUE(sheet);
        auto wc = std::dynamic_pointer_cast<BreakUpStitchesWC>(doc->sheetController());
        EXPECT_EQ(wc->isMetric(), metric);
        auto field = Field<AppKit::TextField>(*sheet, "lengthTF");
        auto stepper = Field<AppKit::Stepper>(*sheet, "lengthST");
        ASSERT_TRUE(field && stepper);
        // Millimetres per shown unit. In inches the default of 8 mm reads 8 / 25.4 = 0.315, one
        // step is 0.1 / 25.4 = 0.0039, and the range of 2 to 12 mm becomes about 0.079 to 0.472.
        const double unit = metric ? 1.0 : 25.4;
        EXPECT_EQ(field->StringValue(), metric ? "8 mm" : "0.315 \"");
        EXPECT_NEAR(stepper->Increment(), 0.1 / unit, 1e-6);
        EXPECT_NEAR(stepper->MinValue(), 2.0 / unit, 1e-6);
        EXPECT_NEAR(stepper->MaxValue(), 12.0 / unit, 1e-6);
        stepper->Step(true);
        harness.RunUntilIdle();
        EXPECT_NEAR(wc->length(), 8.1f, 1e-4) << "stored in millimetres";
        // The stepper's ends.
        for (int i = 0; i < 200; ++i)
            stepper->Step(true);
        harness.RunUntilIdle();
        // Two hundred steps of a tenth are 20 mm, twice the whole range, so the stepper must have
        // stopped at its upper end. The same number of steps down then brings it to the lower one.
        EXPECT_NEAR(wc->length(), 12.0f, 1e-3);
        for (int i = 0; i < 200; ++i)
            stepper->Step(false);
        harness.RunUntilIdle();
        EXPECT_NEAR(wc->length(), 2.0f, 1e-3);
        // 0.256 inches are 6.5024 mm, which is why the check below allows a hundredth of a
        // millimetre.
        TypeInto(*sheet, "lengthTF", metric ? "6.5" : "0.256");
        EXPECT_NEAR(wc->length(), 6.5f, 0.01f);
        Press(*sheet, "okButton");
        EXPECT_EQ(UndoName(doc), "Break Up Stitches");
        // The new points are whole units.
        EXPECT_LE(LongestStitch(Sub(doc)), 65 + 1.0);
        // Takes the design back to its long stitches, so that the round in inches breaks up the
        // same column as the metric one.
        doc->GetUndoManager()->Undo();
        harness.RunUntilIdle();
    }
}

TEST_F(SheetsTest, ARefusedEntryKeepsTheSheetOpenUntilCorrectedOrCancelled)
{
    auto doc = Open(SatinColumn());
    const auto before = AllStitches(Sub(doc));
    // For each sheet: a number just past the field's range or well beyond it, a huge one, one that
    // is accepted, and the value the key must still have after each refusal, which is the sheet's
    // default.
    const struct {
        const char* item;
        const char* field;
        const char* key;
        const char* outside;
        const char* huge;
        const char* good;
        double kept;
    } sheets[] = {
        {"Design/Break Up Stitches…", "lengthTF", "length", "13", "1e30", "6", 8.0},
        // The whole-number fields take no letter as it is typed ("1e30" would read 130).
        {"Design/Compensate Stitches…", "compensationTF", "compensation", "51", "1000000000000000000000000000000", "8", 5},
        {"Design/Modify Block…", "scaleXTF", "scaleX", "2000", "1000000000000000000000000000000", "120", 100},
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.item);
        // The first pass corrects the entry and presses OK, then undoes the edit; the second
        // starts from the same design and leaves by Cancel.
        for (const bool cancel : {false, true}) {
            ASSERT_TRUE(harness.ChooseMenuItem(s.item));
            auto sheet = Sheet(doc);
            ASSERT_TRUE(sheet);
            auto wc = doc->sheetController();
            for (const char* text : {"abc", "-5", s.huge, "nan", "", s.outside}) {
                SCOPED_TRACE(text);
                // The answer has to be queued before the click, since the alert runs modally
                // inside it and nothing after the click would be reached until it is answered.
                harness.AnswerModal(AppKit::kAlertFirstButtonReturn); // the refusal's OK
                TypeOnly(*sheet, s.field, text);
                Press(*sheet, "okButton");
                EXPECT_EQ(Sheet(doc), sheet) << "the focus stays and the sheet with it";
                // Read from the controller and not from the field: the field still shows the
                // refused text, while the model keeps the last accepted value.
                EXPECT_DOUBLE_EQ(wc->ValueForKey(s.key).AsDouble(), s.kept);
            }
            if (cancel) {
                // The last refused text still stands in the field, and no answer is queued this
                // time: Cancel has to close the sheet without validating the entry.
                Press(*sheet, "cancelButton");
                EXPECT_FALSE(Sheet(doc));
                continue;
            }
            TypeOnly(*sheet, s.field, s.good);
            Press(*sheet, "okButton");
            EXPECT_FALSE(Sheet(doc));
            EXPECT_TRUE(UndoName(doc) != "") << "the corrected entry went through";
            // Besides preparing the next pass, this shows that the corrected entry made exactly
            // one step that leads back to the original points.
            doc->GetUndoManager()->Undo();
            EXPECT_TRUE(SamePoints(AllStitches(Sub(doc)), before));
        }
    }
}

// ---- modify block

TEST_F(SheetsTest, LockedScalesFollowRoundedAndClampedAndNeverFeedBack)
{
    // The proportion is X / Y at the lock click. At 100 / 50 it is 2, so X = 33 gives Y = 16.5,
    // rounded to 17; feeding that back would turn X into 34. The scale that follows is held within
    // 10 to 1000, while the one set is kept as given: X = 2000 stays and Y stops at 1000, Y = 5
    // stays and X stops at 10.
    const struct {
        int32_t lockX, lockY; // the scales at the lock click
        bool setX;
        int32_t value;
        int32_t x, y; // afterwards
    } cases[] = {
        {100, 100, true, 150, 150, 150},
        {100, 100, true, 2000, 2000, 1000},
        {100, 100, true, 1000000000, 1000000000, 1000},
        {100, 50, true, 33, 33, 17},
        {100, 50, false, 17, 34, 17},
        {100, 50, false, 1000, 1000, 1000},
        {100, 100, false, 5, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lockX << "/" << c.lockY << (c.setX ? " x=" : " y=") << c.value);
        auto block = Foundation::Make<ModifyBlock>();
        // A fresh block is locked, and setting one scale would move the other. It is unlocked
        // while the starting pair is set; the click handler then takes the proportion from that
        // pair.
        block->setProportionLocked(false);
        block->setScaleX(c.lockX);
        block->setScaleY(c.lockY);
        block->setProportionLocked(true);
        block->proportionClicked(nullptr);
        c.setX ? block->setScaleX(c.value) : block->setScaleY(c.value);
        EXPECT_EQ(block->scaleX(), c.x);
        EXPECT_EQ(block->scaleY(), c.y);
    }
    // A scale of 0 at the lock click: proportion 1.
    auto block = Foundation::Make<ModifyBlock>();
    // X is 0 and Y still 100 here. A proportion of 0 could not be divided by when X is set later,
    // so 1 is used in its place.
    block->setProportionLocked(false);
    block->setScaleX(0);
    block->proportionClicked(nullptr);
    EXPECT_FLOAT_EQ(block->proportion(), 1.0f);
    // Unlocked, the other scale stays.
    block->setScaleX(300);
    EXPECT_EQ(block->scaleY(), 100);
    // The defaults of a fresh sheet.
    auto fresh = Foundation::Make<ModifyBlock>();
    EXPECT_EQ(fresh->scaleX(), 100);
    EXPECT_EQ(fresh->scaleY(), 100);
    EXPECT_EQ(fresh->angleDegrees(), 0);
    EXPECT_EQ(fresh->skewX(), 0);
    EXPECT_EQ(fresh->skewY(), 0);
    EXPECT_TRUE(fresh->proportionLocked());
    EXPECT_EQ(fresh->originalSizeMm(), (std::pair<double, double>{100, 200}));
}

TEST_F(SheetsTest, TheSizeTextsFollowTheScalesInTheSuitesUnit)
{
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric);
        SharedData::configureSettings().SetIsMetric(Foundation::Value(metric));
        auto block = Foundation::Make<ModifyBlock>();
        std::vector<std::string> announced;
        // The observer reads the text back from the block, so the last entry matches only if the
        // announcement comes after the new scale is in place.
        auto token = Foundation::Observe(block, "widthString", 0, [&](const Foundation::ObservedChange&) {
            announced.push_back(block->widthString());
        });
        block->setScaleX(150);
        // The fresh sheet's size is 100 by 200 mm, so a scale of 150 gives 150 mm. The height
        // becomes 300 mm although only X was set, because the lock starts closed at a proportion
        // of 1.
        const auto mm = MmFormatterType(metric ? 1 : 3);
        EXPECT_EQ(block->widthString(), QorMeasurementGetValueString(150.0f, mm, false));
        EXPECT_EQ(block->heightString(), QorMeasurementGetValueString(300.0f, mm, false));
        EXPECT_EQ(block->widthTooltipString(),
                  QorMeasurementGetTooltipString(150.0f, MmFormatterType(metric ? 0x30000001 : 0x30000003), 0, 0));
        EXPECT_FALSE(announced.empty());
        EXPECT_EQ(announced.back(), block->widthString());
        if (!metric) {
            // 150 mm / 25.4 = 5.9055, shown with three decimals.
            EXPECT_NE(block->widthString().find("5.906"), std::string::npos) << block->widthString();
        }
        // The lock's picture follows the lock.
        EXPECT_TRUE(block->imageForProportionLocked());
    }
}

TEST_F(SheetsTest, ModifyBlockAppliesScaleRotationAndTheSlantsSignAroundTheBlock)
{
    auto doc = Open(SatinColumn());
    const auto before = AllStitches(Sub(doc));
    CommonTypes::RectI r{};
    StEdAlgorithms::GetVisibleStitchRectangle(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, r);

    ASSERT_TRUE(harness.ChooseMenuItem("Design/Modify Block…"));
    auto sheet = Sheet(doc);
    ASSERT_TRUE(sheet);
    auto block = doc->modifyBlockWC();
    ASSERT_TRUE(block);
    // The rectangle is in tenths of a millimetre and the sheet takes millimetres, hence the factor
    // of 0.1.
    EXPECT_DOUBLE_EQ(block->originalSizeMm().first, (double(r.right) - r.left) * 0.1);
    EXPECT_DOUBLE_EQ(block->originalSizeMm().second, (double(r.bottom) - r.top) * 0.1);
    TypeInto(*sheet, "scaleXTF", "150");
    // Only X was typed; the lock is closed by default at 100 / 100, so Y has followed.
    EXPECT_EQ(Field<AppKit::TextField>(*sheet, "scaleYTF")->StringValue(), "150");
    TypeInto(*sheet, "angleDegreesTF", "30");
    TypeInto(*sheet, "skewXTF", "20");
    Press(*sheet, "okButton");
    EXPECT_FALSE(Sheet(doc));
    EXPECT_FALSE(doc->modifyBlockWC());
    EXPECT_EQ(UndoName(doc), "Modify Block");
    const auto fromSheet = AllStitches(Sub(doc));

    // The transform the sheet asked for, through the document's own call.
    doc->GetUndoManager()->Undo();
    harness.RunUntilIdle();
    ASSERT_TRUE(SamePoints(AllStitches(Sub(doc)), before));
    // The percentages become factors, so 150 is 1.5, and the slant changes its sign: 20 in the
    // sheet is -0.2 in the call. The undo above makes both transforms start from the same points.
    ASSERT_TRUE(doc->modifyBlockWithRotateDegrees(30, 1.5f, 1.5f, -0.2f, 0, false, "Oracle"));
    EXPECT_TRUE(SamePoints(AllStitches(Sub(doc)), fromSheet));
    EXPECT_FALSE(SamePoints(fromSheet, before));

    // The identity changes nothing and takes no step.
    doc->GetUndoManager()->RemoveAllActions();
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Modify Block…"));
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(UndoName(doc), "");
}

TEST_F(SheetsTest, TheLockButtonTakesTheProportionAnew)
{
    auto doc = Open(SatinColumn());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Modify Block…"));
    auto sheet = Sheet(doc);
    auto block = doc->modifyBlockWC();
    ASSERT_TRUE(sheet && block);
    auto lock = Field<AppKit::Button>(*sheet, "proportionLocked");
    ASSERT_TRUE(lock);
    // Kept to compare with the button's picture once the lock is open, which must be a different
    // one.
    const auto lockedImage = lock->Image();
    EXPECT_TRUE(lockedImage);
    harness.Click(lock); // unlocked
    harness.RunUntilIdle();
    EXPECT_FALSE(block->proportionLocked());
    EXPECT_NE(lock->Image(), lockedImage);
    // With the lock open X stays at 100. The next click therefore takes 100 / 50 = 2 as the
    // proportion, and typing 33 for X gives 16.5, rounded to 17.
    TypeInto(*sheet, "scaleYTF", "50");
    EXPECT_EQ(block->scaleX(), 100);
    harness.Click(lock); // locked at 100 / 50
    harness.RunUntilIdle();
    EXPECT_TRUE(block->proportionLocked());
    TypeInto(*sheet, "scaleXTF", "33");
    EXPECT_EQ(block->scaleY(), 17);
    Press(*sheet, "cancelButton");
    EXPECT_EQ(UndoName(doc), "");
}

// ---- the scenario

TEST_F(SheetsTest, ScenarioTheSheetsThroughTheDesignMenuSaveAndReadBack)
{
    auto doc = Open(SatinColumn());
    // Reads the first item of the Edit menu, which carries the undo title. The menu is updated
    // first, as the title is brought up to date then and would otherwise be that of an earlier
    // state.
    auto undoTitle = [&] {
        AppKit::Application::Shared()->MainMenu()->ItemAtPath("Edit")->Submenu()->Update();
        return AppKit::Application::Shared()->MainMenu()->ItemAtPath("Edit")->Submenu()->Items().at(0)->Title();
    };

    // Break up at 6 mm: nothing longer than 60 units.
    ASSERT_GT(LongestStitch(Sub(doc)), 100);
    // Kept for the check that breaking up adds stitches; a shorter longest stitch alone could also
    // come from stitches being dropped.
    const auto stitches = Sub(doc).GetStitchCount();
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Break Up Stitches…"));
    TypeInto(*Sheet(doc), "lengthTF", "6");
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(undoTitle(), "Undo Break Up Stitches");
    EXPECT_LE(LongestStitch(Sub(doc)), 60.5) << "within the rounding of the new points to whole units";
    EXPECT_GT(Sub(doc).GetStitchCount(), stitches);

    // Compensate by 8: the column grows across its width.
    CommonTypes::RectI r0{}, r1{};
    StEdAlgorithms::GetVisibleStitchRectangle(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, r0);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Compensate Stitches…"));
    TypeInto(*Sheet(doc), "compensationTF", "8");
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(undoTitle(), "Undo Compensate Stitches");
    StEdAlgorithms::GetVisibleStitchRectangle(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, r1);
    // The stitches run up and down, so the compensation shows in the height of the rectangle and
    // not in its length along x.
    EXPECT_GT(r1.bottom - r1.top, r0.bottom - r0.top);

    // One run cancelled.
    const auto beforeCancel = AllStitches(Sub(doc));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Modify Block…"));
    TypeInto(*Sheet(doc), "scaleXTF", "300");
    Press(*Sheet(doc), "cancelButton");
    // The cancelled sheet must add no step, so the title is still that of the edit before it.
    EXPECT_EQ(undoTitle(), "Undo Compensate Stitches");
    EXPECT_TRUE(SamePoints(AllStitches(Sub(doc)), beforeCancel));

    // Modify Block at 150 %, locked: the block grows 1.5 times about its centre.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Modify Block…"));
    TypeInto(*Sheet(doc), "scaleXTF", "150");
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(undoTitle(), "Undo Modify Block");
    CommonTypes::RectI r2{};
    StEdAlgorithms::GetVisibleStitchRectangle(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, r2);
    // The new points are rounded to whole units at both edges, so the extent may be off by up to
    // one unit.
    EXPECT_NEAR(r2.right - r2.left, 1.5 * (r1.right - r1.left), 1.0);
    EXPECT_NEAR(r2.bottom - r2.top, 1.5 * (r1.bottom - r1.top), 1.0);

    // Then 30 degrees with a slant of 20 %.
    const auto beforeTurn = AllStitches(Sub(doc));
    // The sheet is made anew and its scales start at 100 again, so only the turn and the slant act
    // on the block already enlarged.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Modify Block…"));
    TypeInto(*Sheet(doc), "angleDegreesTF", "30");
    TypeInto(*Sheet(doc), "skewXTF", "20");
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(undoTitle(), "Undo Modify Block");
    EXPECT_FALSE(SamePoints(AllStitches(Sub(doc)), beforeTurn));

    // A twirl of 40 from Global Morphing, the values set as the sheet's controls set them.
    const auto beforeTwirl = AllStitches(Sub(doc));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Global Morphing…"));
    auto morphing = doc->globalMorphingWC();
    ASSERT_TRUE(morphing);
    // Setting values by key changes the parameters alone; the call of parameterDidChange, which
    // the controls make as their action, brings the preview in line with them. Type 5 is the
    // twirl.
    morphing->SetValueForKey(Foundation::Value(int64_t(5)), "morphingType");
    morphing->SetValueForKey(Foundation::Value(int64_t(40)), "twirl");
    morphing->parameterDidChange(nullptr);
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(undoTitle(), "Undo Twirl Morphing");
    const auto turned = AllStitches(Sub(doc));
    EXPECT_FALSE(SamePoints(turned, beforeTwirl));

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // The saved file is opened by the format reader, past the document, so the comparison covers
    // what was really written. It must hold one design with the points as they were after the
    // twirl.
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(path).wstring(), {});
    ASSERT_FALSE(saved.failed);
    ASSERT_EQ(saved.designs.size(), 1u);
    EXPECT_TRUE(SamePoints(AllStitches(*saved.designs[0].design), turned));
}

// ---- global morphing

TEST_F(SheetsTest, TheMorphingDescriptionNamesTheTypeAndItsParameters)
{
    auto sheet = Foundation::Make<GlobalMorphing>();
    EXPECT_EQ(sheet->morphingType(), 0);
    EXPECT_EQ(sheet->stringForMorphing(), "0, 1, 0") << "pinch 1 by default";
    // The text is the type followed by its first and second parameter, with 0 where a type has no
    // second one: twirl -100 gives "5, -100, 0". The types 8 and -1 lie outside the list and give
    // an empty text.
    const struct {
        int32_t type;
        const char* first;
        int32_t a;
        const char* second;
        int32_t b;
        const char* text;
    } cases[] = {
        {1, "rippleHeight", 20, "rippleFrequency", 5, "1, 20, 5"},
        {0, "pinchPercentage", 50, nullptr, 0, "0, 50, 0"},
        {5, "twirl", -100, nullptr, 0, "5, -100, 0"},
        {7, "waveVHeight", 100, "waveVFrequency", 100, "7, 100, 100"},
        {8, "twirl", 3, nullptr, 0, ""},
        {-1, "twirl", 3, nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        sheet->setMorphingType(c.type);
        sheet->setParameter(c.first, c.a);
        if (c.second)
            sheet->setParameter(c.second, c.b);
        EXPECT_EQ(sheet->stringForMorphing(), c.text) << c.type;
    }
    // The arguments are left, top, right and bottom, and the result moves the centre to the
    // origin. Across, (-301 + 500) / 2 is 99.5, cut to 99, which gives -99; down, (-200 + 100) / 2
    // is -50, which gives 50.
    EXPECT_EQ(GlobalMorphing::CentringTranslation(-301, -200, 500, 100), (std::pair<int32_t, int32_t>{-99, 50}));
    // The two ends add up to -1, whose half is cut to 0. Going through the width, right less left,
    // would leave the 32-bit range.
    EXPECT_EQ(GlobalMorphing::CentringTranslation(INT32_MIN, 0, INT32_MAX, 0).first, 0) << "no overflow";
}

TEST_F(SheetsTest, ThePreviewIsRecomputedOnlyWhenTheDescriptionChanges)
{
    auto doc = Open(SatinColumn());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Global Morphing…"));
    auto sheet = doc->globalMorphingWC();
    ASSERT_TRUE(sheet && Sheet(doc));
    auto view = sheet->morphingView();
    ASSERT_TRUE(view && view->design());
    EXPECT_TRUE(sheet->is3d());
    // Opening the sheet makes the first preview; the counter is what shows below whether a change
    // has led to another.
    EXPECT_EQ(sheet->previewsMade(), 1);
    EXPECT_EQ(sheet->lastMorphing(), "0, 1, 0");
    // The preview is centred on the origin and the view sized to it.
    const auto b = Qh4::GetBounds(*view->design(), Qh4::EGetBounds::Stitches);
    // The centring cuts off half a unit when the sum of the two edges is odd, so they may differ
    // by one.
    EXPECT_LE(std::abs(b.left + b.right), 1);
    EXPECT_LE(std::abs(b.top + b.bottom), 1);
    // The view is a tenth wider than the preview, which leaves a margin around it.
    EXPECT_NEAR(view->DocumentSize().width, (b.right - b.left) * 1.1, 1e-6);

    // The type is still 0, and its description contains the pinch but not the twirl. The text
    // stays "0, 1, 0" and no preview is made, yet the value is kept and appears as soon as type 5
    // is chosen.
    sheet->SetValueForKey(Foundation::Value(int64_t(40)), "twirl"); // another effect's parameter
    sheet->parameterDidChange(nullptr);
    EXPECT_EQ(sheet->previewsMade(), 1);
    sheet->SetValueForKey(Foundation::Value(int64_t(5)), "morphingType");
    sheet->parameterDidChange(nullptr);
    EXPECT_EQ(sheet->previewsMade(), 2);
    EXPECT_EQ(sheet->lastMorphing(), "5, 40, 0");
    // The type goes to 0 and back before the sheet is told, so the description equals that of the
    // preview shown. Comparing texts, and not noting that something was set, is what saves the
    // work here.
    sheet->SetValueForKey(Foundation::Value(int64_t(0)), "morphingType");
    sheet->SetValueForKey(Foundation::Value(int64_t(5)), "morphingType");
    sheet->parameterDidChange(nullptr);
    EXPECT_EQ(sheet->previewsMade(), 2) << "back to the settings shown";
    // The parameters at the ends of their ranges run (the core's outcome).
    for (const auto& [type, key, v] : {std::tuple{0, "pinchPercentage", 100}, std::tuple{1, "rippleFrequency", 100},
                                       std::tuple{4, "spherize", -100}, std::tuple{6, "waveHHeight", 100}}) {
        sheet->SetValueForKey(Foundation::Value(int64_t(type)), "morphingType");
        sheet->SetValueForKey(Foundation::Value(int64_t(v)), key);
        sheet->parameterDidChange(nullptr);
    }
    harness.RunUntilIdle();
    Press(*Sheet(doc), "cancelButton");
    // Several previews have been computed by now, and none of them may have touched the document's
    // design.
    EXPECT_EQ(UndoName(doc), "");
    EXPECT_FALSE(doc->globalMorphingWC());
}

TEST_F(SheetsTest, TheZoomFollowsTheViewWithoutALoopOrADivisionByZero)
{
    auto doc = Open(SatinColumn());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Global Morphing…"));
    auto sheet = doc->globalMorphingWC();
    ASSERT_TRUE(sheet);
    int announced = 0;
    auto token = Foundation::Observe(sheet, "zoomPercentage", 0, [&](const Foundation::ObservedChange&) { ++announced; });
    const float r = SharedData::configureSettings().RealSizeAsScale();
    // Turns the percentage back into the view's own scale: the sheet shows scale * 100 * r, with r
    // the setting for real size.
    const float scale = sheet->zoomPercentage() / 100.0f / r;
    // A factor of 1.00005 is a relative change of 0.00005, half the tolerance. Dropping such a
    // change ends the circle in which the view reports a scale, the sheet sets a percentage and
    // the view is zoomed again with a slightly different rounding.
    sheet->setZoomPercentageFromViewScale(scale * 1.00005f);
    EXPECT_EQ(announced, 0) << "within a relative 0.0001";
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        sheet->setZoomPercentageFromViewScale(bad);
    EXPECT_EQ(announced, 0);
    sheet->setZoomPercentageFromViewScale(scale * 2);
    // Exactly one announcement: setting the percentage must not come back through the view as a
    // second change.
    EXPECT_EQ(announced, 1);
    EXPECT_NEAR(sheet->zoomPercentage(), scale * 2 * 100 * r, 1e-3);
    // Percentages that give no zoom leave the view alone.
    const float zoom = sheet->morphingView()->CurrentZoom();
    for (const float bad : {0.0f, std::numeric_limits<float>::quiet_NaN()})
        sheet->setZoomPercentage(bad);
    EXPECT_FLOAT_EQ(sheet->morphingView()->CurrentZoom(), zoom);
    Press(*Sheet(doc), "cancelButton");
}

TEST_F(SheetsTest, GlobalMorphingOKAppliesTheChosenEffectToTheDesign)
{
    auto doc = Open(SatinColumn());
    // The twirl is applied to a clone of the whole design, range and visibility included, before
    // the sheet is opened; the sheet's outcome has to match it point for point.
    auto oracle = doc->designList().ActiveEntry()->zudizoRuzodeDesign->Clone();
    StEdAlgorithms::MorphingTwirl(*oracle, 40);
    // The draw mode has to be set before the sheet is made, as the sheet takes its flat or 3D
    // preview from the document when it opens.
    doc->setDrawMode(2);
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Global Morphing…"));
    auto sheet = doc->globalMorphingWC();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->is3d()) << "flat drawing mode";
    sheet->SetValueForKey(Foundation::Value(int64_t(5)), "morphingType");
    sheet->SetValueForKey(Foundation::Value(int64_t(40)), "twirl");
    sheet->parameterDidChange(nullptr);
    // The flat preview draws.
    ASSERT_TRUE(harness.WriteSnapshotPng(*Sheet(doc), Temp("morphing.png")));
    Press(*Sheet(doc), "okButton");
    EXPECT_EQ(UndoName(doc), "Twirl Morphing");
    EXPECT_TRUE(SamePoints(AllStitches(Sub(doc)), AllStitches(*oracle->subDesign)));
}

// ---- the density advisor

namespace {
// A spot of 120 needle points in one 1 mm cell, then a run of 5 mm stitches.
std::shared_ptr<Qh4::IEmbSubDesign> DenseSpot()
{
    // The first point and the 119 after it have x 1 or 8 and y 1, 4 or 7, all within the cell from
    // 0 to 10 units. The run then goes from x = 58 to 1008 in steps of 50, so its points fall into
    // cells of their own.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(0x00C000, "Green"), {1, 1}, false, true);
    for (int i = 1; i < 120; ++i)
        d->AddStitch(Qh4::CEmbStitch({1 + (i % 2) * 7, 1 + (i % 3) * 3}, Qh4::EmbStitchType::Stitch, false, true));
    for (int i = 1; i <= 20; ++i)
        d->AddStitch(Qh4::CEmbStitch({8 + 50 * i, 5}, Qh4::EmbStitchType::Stitch, false, true));
    // As in SatinColumn, the file is written with no stitch selected.
    d->MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        s.selected = false;
        return Qh4::MutateDidChange::Changed;
    });
    return d;
}
} // namespace

TEST_F(SheetsTest, DensityClassesSplitAt8_15And20WithTheirColours)
{
    // The upper bounds belong to the lower class: 8 is still class 0 and 9 is class 1, 15 and 16
    // part classes 1 and 2, 20 and 21 part 2 and 3. Zero and negative densities have no class and
    // give -1.
    const struct {
        int32_t density, densityClass;
    } cases[] = {{0, -1}, {-3, -1}, {1, 0}, {8, 0}, {9, 1}, {15, 1}, {16, 2}, {20, 2}, {21, 3}, {INT32_MAX, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(DensityAdvisor::ClassOfDensity(c.density), c.densityClass) << c.density;
    EXPECT_EQ(DensityAdvisor::ColourOfClass(0).blue, 1.0) << "white";
    EXPECT_EQ(DensityAdvisor::ColourOfClass(1).blue, 0.0) << "yellow";
    EXPECT_EQ(DensityAdvisor::ColourOfClass(3).green, 0.0) << "red";
    // A design with no stitch coordinates: statistics 0, no cells.
    auto advisor = Foundation::Make<DensityAdvisor>();
    StitchEditing::CZudizoRuzodeDesign empty(std::make_unique<Qh4::CEmbSubDesign>());
    advisor->setPreviewDesign(empty);
    EXPECT_EQ(advisor->minDensity(), 0);
    EXPECT_EQ(advisor->averageDensity(), 0);
    EXPECT_EQ(advisor->maxDensity(), 0);
    EXPECT_TRUE(advisor->densityImage().empty());
    // The opacity stays a fraction.
    for (const auto& [given, kept] : {std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}, std::pair{std::nanf(""), 0.0f}}) {
        // A comparison with either end is false for NaN, so plain clamping would let it through;
        // it has to become 0.
        advisor->setEmbroideryOpacity(given);
        EXPECT_EQ(advisor->embroideryOpacity(), kept);
    }
    advisor->setReduceTo(3);
    advisor->applyReduceDensity(nullptr); // no document, no level: nothing
}

TEST_F(SheetsTest, TheDensityAdvisorReducesTheChosenClassesAndShowsTheResult)
{
    auto doc = Open(DenseSpot());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Density Advisor…"));
    auto sheet = Sheet(doc);
    auto advisor = std::dynamic_pointer_cast<DensityAdvisor>(doc->sheetController());
    ASSERT_TRUE(sheet && advisor);
    // The 120 points of the spot share one cell, far above the 20 at which the highest class
    // begins.
    EXPECT_GE(advisor->maxDensity(), 21);
    EXPECT_GE(advisor->minDensity(), 1);
    EXPECT_LE(advisor->minDensity(), advisor->averageDensity());
    EXPECT_FALSE(advisor->densityImage().empty());
    auto view = advisor->view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->documentSizeChanges(), 1);
    const auto r = advisor->visibleRectangle();
    EXPECT_NEAR(view->DocumentSize().width, (r.right - r.left) * 1.1, 1e-6);
    // The map draws with the design over it and without.
    for (const float opacity : {0.0f, 1.0f}) {
        // Set by key, as the bound slider does, so that the change also reaches the view and has
        // it drawn again.
        advisor->SetValueForKey(Foundation::Value(double(opacity)), "embroideryOpacity");
        harness.RunUntilIdle();
        ASSERT_TRUE(harness.WriteSnapshotPng(*sheet, Temp("density.png")));
    }

    // Only the super-dense class, down to "dense"; the other classes are hidden.
    for (const char* key : {"light", "dense", "veryDense"})
        harness.Click(harness.ViewWithIdentifier(*sheet, key));
    // The class buttons start switched on, so one click each hides the three lower classes and
    // leaves only the super-dense one.
    harness.RunUntilIdle();
    EXPECT_FALSE(advisor->light());
    EXPECT_FALSE(advisor->classShown(1));
    EXPECT_TRUE(advisor->superDense());
    // Level 1 is the class "dense", which ends at 15 points a cell.
    advisor->SetValueForKey(Foundation::Value(int64_t(1)), "reduceTo");
    const auto before = AllStitches(Sub(doc));
    Press(*sheet, "reduceButton");
    EXPECT_EQ(UndoName(doc), "Reduce Density");
    EXPECT_TRUE(Sheet(doc)) << "the advisor stays to show the result";
    EXPECT_LT(Sub(doc).GetStitchCount(), before.size());
    // The 5 is leeway over the level's limit of 15; the sum of 20 still lies below the super-dense
    // class, which begins at 21.
    EXPECT_LE(advisor->maxDensity(), 15 + 5);
    // A reduction gives the advisor a new preview, and setting the document size again would
    // disturb the zoom and the place the user has scrolled to.
    EXPECT_EQ(view->documentSizeChanges(), 1) << "set from the first preview only";
    const auto reduced = AllStitches(Sub(doc));
    Press(*sheet, "okButton");
    EXPECT_FALSE(Sheet(doc));

    // The same reduction through the document's own call.
    doc->GetUndoManager()->Undo();
    harness.RunUntilIdle();
    ASSERT_TRUE(SamePoints(AllStitches(Sub(doc)), before));
    // The level comes first, then one flag for each class from light to super-dense, matching the
    // buttons set above. The comparison with the sheet's result is by the number of stitches left.
    doc->reduceDensityTo(1, false, false, false, true);
    EXPECT_EQ(AllStitches(Sub(doc)).size(), reduced.size());
}

// ---- the two previews' fast drawing against their plain forms

namespace {
// An L of stitches, 100 mm along and 60 mm up: a picture turned or mirrored shows.
std::shared_ptr<Qh4::IEmbSubDesign> LShape()
{
    // The long leg runs to x = 1000 in a band 30 units high, the short one stands at x 970 to 1000
    // and rises to y = 600. No mirroring or half turn maps the shape onto itself.
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(0x00C000, "Green"), {0, 0}, false, true);
    for (int i = 1; i <= 40; ++i)
        d->AddStitch(Qh4::CEmbStitch({25 * i, (i % 2) * 30}, Qh4::EmbStitchType::Stitch, false, true));
    for (int i = 1; i <= 24; ++i)
        d->AddStitch(Qh4::CEmbStitch({1000 - (i % 2) * 30, 25 * i}, Qh4::EmbStitchType::Stitch, false, true));
    d->MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        s.selected = false;
        return Qh4::MutateDidChange::Changed;
    });
    return d;
}

// The view drawn as its window draws it (its bounds onto its frame), as RGBA bytes.
std::vector<uint8_t> ViewPixels(AppKit::View& view)
{
    // The bitmap has one pixel for each unit of the frame. The view's local coordinates are taken
    // to its superview and then shifted by the frame's origin, so the frame's corner lands on the
    // bitmap's and scaling or flipping of the bounds is kept.
    const auto frame = view.Frame();
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(int32_t(frame.size.width), int32_t(frame.size.height), 8, 4, true, false,
                                                QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto ctx = QorPlatform::Graphics::GraphicsContext::WithBitmapImageRep(rep);
    QorPlatform::Graphics::AffineMatrix local;
    if (!ctx || !view.LocalToSuperview(local))
        return {};
    ctx->ConcatTransform(local.Then(QorPlatform::Graphics::AffineMatrix::Translation(-frame.origin.x, -frame.origin.y)));
    view.DrawRect(view.Bounds(), *ctx);
    // Pending drawing has to reach the bitmap before its bytes are read.
    ctx->Flush();
    const uint8_t* data = rep->BitmapData();
    std::vector<uint8_t> rgba;
    // Copied row by row because a bitmap row may be padded beyond four bytes a pixel; the result
    // is tightly packed, which Difference and the mirroring below count on.
    for (int32_t y = 0; y < rep->PixelsHigh(); ++y)
        rgba.insert(rgba.end(), data + size_t(y) * rep->BytesPerRow(), data + size_t(y) * rep->BytesPerRow() + size_t(rep->PixelsWide()) * 4);
    return rgba;
}

// The view drawn in its plain form, then in its fast one.
template <class V> std::pair<std::vector<uint8_t>, std::vector<uint8_t>> PlainAndFastPixels(V& view, void (V::*plain)(bool))
{
    (view.*plain)(true);
    auto drawnPlain = ViewPixels(view);
    (view.*plain)(false);
    // The first picture was taken before the switch, and the view is left in its fast form, so a
    // later ViewPixels call draws that one.
    return {std::move(drawnPlain), ViewPixels(view)};
}

// The mean difference of the colour channels, and the share of pixels that differ by
// more than a quarter of the range in any.
std::pair<double, double> Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Pictures of different size and empty ones, as ViewPixels gives on failure, count as wholly
    // different. Two failed drawings therefore cannot pass as equal.
    if (a.size() != b.size() || a.empty())
        return {255, 1};
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        // The fourth byte of each pixel, the alpha, is left out, so the sum is divided by three
        // channels a pixel.
        for (size_t k = 0; k < 3; ++k) {
            const int d = std::abs(int(a[i + k]) - int(b[i + k]));
            sum += d;
            worst = std::max(worst, d);
        }
        far += worst > 64;
    }
    return {sum / double(a.size() / 4 * 3), double(far) / double(a.size() / 4)};
}
} // namespace

TEST_F(SheetsTest, TheDensityMapsDesignPictureIsMadeOnceAndDrawsAsTheDesignRenderedDirectly)
{
    auto doc = Open(LShape());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Density Advisor…"));
    auto advisor = std::dynamic_pointer_cast<DensityAdvisor>(doc->sheetController());
    ASSERT_TRUE(advisor && advisor->view());
    auto view = advisor->view();
    for (const float opacity : {0.5f, 1.0f}) {
        SCOPED_TRACE(opacity);
        advisor->setEmbroideryOpacity(opacity);
        // The plain form renders the design into the view directly, the fast one composites a
        // picture made beforehand; small differences come from resampling, hence limits and not
        // equality.
        const auto [direct, picture] = PlainAndFastPixels(*view, &DensityAdvisorView::setDrawsDesignDirectly);
        const auto [mean, far] = Difference(direct, picture);
        EXPECT_LT(mean, 0.8);
        EXPECT_LT(far, 0.001);
        // Mirrored, the picture would be far off.
        auto flipped = picture;
        // Exchanges row y with the row equally far from the bottom. The mirrored picture must
        // differ clearly from the direct one, which shows that the limits above are tight enough
        // to notice a picture drawn upside down.
        const size_t row = size_t(view->Frame().size.width) * 4, rows = flipped.size() / row;
        for (size_t y = 0; y < rows / 2; ++y)
            std::swap_ranges(flipped.begin() + y * row, flipped.begin() + (y + 1) * row, flipped.end() - (y + 1) * row);
        const auto [flippedMean, flippedFar] = Difference(direct, flipped);
        EXPECT_GT(flippedMean, 4 * mean);
        EXPECT_GT(flippedFar, 0.005);
        EXPECT_EQ(ViewPixels(*view), picture) << "a redraw composites the same pixels";
    }
    EXPECT_EQ(view->picturesMade(), 1) << "one picture for both opacities";
    // Two opacities give two resamplings, although the view was drawn in its fast form twice for
    // each of them.
    EXPECT_EQ(view->screenPicture().Resamplings(), 2u) << "once an opacity, not a redraw";
    // A new preview (as after a reduction) makes it anew.
    advisor->setPreviewDesign(*doc->designList().ActiveEntry()->zudizoRuzodeDesign);
    // Setting a preview drops the picture at once, and the next drawing makes the new one; until
    // then there is none to show.
    EXPECT_FALSE(view->image());
    ViewPixels(*view);
    EXPECT_EQ(view->picturesMade(), 2);
    Press(*Sheet(doc), "cancelButton");
}

TEST_F(SheetsTest, TheMorphingPreviewAtTheScreensResolutionLooksAsAtTheDesignsOwn)
{
    // Never finer than the design drawing's own, which the screen's replaces when coarser.
    const CommonTypes::RectI large{-1000, -750, 1000, 750}, small{-50, -50, 50, 50};
    const float own = EmbroideryDrawing::RealisticScale(small);
    ASSERT_GT(own, 4.0f);
    // The scale is the larger stretch of the two axes whatever its sign: 0.25 and -0.5 give 0.5,
    // and a rotation does not change the 3 of the fourth case. It is capped at the design's own
    // scale, 1.0 for the large bounds, so 2 gives 1.0. Zero, NaN and infinity give no usable scale
    // and fall back to the design's own.
    const struct {
        QorPlatform::Graphics::AffineMatrix toDevice;
        CommonTypes::RectI bounds;
        float scale;
    } cases[] = {{QorPlatform::Graphics::AffineMatrix::Scaling(0.25, -0.25), large, 0.25f},
                 {QorPlatform::Graphics::AffineMatrix::Scaling(2, -2), large, 1.0f},
                 {QorPlatform::Graphics::AffineMatrix::Scaling(0.25, -0.5), small, 0.5f},
                 {QorPlatform::Graphics::AffineMatrix::Rotation(0.5).Then(QorPlatform::Graphics::AffineMatrix::Scaling(3, 3)), small, 3.0f},
                 {QorPlatform::Graphics::AffineMatrix::Scaling(100, 100), small, own},
                 {QorPlatform::Graphics::AffineMatrix::Scaling(0, 0), small, own},
                 {QorPlatform::Graphics::AffineMatrix::Scaling(1, std::nan("")), small, own},
                 {QorPlatform::Graphics::AffineMatrix::Scaling(std::numeric_limits<double>::infinity(), 1), small, own}};
    // The difference of the pointers is the index of the case, printed when one fails.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GlobalMorphingView::RealisticPreviewScale(c.toDevice, c.bounds), c.scale) << &c - cases;

    auto doc = Open(LShape());
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Global Morphing…"));
    auto sheet = doc->globalMorphingWC();
    ASSERT_TRUE(sheet && sheet->morphingView());
    sheet->SetValueForKey(Foundation::Value(int64_t(5)), "morphingType");
    sheet->SetValueForKey(Foundation::Value(int64_t(40)), "twirl");
    sheet->parameterDidChange(nullptr);
    auto view = sheet->morphingView();
    // At a zoom of 1 or more the two forms could render at the same scale, and the comparison
    // would show nothing.
    ASSERT_LT(view->CurrentZoom(), 1.0f) << "a coarser screen than the design drawing";
    const auto [designs, screen] = PlainAndFastPixels(*view, &GlobalMorphingView::setDrawsAtDesignResolution);
    const auto [mean, far] = Difference(designs, screen);
    // The limits are wider than for the density map, since here the design is rendered at two
    // resolutions and not merely resampled.
    EXPECT_LT(mean, 2.0);
    EXPECT_LT(far, 0.01);
    Press(*Sheet(doc), "cancelButton");
}

TEST_F(SheetsTest, ThePreviewsStandNoVisibleStitchesOneStitchAMillionAndATinyTexture)
{
    Launch({});
    // The remainders spread the points over x -1000 to 999 and y -750 to 749, an area of 200 by
    // 150 mm. The pattern repeats after 6000 stitches, so a million of them hit each point more
    // than 160 times.
    const auto design = [](int stitches, bool visible) {
        auto d = std::make_unique<Qh4::CEmbSubDesign>();
        d->AddColourStitch(Services::Testing::Thread(0x00C000, "Green"), {0, 0}, false, true);
        for (int i = 1; i <= stitches; ++i)
            d->AddStitch(Qh4::CEmbStitch({(i * 37) % 2000 - 1000, (i * 53) % 1500 - 750}, Qh4::EmbStitchType::Stitch, false, true));
        auto z = std::make_shared<StitchEditing::CZudizoRuzodeDesign>(std::move(d));
        if (!visible)
            z->colourVisibility.assign(z->colourVisibility.size(), false);
        return z;
    };
    // The density measure of a million stitches (the map is drawn for the smaller ones).
    {
        auto advisor = Foundation::Make<DensityAdvisor>();
        // No window is made for this advisor, so the statistics and the cells are measured without
        // a view.
        advisor->setPreviewDesign(*design(1000000, true));
        EXPECT_GE(advisor->minDensity(), 1);
        EXPECT_GE(advisor->maxDensity(), advisor->averageDensity());
        EXPECT_GT(advisor->densityImage().size(), 1000u);
        EXPECT_LE(advisor->densityImage().size(), 200u * 150u) << "1 mm cells over 200 x 150 mm";
    }
    // A texture of a single pixel is the smallest the preview can be given to fill its background
    // with.
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(1, 1, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto tiny = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{1, 1});
    tiny->AddRepresentation(rep);
    const struct {
        const char* name;
        int stitches;
        bool visible;
    } cases[] = {{"none visible", 50, false}, {"one stitch", 1, true}, {"no stitch", 0, true}, {"many", 20000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = design(c.stitches, c.visible);
        auto advisor = Foundation::Make<DensityAdvisor>();
        // Asking for the window creates the view that ViewPixels draws further down.
        ASSERT_TRUE(advisor->GetWindow());
        advisor->setEmbroideryOpacity(0.5f);
        advisor->setPreviewDesign(*shown);
        EXPECT_FALSE(ViewPixels(*advisor->view()).empty());
        if (!c.visible || c.stitches == 0) {
            EXPECT_TRUE(advisor->densityImage().empty());
        }
        // No OK or Cancel ends these sheets, so the bindings, which keep the controller alive,
        // have to be undone by hand. The same holds for the morphing sheet below.
        advisor->unbinder()->UnbindAll();

        auto morphing = Foundation::Make<GlobalMorphing>();
        morphing->setTextureImage(tiny);
        ASSERT_TRUE(morphing->GetWindow());
        morphing->SetValueForKey(Foundation::Value(int64_t(5)), "morphingType");
        morphing->SetValueForKey(Foundation::Value(int64_t(100)), "twirl");
        morphing->setPreviewDesign(shown);
        EXPECT_FALSE(ViewPixels(*morphing->morphingView()).empty());
        morphing->unbinder()->UnbindAll();
    }
}

// ---- the control panel's Modify page

TEST_F(SheetsTest, TheModifyPagesSheetButtonsAreEnabledByTheirValidationAndOpenTheirSheets)
{
    auto doc = Open(SatinColumn());
    auto panel = doc->controlPanel();
    ASSERT_TRUE(panel && panel->ctrlButtons());
    // Segment 1 is the Modify page, and its panel has the same index in the list read below.
    panel->ctrlButtons()->PerformClickOnSegment(1);
    harness.RunUntilIdle();
    auto page = panel->availablePanels().at(1)->GetView();
    ASSERT_TRUE(page);
    // Pairs the tag of a button with a check that the sheet now open is the one it stands for, as
    // any other sheet would satisfy a mere test for an attached one.
    const struct {
        int64_t tag;
        std::function<bool()> opened;
    } buttons[] = {
        {10007, [&] { return bool(std::dynamic_pointer_cast<ModifyBlock>(doc->sheetController())); }},
        {10009, [&] { return bool(std::dynamic_pointer_cast<CompensateStitchesWC>(doc->sheetController())); }},
        {10010, [&] { return bool(std::dynamic_pointer_cast<BreakUpStitchesWC>(doc->sheetController())); }},
        {10011, [&] { return bool(std::dynamic_pointer_cast<DensityAdvisor>(doc->sheetController())); }},
        {10020, [&] { return bool(doc->globalMorphingWC()); }},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tag);
        auto button = std::dynamic_pointer_cast<AppKit::Button>(page->ViewWithTag(b.tag));
        ASSERT_TRUE(button);
        // The buttons' enabled state is worked out by validation, which has to run again after the
        // sheet of the round before has closed.
        harness.RunUntilIdle();
        EXPECT_TRUE(button->IsEnabled());
        harness.Click(button);
        harness.RunUntilIdle();
        ASSERT_TRUE(Sheet(doc));
        EXPECT_TRUE(b.opened());
        Press(*Sheet(doc), "cancelButton");
        // A sheet left open would stand in the way of the next button, so the loop ends here if
        // one remains.
        ASSERT_FALSE(Sheet(doc));
    }
    EXPECT_EQ(UndoName(doc), "");
}

// ---- what each sheet shows

TEST_F(SheetsTest, EachSheetsSnapshotShowsItsControlsAndItsPreviewTheDesign)
{
    // Red is tested against fixed limits because the map paints its cells in flat colours. Green
    // is tested against the other two channels, since the thread is shaded and laid over fabric
    // and its brightness varies.
    const auto red = [](int r, int g, int b) { return r > 200 && g < 90 && b < 90; };
    const auto green = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
    const struct {
        const char* item;
        const char* preview;
        std::function<bool(int, int, int)> shows; // what the preview must hold
    } sheets[] = {
        {"Design/Break Up Stitches…", nullptr, nullptr},
        {"Design/Compensate Stitches…", nullptr, nullptr},
        {"Design/Modify Block…", nullptr, nullptr},
        {"Design/Density Advisor…", "densityView", red},     // the super-dense cell
        {"Design/Global Morphing…", "morphingView", green}, // the green thread over the fabric
    };
    // This design serves both previews: its spot gives the density map a super-dense cell, and its
    // green thread stands out in the morphing preview.
    auto doc = Open(DenseSpot());
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.item);
        ASSERT_TRUE(harness.ChooseMenuItem(s.item));
        harness.RunUntilIdle();
        auto sheet = Sheet(doc);
        ASSERT_TRUE(sheet);
        const auto shot = Modify::Testing::TakeSnapshot(harness, *sheet, Temp("sheet.png"));
        ASSERT_TRUE(shot);
        // The snapshot is measured in device pixels, so it is compared with the backing width and
        // not with the window's size in points.
        EXPECT_EQ(shot->image.width, sheet->BackingWidth());
        EXPECT_GT(shot->Colours(nullptr).size(), 8u) << "not one flat colour";
        for (const char* button : {"okButton", "cancelButton"}) {
            auto view = harness.ViewWithIdentifier(*sheet, button);
            ASSERT_TRUE(view) << button;
            // More than two colours means more than a plain face with its border.
            EXPECT_GT(shot->Colours(view.get()).size(), 2u) << button << " with its title";
        }
        if (s.preview) {
            auto view = harness.ViewWithIdentifier(*sheet, s.preview);
            ASSERT_TRUE(view);
            EXPECT_GT(shot->Count(view.get(), s.shows), 8u) << s.preview;
        }
        Press(*sheet, "cancelButton");
        ASSERT_FALSE(Sheet(doc));
    }
    // The design laid over the density map at full opacity.
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Density Advisor…"));
    auto sheet = Sheet(doc);
    auto advisor = std::dynamic_pointer_cast<DensityAdvisor>(doc->sheetController());
    ASSERT_TRUE(sheet && advisor);
    // The map itself has no green cells, so the green counted below must come from the design
    // drawn over it.
    advisor->SetValueForKey(Foundation::Value(1.0), "embroideryOpacity");
    harness.RunUntilIdle();
    const auto shot = Modify::Testing::TakeSnapshot(harness, *sheet, Temp("density.png"));
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->Count(advisor->view().get(), green), 8u);
    Press(*sheet, "cancelButton");
}
