// The spirograph's parameter controls: the petal slider's table positions, typed values
// checked by the slider's range, the petal-type limit following the petal count, one
// delayed preview for moves within half a second, and the polled maximum size.
#include "SkeinhubUI1/DesignAssistants/tests/SpiroFixture.h"

#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroTexts.h"

namespace {

using namespace SpiroTest;
using QorPlatform::Foundation::Value;

using SpiroControls = SpiroSheet;

// The slider and stepper of the petal count hold a table index, while the text box and the
// parameters hold the count itself. The other controls checked here show their value directly.
TEST_F(SpiroControls, SetUpShowsTheFirstColoursValuesAndTheStoredSize)
{
    auto wc = Open();
    EXPECT_EQ(Shown(wc->m_percentDiameterTextBox.lock()), "100");
    EXPECT_EQ(Shown(wc->m_numPetalsTextBox.lock()), "12");
    EXPECT_EQ(wc->m_numPetalsSlider.lock()->IntegerValue(), 10); // 12 petals is index 10
    EXPECT_EQ(wc->m_numPetalsSlider.lock()->MaxValue(), 36);
    EXPECT_EQ(Shown(wc->m_curvatureSpacingTextBox.lock()), "-8");
    EXPECT_EQ(wc->m_curvatureSpacingClicker.lock()->IntegerValue(), -8);
    EXPECT_EQ(Shown(wc->m_petalTypeTextBox.lock()), "2");
    EXPECT_EQ(Shown(wc->m_dimensionTextBox.lock()), "100 mm");
    EXPECT_EQ(wc->dimension(), 100.0f);
    EXPECT_EQ(Shown(wc->m_numColoursTextBox.lock()), "1");
    EXPECT_FALSE(wc->changesMade());
}

TEST_F(SpiroControls, PetalSliderPositionsShowTableCounts)
{
    auto wc = Open();
    // The table rises by one up to 26 petals at index 24 and by two from there, so index 31 is 28
    // + 6 * 2 = 40 and the last, 36, is 28 + 11 * 2 = 50. The cases take both ends and both sides
    // of the point where the step changes.
    const struct {
        int position, count;
    } cases[] = {{0, 2}, {24, 26}, {25, 28}, {31, 40}, {36, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        wc->m_numPetalsSlider.lock()->SetObjectValueFromUser(Value(c.position));
        EXPECT_EQ(Shown(wc->m_numPetalsTextBox.lock()), std::to_string(c.count));
        EXPECT_EQ(wc->m_numPetalsClicker.lock()->IntegerValue(), c.position);
        EXPECT_EQ(*wc->parameters()->GetNumberOfPetals(), c.count);
        // The limit is looked up by table index and not by petal count: 50 petals use entry 36.
        EXPECT_EQ(wc->m_petalTypeSlider.lock()->MaxValue(), wc->parameters()->GetPetalTypeCountTable()[c.position]);
    }
    // The stepper holds an index too; the slider follows it.
    wc->m_numPetalsClicker.lock()->Step(false);
    // One step down from index 36 gives 35, which is 48 petals, so a single click takes away two.
    EXPECT_EQ(wc->m_numPetalsSlider.lock()->IntegerValue(), 35);
    EXPECT_EQ(Shown(wc->m_numPetalsTextBox.lock()), "48");
}

TEST_F(SpiroControls, TypedValuesAreCheckedAgainstTheSliderRange)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    // Percent of diameter runs 10 to 100, curvature 0 to 100, number of lines 1 to 20.
    const struct {
        // Pointers to members let each row name the box and the slider it belongs to, so that one
        // loop serves three parameters.
        std::weak_ptr<TextField> QORSpiroAssistant::*box;
        std::weak_ptr<Slider> QORSpiroAssistant::*slider;
        const char* typed;
        // The shown text and the value used are separate expectations because they can differ. A
        // typed "1" stays in the box while the slider holds its minimum of 10, whereas "0" is
        // replaced by "10". For "35 mm" only the unit is removed, and the space before it remains.
        const char* shown;
        int used;
    } cases[] = {
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "0", "10", 10},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "1", "1", 10},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "-4", "10", 10},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "", "10", 10},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "abc", "10", 10},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "35 mm", "35 ", 35},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "60\"", "60", 60},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "1e9", "100", 100},
        {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider, "250", "100", 100},
        {&QORSpiroAssistant::m_curvatureTextBox, &QORSpiroAssistant::m_curvatureSlider, "abc", "abc", 0}, // 0 is in range
        {&QORSpiroAssistant::m_curvatureTextBox, &QORSpiroAssistant::m_curvatureSlider, "77", "77", 77},
        {&QORSpiroAssistant::m_numLinesTextBox, &QORSpiroAssistant::m_numLinesSlider, "0", "1", 1},
        {&QORSpiroAssistant::m_numLinesTextBox, &QORSpiroAssistant::m_numLinesSlider, "-3", "1", 1},
    };
    // All rows run on the same window, so each text replaces the result of the row before. The
    // checks after the loop therefore see the last row of each parameter: 250 limited to 100, then
    // 77, then -3 raised to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A shared_ptr has no operator for pointers to members, so the raw pointer is taken first.
        auto box = (wc.get()->*c.box).lock();
        Enter(window, box, c.typed);
        EXPECT_EQ(Shown(box), c.shown);
        EXPECT_EQ((wc.get()->*c.slider).lock()->IntegerValue(), c.used);
    }
    EXPECT_EQ(*wc->parameters()->GetPercentOfDiameter(), 100);
    EXPECT_EQ(*wc->parameters()->GetCurvature(), 77);
    EXPECT_EQ(*wc->parameters()->GetNumberOfLines(), 1);
    EXPECT_EQ(wc->m_numLinesClicker.lock()->IntegerValue(), 1);
    EXPECT_TRUE(wc->changesMade());
}

