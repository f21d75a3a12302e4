// The spirograph's stitch options sheet: setter limits, typed lengths in either unit with
// corrections shown in the sheet's own unit, the radio buttons, and the owner's storage
// of the confirmed options.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroStitchesOptions.h"

#include "SkeinhubUI1/DesignAssistants/tests/SpiroFixture.h"

#include <cmath>

namespace {

using namespace SpiroTest;
namespace SC = QorSoftware::StitchCreation;

TEST(SpiroStitchesOptions, SettersKeepTheirLimits)
{
    auto sheet = QorPlatform::Foundation::Make<QORSpiroStitchesOptions>();
    EXPECT_EQ(sheet->numStitches(), 1);
    EXPECT_EQ(sheet->stitchLength(), 20.0f);
    EXPECT_EQ(sheet->maxGapToTrim(), 2.0f);
    // Each row pairs a given value with the one kept. Stitches stay within 1 to 3, the length
    // within 1 to 12 mm and the gap within 0 to 20 mm, and the rows cover values outside, inside
    // and exactly on these limits. NaN goes to the lower limit, which needs care because every
    // ordering comparison with it is false and a simple clamp could let it through.
    const struct {
        int stitches, storedStitches;
        float length, storedLength, gap, storedGap;
    } cases[] = {
        {0, 1, 0.5f, 1, -1, 0},       {7, 3, 13, 12, 25, 20},     {2, 2, 2.5f, 2.5f, 7.5f, 7.5f},
        {-3, 1, NAN, 1, NAN, 0},      {3, 3, 12, 12, 20, 20},     {1, 1, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        sheet->setNumStitches(c.stitches);
        sheet->setStitchLength(c.length);
        sheet->setMaxGapToTrim(c.gap);
        EXPECT_EQ(sheet->numStitches(), c.storedStitches) << c.stitches;
        EXPECT_EQ(sheet->stitchLength(), c.storedLength) << c.length;
        EXPECT_EQ(sheet->maxGapToTrim(), c.storedGap) << c.gap;
    }
}

class SpiroOptionsSheet : public SpiroSheet {
protected:
    // The unit and the values are set before the window is asked for, so they are in place when
    // the boxes and radio buttons are first filled.
    std::shared_ptr<QORSpiroStitchesOptions> Begin(bool metric, int stitches = 1, float length = 2, float gap = 2)
    {
        auto sheet = QorPlatform::Foundation::Make<QORSpiroStitchesOptions>();
        sheet->setMetric(metric);
        sheet->setNumStitches(stitches);
        sheet->setStitchLength(length);
        sheet->setMaxGapToTrim(gap);
        parent->BeginSheet(sheet->GetWindow(), [this](long c) { code = c; });
        return sheet;
    }
};

TEST_F(SpiroOptionsSheet, TypedLengthsAreStoredInMillimetresAndCorrectedInTheSheetsUnit)
{
    // The stored value is in millimetres whatever the unit of the sheet. In an inch sheet "0.6" is
    // 15.24 mm, so it is limited to 12 and shown as 0.472. A typed unit overrides the sheet's:
    // "0.1" with an inch mark gives 2.54 mm even in a metric sheet, and the box then loses the
    // mark.
    const struct {
        bool metric;
        bool gap;
        const char* typed;
        float stored;
        const char* shown; // "" when the box keeps what was typed
    } cases[] = {
        {true, false, "0.5", 1.0f, "1.0"},
        {true, false, "3.5", 3.5f, ""},
        {true, false, "0.1\"", 2.54f, "0.1"},
        {false, false, "0.6", 12.0f, "0.472"},
        {false, false, "0.1", 2.54f, ""},
        {false, true, "25 mm", 20.0f, "0.787"},
        {false, true, "8 mm", 8.0f, "8 "},
        {true, true, "abc", 0.0f, ""},
        {true, true, "-4", 0.0f, "0.0"},
        {true, false, "", 1.0f, "1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto sheet = Begin(c.metric);
        auto box = (c.gap ? sheet->m_gapToTrimTextBox : sheet->m_stitchLengthTextBox).lock();
        Enter(*sheet->GetWindow(), box, c.typed);
        // Text without a number counts as 0. The gap allows 0, so "abc" stays in its box, but an
        // empty length falls below 1 mm and is replaced by "1.0".
        EXPECT_NEAR(c.gap ? sheet->maxGapToTrim() : sheet->stitchLength(), c.stored, 1e-4);
        EXPECT_EQ(Shown(box), *c.shown ? c.shown : c.typed);
        // Each case begins its own sheet on the same parent, so this one has to end before the
        // next starts.
        sheet->cancelAction(nullptr);
        EXPECT_EQ(code, 0);
    }
}

TEST_F(SpiroOptionsSheet, LoadingShowsTheValuesAndTheRadioOfTheStitchCount)
{
    // The values are 2 mm in every row and only the unit and the stitch count vary. In inches 2 /
    // 25.4 is shown as 0.079, and exactly one radio button is on for each count.
    const struct {
        bool metric;
        int stitches;
        const char* length;
        const char* gap;
        int running, twice, thrice;
    } cases[] = {
        {true, 1, "2.0 mm", "2.0 mm", 1, 0, 0},
        {true, 2, "2.0 mm", "2.0 mm", 0, 1, 0},
        {false, 3, "0.079\"", "0.079\"", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stitches);
        auto sheet = Begin(c.metric, c.stitches);
        EXPECT_EQ(Shown(sheet->m_stitchLengthTextBox.lock()), c.length);
        EXPECT_EQ(Shown(sheet->m_gapToTrimTextBox.lock()), c.gap);
        EXPECT_EQ(sheet->m_runningStitchRadio.lock()->State(), c.running);
        EXPECT_EQ(sheet->m_doubleStitchRadio.lock()->State(), c.twice);
        EXPECT_EQ(sheet->m_tripleStitchRadio.lock()->State(), c.thrice);
        sheet->dismissAction(nullptr);
        EXPECT_EQ(code, 0);
    }
}

TEST_F(SpiroOptionsSheet, TheTripleRadioSwitchesTheOthersOffAndOKEndsWithOne)
{
    // Starting with two stitches means that the double button is on, so the click has a button to
    // switch off.
    auto sheet = Begin(true, 2);
    harness.Click(sheet->m_tripleStitchRadio.lock());
    EXPECT_EQ(sheet->numStitches(), 3);
    EXPECT_EQ(sheet->m_runningStitchRadio.lock()->State(), 0);
    EXPECT_EQ(sheet->m_doubleStitchRadio.lock()->State(), 0);
    EXPECT_EQ(sheet->m_tripleStitchRadio.lock()->State(), 1);
    harness.Click(sheet->m_runningStitchRadio.lock());
    EXPECT_EQ(sheet->numStitches(), 1);
    // Going back from triple to running shows that the buttons exclude each other in both
    // directions.
    EXPECT_EQ(sheet->m_tripleStitchRadio.lock()->State(), 0);
    sheet->radioAction(nullptr); // not a button: nothing
    EXPECT_EQ(sheet->numStitches(), 1);
    sheet->helpAction(nullptr);
    EXPECT_EQ(sheet->m_helpButton.lock()->Identifier(), QORSpiroStitchesOptions::kHelpIdentifier);
    harness.Click(Button(*sheet->GetWindow(), "OK"));
    EXPECT_EQ(code, 1);
}

TEST_F(SpiroOptionsSheet, TheAssistantStoresTheConfirmedOptionsInTenths)
{
    auto wc = Open();
    // The count before the options are opened is kept to show later that confirming three changed
    // options costs a single redraw.
    const uint64_t before = wc->redrawCount();
    harness.Click(Button(*wc->GetWindow(), "Stitch Options"));
    auto sheet = wc->stitchOptions();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->numStitches(), 1);
    EXPECT_EQ(sheet->stitchLength(), 2.0f);
    harness.Click(sheet->m_tripleStitchRadio.lock());
    Enter(*sheet->GetWindow(), sheet->m_stitchLengthTextBox.lock(), "3.5");
    Enter(*sheet->GetWindow(), sheet->m_gapToTrimTextBox.lock(), "6");
    harness.Click(Button(*sheet->GetWindow(), "OK"));
    // The assistant lets go of its sheet once it has ended; the local pointer only keeps the
    // object alive for the test.
    EXPECT_FALSE(wc->stitchOptions());
    const auto options = wc->parameters()->GetStitchOptions();
    EXPECT_EQ(options.StitchType, SC::StitchTypes::Triple);
    // The sheet has one stitch length and the options have two limits, so 3.5 mm is stored as 35
    // tenths in both. The gap of 6 mm becomes 60 in the same way.
    EXPECT_EQ(options.MinimumStitchLength, 35u);
    EXPECT_EQ(options.MaximumStitchLength, 35u);
    EXPECT_EQ(options.MaximumGapToTrim, 60u);
    EXPECT_TRUE(wc->changesMade());
    EXPECT_EQ(wc->redrawCount(), before + 1);

    // Cancel changes nothing.
    harness.Click(Button(*wc->GetWindow(), "Stitch Options"));
    ASSERT_TRUE(wc->stitchOptions());
    // The new sheet is filled from the stored options, with the triple type turned back into a
    // count of 3.
    EXPECT_EQ(wc->stitchOptions()->numStitches(), 3);
    harness.Click(wc->stitchOptions()->m_runningStitchRadio.lock());
    harness.Click(Button(*wc->stitchOptions()->GetWindow(), "Cancel"));
    // The running stitch was chosen only in the sheet's own values. They reach the parameters
    // through OK alone, so the triple type remains after Cancel.
    EXPECT_EQ(wc->parameters()->GetStitchOptions().StitchType, SC::StitchTypes::Triple);
}

} // namespace