TEST_F(SpiroControls, TypedPetalCountsMapToTableIndexes)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    const auto& limits = wc->parameters()->GetPetalTypeCountTable();
    const struct {
        const char* typed;
        const char* shown;
        // Count and index are listed apart because a typed count need not be in the table. 27 is
        // kept as the count while the slider goes to the entry below it, 26 at index 24; 35
        // likewise goes to 34 at index 28.
        int count;
        int index;
    } cases[] = {
        {"40", "40", 40, 31}, {"2", "2", 2, 0},     {"0", "2", 2, 0},       {"abc", "2", 2, 0},
        {"99", "50", 50, 36}, {"27", "27", 27, 24}, {"35 mm", "35 ", 35, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto box = wc->m_numPetalsTextBox.lock();
        Enter(window, box, c.typed);
        EXPECT_EQ(Shown(box), c.shown);
        EXPECT_EQ(*wc->parameters()->GetNumberOfPetals(), c.count);
        EXPECT_EQ(wc->m_numPetalsSlider.lock()->IntegerValue(), c.index);
        EXPECT_EQ(wc->m_numPetalsClicker.lock()->IntegerValue(), c.index);
        // The petal-type limit follows the index even when the count lies between two entries, and
        // slider and stepper must share it, or one could reach a type the other refuses.
        EXPECT_EQ(wc->m_petalTypeSlider.lock()->MaxValue(), limits[size_t(c.index)]);
        EXPECT_EQ(wc->m_petalTypeClicker.lock()->MaxValue(), limits[size_t(c.index)]);
    }
}

TEST_F(SpiroControls, AFewerPetalsLimitLowersThePetalTypeEverywhere)
{
    auto wc = Open();
    wc->m_numPetalsSlider.lock()->SetObjectValueFromUser(Value(36)); // 50 petals
    const int limit50 = wc->parameters()->GetPetalTypeCountTable()[36];
    // The type is put at the highest value that 50 petals allow, so the drop to 3 petals has
    // something to lower.
    wc->m_petalTypeSlider.lock()->SetObjectValueFromUser(Value(limit50));
    ASSERT_EQ(*wc->parameters()->GetPetalType(), limit50);
    EXPECT_EQ(Shown(wc->m_petalTypeTextBox.lock()), std::to_string(limit50));

    wc->m_numPetalsSlider.lock()->SetObjectValueFromUser(Value(1)); // 3 petals: at most type 2
    // Lowering the limit has to change the stored type and not only the controls' ranges.
    // Parameters, slider, stepper and text are checked separately because each holds its own copy.
    EXPECT_EQ(*wc->parameters()->GetPetalType(), 2);
    EXPECT_EQ(wc->m_petalTypeSlider.lock()->IntegerValue(), 2);
    EXPECT_EQ(wc->m_petalTypeClicker.lock()->IntegerValue(), 2);
    EXPECT_EQ(Shown(wc->m_petalTypeTextBox.lock()), "2");
    // A typed type above the limit is corrected too.
    Enter(*wc->GetWindow(), wc->m_petalTypeTextBox.lock(), "9");
    EXPECT_EQ(Shown(wc->m_petalTypeTextBox.lock()), "2");
    EXPECT_EQ(*wc->parameters()->GetPetalType(), 2);
}

TEST_F(SpiroControls, SliderMovesWaitForTheLastOneAndStepperClicksDrawAtOnce)
{
    auto wc = Open();
    const uint64_t first = wc->redrawCount();
    auto slider = wc->m_curvatureSlider.lock();
    // The moves fall at 0, 0.2 and 0.4 seconds and the loop ends at 0.6. That is more than half a
    // second after the first move but only 0.2 after the last, so no redraw yet proves that each
    // move restarts the wait.
    for (int v : {60, 70, 80}) {
        slider->SetObjectValueFromUser(Value(v));
        harness.Advance(0.2);
    }
    EXPECT_EQ(wc->redrawCount(), first);
    EXPECT_TRUE(wc->redrawPending());
    // This brings the time since the last move to 0.55 seconds, and the three moves together cost
    // one redraw.
    harness.Advance(0.35); // half a second after the last move
    EXPECT_EQ(wc->redrawCount(), first + 1);
    EXPECT_FALSE(wc->redrawPending());
    EXPECT_EQ(Shown(wc->m_curvatureTextBox.lock()), "80");
    EXPECT_EQ(wc->m_curvatureClicker.lock()->IntegerValue(), 80);

    wc->m_curvatureClicker.lock()->Step(true);
    // The count rises without the clock being advanced, so a stepper click does not go through the
    // delay.
    EXPECT_EQ(wc->redrawCount(), first + 2);
    EXPECT_EQ(*wc->parameters()->GetCurvature(), 81);
    EXPECT_EQ(wc->m_curvatureSlider.lock()->IntegerValue(), 81);
    // A further second passes to show that the click left no delayed redraw behind that would draw
    // the same figure again.
    harness.Advance(1.0);
    EXPECT_EQ(wc->redrawCount(), first + 2);
}

TEST_F(SpiroControls, TheMaximumSizeIsPolledWithinTheStepperRange)
{
    auto wc = Open();
    auto box = wc->m_dimensionTextBox.lock();
    Enter(*wc->GetWindow(), box, "150");
    // The box is read by a repeating timer, so the new size counts only once the clock has moved
    // on.
    harness.Advance(0.6);
    EXPECT_EQ(wc->dimension(), 150.0f);
    EXPECT_EQ(wc->parameters()->GetMaximumDiameter(), 150);
    EXPECT_TRUE(wc->changesMade());
    // Unlike the other typed values, a size that is too small, too large or not a number is not
    // moved to the nearest limit: the last good size of 150 stays in use.
    for (const char* outside : {"5", "900", "abc"}) {
        SCOPED_TRACE(outside);
        Enter(*wc->GetWindow(), box, outside);
        harness.Advance(0.6);
        EXPECT_EQ(wc->dimension(), 150.0f);
        EXPECT_EQ(wc->parameters()->GetMaximumDiameter(), 150);
    }
}

TEST_F(SpiroControls, InInchesTheShownSizeIsNoChangeAndTypedInchesAreTaken)
{
    auto wc = Open(false);
    EXPECT_EQ(Shown(wc->m_dimensionTextBox.lock()), "3.94\"");
    // 100 mm is shown as 3.94 inches, and reading that back gives about 100.08 mm. The polls
    // during this time must not take the rounding for an edit, or the size would drift and the
    // window would ask before closing.
    harness.Advance(1.1);
    EXPECT_EQ(wc->dimension(), 100.0f);
    EXPECT_FALSE(wc->changesMade());
    Enter(*wc->GetWindow(), wc->m_dimensionTextBox.lock(), "5");
    harness.Advance(0.6);
    // A number without a unit is read in the window's own unit, so 5 means 5 * 25.4 = 127 mm.
    EXPECT_FLOAT_EQ(wc->dimension(), 127.0f);
    EXPECT_EQ(wc->parameters()->GetMaximumDiameter(), 127);
    EXPECT_TRUE(wc->changesMade());
}

TEST(SpiroTexts, LengthsInBothUnits)
{
    using namespace QorSoftware::Spiro;
    EXPECT_EQ(DisplayInt(100, true, true), "100 mm");
    EXPECT_EQ(DisplayInt(100, false, true), "100");
    // Whole millimetre sizes get two decimals in inches, while the DisplayValue lengths below get
    // three: 12 / 25.4 is 0.472.
    EXPECT_EQ(DisplayInt(127, true, false), "5.00\"");
    EXPECT_EQ(DisplayInt(127, false, false), "5.00");
    EXPECT_EQ(DisplayValue(2.04f, true, true), "2.0 mm");
    EXPECT_EQ(DisplayValue(12, true, false), "0.472\"");
    EXPECT_EQ(DisplayValue(20, false, false), "0.787");
    EXPECT_EQ(IntegerOfText("1e9"), 1000000000);
    // A number too large for an int stops at the largest int instead of overflowing in the
    // conversion.
    EXPECT_EQ(IntegerOfText("1e99"), INT_MAX);
    // Only the leading number is read and the rest of the text is ignored; text without a usable
    // number gives 0.
    EXPECT_EQ(IntegerOfText("-7 x"), -7);
    EXPECT_EQ(IntegerOfText("nan"), 0);
}

} // namespace
