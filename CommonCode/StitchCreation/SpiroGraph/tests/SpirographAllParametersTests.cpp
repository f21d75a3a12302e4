// The spirograph model: layers and threads, selection, random choice, the combined
// design and its preview picture, end to end through the renderer and a PNG decoder.
#include "StitchCreation/SpiroGraph/SpirographAllParameters.h"

#include "SpirographTestSupport.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Graphics/OSX/ImageIO.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchCreation/SpiroGraph/SpirographRandom.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::StitchCreation;
using Qh4::CEmbThread;
using Testing::DefaultLayerParam;
using Testing::SettingsText;
using Testing::Stitches;

namespace {

// In both threads one channel leads the other two by well over 60, which lets the PNG test at the
// end tell the layers apart by pixel colour.
const CEmbThread kGreen = Qh4::MakeEmbThread(20, 170, 40, 40, Qh4::MaterialType::Poly, "Test Poly", "G1", "Green");
const CEmbThread kBlue = Qh4::MakeEmbThread(30, 50, 210, 40, Qh4::MaterialType::Poly, "Test Poly", "B1", "Blue");

// Fixture for the model tests. A test that needs known random settings queues them with FixDraws;
// the others leave the source alone and draw from rand().
class Spirograph : public testing::Test {
protected:
    // The installed source captures this fixture while the slot is process-wide, so it has to be
    // emptied before the fixture is destroyed. The next test then starts with rand() again.
    void TearDown() override { SetSpirographRandomSource({}); }

    // Replays the draws; fails the test when more are asked for.
    void FixDraws(std::vector<int> values)
    {
        // Replaces whatever an earlier call left over, so a table-driven test can call this once
        // per case.
        draws.assign(values.begin(), values.end());
        SetSpirographRandomSource([this] {
            if (draws.empty()) {
                // ADD_FAILURE does not stop the test, so a value must still be returned; 0 lets
                // the caller finish, where front() on an empty deque would be undefined.
                ADD_FAILURE() << "more draws than expected";
                return 0;
            }
            const int v = draws.front();
            draws.pop_front();
            return v;
        });
    }

    Testing::InstalledRunningStitch running;
    // Draws still to be handed out, next one first. A test that finds it empty afterwards knows
    // that no fewer draws were made than it listed.
    std::deque<int> draws;
};

} // namespace

// Pins the defaults that the later tests take as their starting point, such as 12 petals, 100
// percent, one line and a spacing of -8.
TEST_F(Spirograph, DefaultModelHasOneCrimsonLayerWithDefaultSettings)
{
    SpirographAllParameters model;
    ASSERT_EQ(model.GetColourParameters().size(), 1u);
    EXPECT_EQ(model.GetSelectedColour(), optional<unsigned>(0u));
    EXPECT_EQ(model.GetMaximumDiameter(), 100);
    const SpriographStitchOptions o = model.GetStitchOptions();
    EXPECT_EQ(o.StitchType, StitchTypes::Running);
    EXPECT_EQ(o.MinimumStitchLength, 20u);
    EXPECT_EQ(o.MaximumStitchLength, 20u);
    EXPECT_EQ(o.MaximumGapToTrim, 20u);
    EXPECT_EQ(model.GetPercentOfDiameter(), optional<int>(100));
    EXPECT_EQ(model.GetNumberOfPetals(), optional<int>(12));
    EXPECT_EQ(model.GetPetalType(), optional<int>(2));
    EXPECT_EQ(model.GetCurvature(), optional<int>(50));
    EXPECT_EQ(model.GetRotation(), optional<int>(0));
    EXPECT_EQ(model.GetNumberOfLines(), optional<int>(1));
    EXPECT_EQ(model.GetCurvatureSpacing(), optional<int>(-8));
    EXPECT_EQ(model.GetRotationOffset(), optional<int>(0));
    const CEmbThread crimson = model.GetColours().at(0);
    EXPECT_EQ(crimson.nickName, "Crimson");
    EXPECT_EQ(crimson.serialNumber, "2416");
    EXPECT_EQ(crimson.manufacturerName, "Robison-Anton Rayon 40");
    EXPECT_EQ(crimson.colours.at(0).rgb, 0x007100C4u); // 0x00BBGGRR of 196, 0, 113
    EXPECT_EQ(crimson.materialType, Qh4::MaterialType::Rayon);
    EXPECT_EQ(crimson.threadWeight, 40);
    // The tables the assistant offers.
    EXPECT_EQ(model.GetPetalCountTable().front(), 2);
    // The first 25 entries run from 2 to 26, so the count there is the index plus 2. These two
    // checks pin the place where the table jumps from 26 to 28.
    EXPECT_EQ(model.GetPetalCountTable()[24], 26);
    EXPECT_EQ(model.GetPetalCountTable()[25], 28);
    EXPECT_EQ(model.GetPetalCountTable().back(), 50);
    // The table must agree with the number of variations found for the count. The last entry is
    // left out because it differs by one and has its own check below.
    for (size_t i = 0; i + 1 < SpirographAllParameters::kPetalCountEntries; ++i)
        EXPECT_EQ(size_t(model.GetPetalTypeCountTable()[i]),
                  FindSpriographVariationNumbers(model.GetPetalCountTable()[i]).size())
            << model.GetPetalCountTable()[i];
    EXPECT_EQ(model.GetPetalTypeCountTable().back(), 19); // 50 petals: 19 types offered, one short of the totient
}

TEST_F(Spirograph, LayersAreGeneratedFromTheirSettings)
{
    // A case changes the model through its setters and states by hand which fields of the layer's
    // generator parameters should differ from the defaults.
    struct Case {
        const char* what;
        std::function<void(SpirographAllParameters&)> change;
        std::function<void(SpriographParam&)> expected;
    };
    // Derived values are written out as numbers. Rotation 16 is 7.5 degrees, a quarter of the 30
    // degrees between 12 petals. 33 percent of 150 is 49.5 and is cut to 49, not rounded to 50.
    // Petal type 5 is more than 12 petals have variations for and falls back to type 0.
    const Case cases[] = {
        {"defaults", [](SpirographAllParameters&) {}, [](SpriographParam&) {}},
        {"rotation 16 of 12 petals", [](SpirographAllParameters& m) { m.SetRotation(16); },
         [](SpriographParam& p) { p.Rotation = 16, p.RotationDegrees = 7.5f; }},
        {"33 percent", [](SpirographAllParameters& m) { m.SetPercentOfDiameter(33); },
         [](SpriographParam& p) { p.PercentOfDiameter = 33, p.Diameter = 33; }},
        {"diameter 150 at 33 percent", [](SpirographAllParameters& m) { m.SetMaximumDiameter(150), m.SetPercentOfDiameter(33); },
         [](SpriographParam& p) { p.DesignDiameter = 150, p.PercentOfDiameter = 33, p.Diameter = 49; }},
        {"petal type 0", [](SpirographAllParameters& m) { m.SetPetalType(0); }, [](SpriographParam& p) { p.PetalType = 0; }},
        {"petal type past the variations", [](SpirographAllParameters& m) { m.SetPetalType(5); },
         [](SpriographParam& p) { p.PetalType = 0; }},
        {"curvature 130", [](SpirographAllParameters& m) { m.SetCurvature(130); },
         [](SpriographParam& p) { p.Curvature = 130, p.CurvatureFactor = 1.3f; }},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so that changes do not add up from one case to the next.
        SpirographAllParameters model;
        c.change(model);
        // This generates the layer's design, which GetDesign(false) hands out further down.
        const SpirographUIResult result = CreateSpirographUIResult(model, false, {});
        ASSERT_TRUE(result.design) << c.what;
        SpriographParam p = DefaultLayerParam();
        c.expected(p);
        // The values 1, -8 and 0 are the default number of lines, curvature spacing and rotation
        // offset, which no case changes.
        const auto expected = GenerateSpirographDesign(p, {1, -8, 0}, Qh4::MakeCrimson(), model.GetStitchOptions(), {});
        ASSERT_TRUE(expected) << c.what;
        const auto layer = model.GetDesign(false);
        ASSERT_TRUE(layer);
        EXPECT_EQ(Stitches(*layer), Stitches(*expected)) << c.what;
        EXPECT_EQ(SettingsText(*layer), SettingsText(*expected)) << c.what;
        // With a single layer the combined design must have the same stitches as that layer.
        EXPECT_EQ(Stitches(*result.design), Stitches(*expected)) << c.what;
    }
}

// Draws from the real rand(), so the checks cover what holds for any draw: one Crimson layer at
// 100 percent without rotation, and the comparison with the remembered choice.
TEST_F(Spirograph, RandomLeavesOneCrimsonLayerAndRemembersItsChoice)
{
    // The first layer gets a thread, percentage and rotation unlike those expected after Random(),
    // so the checks below cannot pass on values that were simply left in place.
    CSpirographProperties three(3);
    three.colours[1].SetThread(kGreen);
    three.colours[0].SetThread(kBlue);
    three.colours[0].SetPercentOfDiameter(40);
    three.colours[0].SetRotation(12);
    SpirographAllParameters model(three);
    model.SetSelectedColour(2);
    // Before the first Random() there is no remembered choice, and that counts as different.
    EXPECT_FALSE(model.ValuesSameAsLastRandom());

    model.Random();
    ASSERT_EQ(model.GetColourParameters().size(), 1u);
    EXPECT_EQ(model.GetSelectedColour(), optional<unsigned>(0u));
    EXPECT_EQ(model.GetColours().at(0).nickName, "Crimson");
    EXPECT_EQ(model.GetPercentOfDiameter(), optional<int>(100));
    EXPECT_EQ(model.GetRotation(), optional<int>(0));
    EXPECT_TRUE(model.ValuesSameAsLastRandom());

    // Going one up and back again must give true: the comparison is by value and does not record
    // that a setter was called, even though the setter drops the generated design.
    const int curvature = *model.GetCurvature();
    model.SetCurvature(curvature + 1);
    EXPECT_FALSE(model.ValuesSameAsLastRandom());
    model.SetCurvature(curvature);
    EXPECT_TRUE(model.ValuesSameAsLastRandom());

    // The same thread with a colour effect is another thread.
    CEmbThread foamy = Qh4::MakeCrimson();
    foamy.colourEffect = std::make_shared<Qh4::CE_PuffyFoam>();
    model.SetColours({foamy});
    EXPECT_FALSE(model.ValuesSameAsLastRandom());
    model.SetColours({Qh4::MakeCrimson()});
    EXPECT_TRUE(model.ValuesSameAsLastRandom());

    // The maximum diameter belongs to the model and not to a layer, yet it takes part in the
    // comparison, as does the number of layers below.
    model.SetMaximumDiameter(120);
    EXPECT_FALSE(model.ValuesSameAsLastRandom());
    model.SetMaximumDiameter(100);
    model.AddColour();
    EXPECT_FALSE(model.ValuesSameAsLastRandom());
    // Reset keeps the snapshot.
    model.Reset();
    EXPECT_FALSE(model.ValuesSameAsLastRandom());
}

// Replays listed draws and checks the settings they lead to. Inserting, dropping or swapping a
// draw in Random() shifts the meaning of those after it and breaks the table.
TEST_F(Spirograph, RandomDrawsInAFixedOrder)
{
    struct Case {
        const char* what;
        std::vector<int> draws;
        int petals, type, curvature, lines, spacing, offset;
    };
    // Before each draw the layer's spacing and offset are 33 and -5.
    const Case cases[] = {
        {"even 8..20, both steps", {0, 2, 3, 100, 4, 2, 0, 40}, 12, 4, 120, 5, -50, 8},
        {"2..26, curvature only", {1, 38, 7, 0, 3, 0, 81}, 15, 8, 20, 4, 50, 0},
        {"8 petals: 3..12 lines, turning only", {1, 6, 1, 5, 9, 1, 64}, 8, 2, 25, 12, 0, 32},
        {"21 petals: 1..3 lines", {1, 19, 0, 180, 5, 0, 41}, 21, 1, 200, 3, 10, 0},
        {"40 petals: one line, steps kept", {2, 6, 3, 0}, 40, 4, 20, 1, 33, -5},
        {"one line drawn: steps kept", {1, 10, 0, 10, 0}, 12, 1, 30, 1, 33, -5},
    };
    for (const Case& c : cases) {
        SpirographAllParameters model;
        // Recognisable values, so that a step left as it was (33 and -5) can be told from one set
        // to 0 because the other step was chosen.
        model.SetCurvatureSpacing(33);
        model.SetRotationOffset(-5);
        FixDraws(c.draws);
        model.Random();
        // Together with the failure in FixDraws for too many draws, this pins their exact number.
        // Forty petals, for example, take four: no draw is spent on lines or steps.
        EXPECT_TRUE(draws.empty()) << c.what << ": " << draws.size() << " draws left";
        EXPECT_EQ(model.GetNumberOfPetals(), optional<int>(c.petals)) << c.what;
        EXPECT_EQ(model.GetPetalType(), optional<int>(c.type)) << c.what;
        EXPECT_EQ(model.GetCurvature(), optional<int>(c.curvature)) << c.what;
        EXPECT_EQ(model.GetNumberOfLines(), optional<int>(c.lines)) << c.what;
        EXPECT_EQ(model.GetCurvatureSpacing(), optional<int>(c.spacing)) << c.what;
        EXPECT_EQ(model.GetRotationOffset(), optional<int>(c.offset)) << c.what;
        EXPECT_EQ(model.GetRotation(), optional<int>(0)) << c.what;
        EXPECT_TRUE(model.ValuesSameAsLastRandom()) << c.what;
    }
}

// Generated designs are kept per layer, and an emptied design marks a layer that has to be
// generated again. The test checks which layers a setter empties.
TEST_F(Spirograph, SettingAValueRegeneratesOnlyWhatItChanges)
{
    using Setter = void (SpirographAllParameters::*)(int);
    using Getter = optional<int> (SpirographAllParameters::*)() const;
    // Getter and setter are paired so that the loop can write back the value it has just read,
    // without knowing the range of the setting.
    const std::pair<Getter, Setter> settings[] = {
        {&SpirographAllParameters::GetPercentOfDiameter, &SpirographAllParameters::SetPercentOfDiameter},
        {&SpirographAllParameters::GetNumberOfPetals, &SpirographAllParameters::SetNumberOfPetals},
        {&SpirographAllParameters::GetPetalType, &SpirographAllParameters::SetPetalType},
        {&SpirographAllParameters::GetCurvature, &SpirographAllParameters::SetCurvature},
        {&SpirographAllParameters::GetRotation, &SpirographAllParameters::SetRotation},
        {&SpirographAllParameters::GetNumberOfLines, &SpirographAllParameters::SetNumberOfLines},
        {&SpirographAllParameters::GetCurvatureSpacing, &SpirographAllParameters::SetCurvatureSpacing},
        {&SpirographAllParameters::GetRotationOffset, &SpirographAllParameters::SetRotationOffset},
    };
    SpirographAllParameters model;
    // The added layer becomes the selected one, so in the loop index 1 is the layer that must lose
    // its design and index 0 the one that must keep it.
    model.AddColour();
    for (const auto& [get, set] : settings) {
        // Fills both layers again, since the setter of the previous round has emptied one of them.
        CreateSpirographUIResult(model, false, {});
        ASSERT_TRUE(model.GetColourParameters()[0].design);
        ASSERT_TRUE(model.GetColourParameters()[1].design);
        // The same value still empties the selected layer's design, and only that one.
        (model.*set)(*(model.*get)());
        EXPECT_TRUE(model.GetColourParameters()[0].design);
        EXPECT_FALSE(model.GetColourParameters()[1].design);
    }
    CreateSpirographUIResult(model, false, {});
    // Stitch options and maximum diameter apply to the whole model, so setting them empties both
    // layers, again even when the value stays the same.
    model.SetStitchOptions(model.GetStitchOptions());
    EXPECT_FALSE(model.GetColourParameters()[0].design || model.GetColourParameters()[1].design);
    CreateSpirographUIResult(model, false, {});
    model.SetMaximumDiameter(100);
    EXPECT_FALSE(model.GetColourParameters()[0].design || model.GetColourParameters()[1].design);

    // Threads go to the layers both lists have; only the selected layer regenerates.
    model.AddColour();
    CreateSpirographUIResult(model, false, {});
    model.SetSelectedColour(1);
    // Four threads for three layers: the fourth is dropped and no layer is added.
    model.SetColours({kGreen, kBlue, kGreen, kBlue});
    auto threads = model.GetColours();
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_EQ(threads[0].nickName, "Green");
    EXPECT_EQ(threads[1].nickName, "Blue");
    EXPECT_EQ(threads[2].nickName, "Green");
    EXPECT_TRUE(model.GetColourParameters()[0].design);
    EXPECT_FALSE(model.GetColourParameters()[1].design);
    EXPECT_TRUE(model.GetColourParameters()[2].design);
    // One thread for three layers: the layers past the end of the list keep the threads they had.
    model.SetColours({Qh4::MakeCrimson()});
    threads = model.GetColours();
    EXPECT_EQ(threads[0].nickName, "Crimson");
    EXPECT_EQ(threads[1].nickName, "Blue");
}

// Runs the operations on the layer list from one table, then looks at the edge cases of selection
// and at what a moved layer carries with it.
TEST_F(Spirograph, LayerListOperationsKeepTheSelectionValid)
{
    struct Case {
        const char* what;
        size_t layers;
        unsigned selected;
        void (SpirographAllParameters::*op)();
        size_t layersAfter;
        unsigned selectedAfter;
        std::vector<int> percentsAfter; // each layer is numbered by its percent
    };
    using M = SpirographAllParameters;
    // After a move the selection stays with the moved layer: the third of three moved up gives 1,
    // 3, 2 with index 1 selected. After a removal the index stays and now means the following
    // layer, unless the last one went, when it steps back from 2 to 1. The only layer cannot be
    // removed.
    const Case cases[] = {
        {"remove the only layer", 1, 0, &M::RemoveColour, 1, 0, {1}},
        {"remove the last of three", 3, 2, &M::RemoveColour, 2, 1, {1, 2}},
        {"remove the first of three", 3, 0, &M::RemoveColour, 2, 0, {2, 3}},
        {"up from the top", 3, 0, &M::MoveColourUp, 3, 0, {1, 2, 3}},
        {"up", 3, 2, &M::MoveColourUp, 3, 1, {1, 3, 2}},
        {"down from the bottom", 3, 2, &M::MoveColourDown, 3, 2, {1, 2, 3}},
        {"down", 3, 0, &M::MoveColourDown, 3, 1, {2, 1, 3}},
        {"down with one layer", 1, 0, &M::MoveColourDown, 1, 0, {1}},
        {"add copies the selected layer", 3, 1, &M::AddColour, 4, 3, {1, 2, 3, 2}},
        {"first only", 3, 2, &M::ResetToFirstColour, 1, 0, {1}},
    };
    for (const Case& c : cases) {
        CSpirographProperties props(c.layers);
        // Numbering starts at 1, so the order after an operation can be read from the percentages:
        // 2, 1, 3 means that the first two changed places.
        for (size_t i = 0; i < c.layers; ++i)
            props.colours[i].SetPercentOfDiameter(int(i) + 1);
        SpirographAllParameters model(props);
        model.SetSelectedColour(c.selected);
        (model.*c.op)();
        ASSERT_EQ(model.GetColourParameters().size(), c.layersAfter) << c.what;
        EXPECT_EQ(model.GetSelectedColour(), optional<unsigned>(c.selectedAfter)) << c.what;
        std::vector<int> percents;
        for (const auto& layer : model.GetColourParameters())
            percents.push_back(layer.parameters.GetPercentOfDiameter());
        EXPECT_EQ(percents, c.percentsAfter) << c.what;
    }

    // Selection is clamped; without layers there is none and nothing happens.
    SpirographAllParameters model(CSpirographProperties(2));
    model.SetSelectedColour(9);
    EXPECT_EQ(model.GetSelectedColour(), optional<unsigned>(1u));
    SpirographAllParameters empty(CSpirographProperties(0));
    // With no layer selected the getters return an empty optional, so callers must test it before
    // they dereference it.
    EXPECT_FALSE(empty.GetSelectedColour());
    EXPECT_FALSE(empty.GetCurvature());
    empty.SetCurvature(3);
    empty.RemoveColour();
    empty.MoveColourUp();
    EXPECT_TRUE(empty.GetColourParameters().empty());
    // There is no selected layer to copy here, so the new one starts with the default thread.
    empty.AddColour();
    EXPECT_EQ(empty.GetSelectedColour(), optional<unsigned>(0u));
    EXPECT_EQ(empty.GetColours().at(0).nickName, "Crimson");

    // A moved layer takes its generated design along.
    SpirographAllParameters moving(CSpirographProperties(2));
    moving.SetSelectedColour(1);
    moving.SetPercentOfDiameter(50);
    // Generate before moving; otherwise there would be no design to follow from index 1 to index
    // 0.
    CreateSpirographUIResult(moving, false, {});
    const auto second = moving.GetColourParameters()[1].design;
    moving.MoveColourUp();
    EXPECT_EQ(moving.GetColourParameters()[0].design, second);
    // The selection moved along too, so the selected layer's design is still the same one.
    EXPECT_EQ(moving.GetDesign(false), second);
}

// Takes a model to a properties record and back. The diameter, the stitch options, the second
// layer's curvature and both threads are changed first, so a field lost on the way would not be
// hidden by its default.
TEST_F(Spirograph, PropertiesRecordRoundTripsTheModel)
{
    SpirographAllParameters model;
    model.SetMaximumDiameter(140);
    model.SetStitchOptions({StitchTypes::Triple, 12, 30, 50});
    model.AddColour();
    // Goes to the added layer, which is the selected one; the first keeps 50. Reading 77 back from
    // index 1 therefore also checks the order of the layers.
    model.SetCurvature(77);
    model.SetColours({kGreen, kBlue});
    const CSpirographProperties props = CSpirographProperties::GetCSpirographProperties(model);
    EXPECT_TRUE(props == model);
    SpirographAllParameters copy(props);
    EXPECT_TRUE(props == copy);
    EXPECT_EQ(copy.GetColours().at(1).nickName, "Blue");
    copy.SetSelectedColour(1);
    EXPECT_EQ(copy.GetCurvature(), optional<int>(77));
    // Differs from the record in the last option alone, 51 instead of 50, which must be enough to
    // make them unequal.
    copy.SetStitchOptions({StitchTypes::Triple, 12, 30, 51});
    EXPECT_FALSE(props == copy);

    // Initialise keeps the combined design.
    CreateSpirographUIResult(model, false, {});
    const auto combined = model.GetDesign(true);
    ASSERT_TRUE(combined);
    // The layers and the diameter are replaced at once, from two layers to one and from 140 to
    // 100, while GetDesign(true) still returns the design made from the former layers.
    model.Initialise(CSpirographProperties(1));
    EXPECT_EQ(model.GetDesign(true), combined);
    EXPECT_EQ(model.GetColourParameters().size(), 1u);
    EXPECT_EQ(model.GetMaximumDiameter(), 100);
}

TEST_F(Spirograph, SelectedLayerWithoutDesignGivesAnEmptyResult)
{
    SpirographAllParameters model;
    model.AddColour();
    model.SetNumberOfLines(0); // the new, selected layer has nothing to stitch
    // Passing true asks for the selected layer alone. It has no stitches, so the result is empty,
    // but the combined design is still made from the first layer.
    const SpirographUIResult selected = CreateSpirographUIResult(model, true, {});
    EXPECT_FALSE(selected.design);
    EXPECT_FALSE(selected.bitmap);
    EXPECT_EQ(selected.bounds, CommonTypes::RectI{});
    ASSERT_TRUE(model.GetDesign(true));
    EXPECT_GT(model.GetDesign(true)->GetStitchCount(), 0u);

    const SpirographUIResult whole = CreateSpirographUIResult(model, false, {});
    ASSERT_TRUE(whole.design);
    EXPECT_TRUE(whole.bitmap);
    // A layer without stitches adds no colour block, so two layers give one colour.
    EXPECT_EQ(whole.design->GetColourCount(), 1u);

    // With the first layer selected: its design alone, with the combined picture and bounds.
    model.SetSelectedColour(0);
    // The setters act on the selected layer, hence the switching: the first layer shrinks to half
    // size, the second gets its line back at full size, and then the first is selected again.
    model.SetPercentOfDiameter(50);
    model.SetSelectedColour(1);
    model.SetNumberOfLines(1);
    model.SetPercentOfDiameter(100);
    model.SetSelectedColour(0);
    const SpirographUIResult first = CreateSpirographUIResult(model, true, {});
    ASSERT_TRUE(first.design);
    EXPECT_EQ(Stitches(*first.design), Stitches(*model.GetDesign(false)));
    EXPECT_EQ(first.bounds, Qh4::GetBounds(*model.GetDesign(true), Qh4::EGetBounds::Stitches));
    const CommonTypes::RectI own = Qh4::GetBounds(*first.design, Qh4::EGetBounds::Stitches);
    // The half-size layer is narrower than the combined design, which shows that the bounds in the
    // result are not those of the design it carries.
    EXPECT_LT(own.right - own.left, first.bounds.right - first.bounds.left);
}

// Renders the combined design once more with a scale worked out here and compares the result pixel
// by pixel with the model's preview.
TEST_F(Spirograph, PreviewIsTheRenderingScaledToAboutFourMegapixelsWithAQuarterAlpha)
{
    EXPECT_FALSE(SpirographAllParameters().GetBitmap());
    // One size on either side of the limit. At about 10 units per millimetre, 30 spans some 300
    // units and stays at scale 1; 600 spans some 6000, an area near 36 million, and comes down to
    // a scale of about 0.34.
    for (const int diameter : {30, 600}) {
        SpirographAllParameters model;
        model.SetMaximumDiameter(diameter);
        CreateSpirographUIResult(model, false, {});
        const auto combined = model.GetDesign(true);
        ASSERT_TRUE(combined);
        const auto b = Qh4::GetBounds(*combined, Qh4::EGetBounds::Stitches);
        const double area = double(b.right - b.left) * double(b.bottom - b.top);
        const float scale = diameter == 30 ? 1.0f : float(std::sqrt(4194304.0f / float(area)));
        // Makes sure that the large case really is scaled down; if it were not, both sizes would
        // test the same path.
        if (diameter == 600) {
            ASSERT_LT(scale, 0.5f);
        }
        const auto params =
            Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1, Qh4::Drawing::NoFlags, {});
        std::vector<uint32_t> rendered;
        CommonTypes::SizeI size;
        Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(*combined), params, scale, rendered, size, 0, nullptr);

        const auto picture = model.GetBitmap();
        ASSERT_TRUE(picture);
        // This has to hold before the loop below, which indexes the preview's pixels by the length
        // of the rendered buffer.
        ASSERT_EQ(picture->GetSize(), size) << diameter;
        // The 2 percent leave room for sides that are rounded to whole pixels.
        EXPECT_LE(double(size.width) * size.height, 4194304.0 * 1.02);
        const uint32_t* px = picture->GetData();
        bool opaqueSeen = false;
        for (size_t i = 0; i < rendered.size(); ++i) {
            // The three colour bytes must be unchanged: the alpha is lowered on its own, without
            // multiplying it into the colours.
            ASSERT_EQ(px[i] & 0x00FFFFFFu, rendered[i] & 0x00FFFFFFu) << i;
            ASSERT_EQ(px[i] >> 24, (rendered[i] >> 24) / 4) << i;
            // An opaque pixel gives 255 / 4 = 63 in integer division. The flag ensures that at
            // least one was met, as a blank rendering would pass the comparisons above.
            if (rendered[i] >> 24 == 255) {
                opaqueSeen = true;
                ASSERT_EQ(px[i] >> 24, 63u);
            }
        }
        EXPECT_TRUE(opaqueSeen);
    }
}

namespace {

// Pixels row by row without padding, four bytes each, so rgba holds width * height * 4 bytes.
struct DecodedPng {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// An independent decoder: libpng's simplified reader, straight RGBA.
bool DecodePng(const std::vector<uint8_t>& bytes, DecodedPng& out)
{
    png_image image;
    // libpng expects a cleared structure with the version filled in before reading starts and
    // refuses it otherwise.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // Set after the header is read, because that step stores the file's own format here, and
    // before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // The null background leaves the alpha channel as it is, and a row stride of 0 means tightly
    // packed rows, as the buffer was sized for.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        return false;
    out.width = image.width;
    out.height = image.height;
    return true;
}

} // namespace

// Follows three layers of different shape, size and thread from the settings through the combined
// design, its settings text and the picture to a decoded PNG file.
TEST_F(Spirograph, ThreeLayerDesignIsCombinedRenderedAndDecodedAgain)
{
    SpirographAllParameters model;
    // A minimum of 15 and a maximum of 45 differ, unlike the default of 20 for both, and that is
    // what the settings text reports as a variable stitch length.
    model.SetStitchOptions({StitchTypes::Running, 15, 45, 30});
    model.AddColour();
    model.SetNumberOfPetals(7);
    model.SetPetalType(3);
    model.SetCurvature(120);
    model.SetPercentOfDiameter(70);
    model.SetNumberOfLines(3);
    model.SetCurvatureSpacing(10);
    // The new layer starts as a copy of the second one, with its three lines, which is why the
    // number of lines is set back to 1 below.
    model.AddColour();
    model.SetNumberOfPetals(30);
    model.SetPetalType(5);
    model.SetCurvature(80);
    model.SetPercentOfDiameter(40);
    model.SetRotation(32);
    model.SetNumberOfLines(1);
    model.SetColours({Qh4::MakeCrimson(), kGreen, kBlue});

    const SpirographUIResult result = CreateSpirographUIResult(model, false, {});
    ASSERT_TRUE(result.design);
    ASSERT_TRUE(result.bitmap);

    // One colour block per layer, in layer order, sewn as one design.
    ASSERT_EQ(result.design->GetColourCount(), 3u);
    EXPECT_EQ(result.design->GetColour(0).nickName, "Crimson");
    EXPECT_EQ(result.design->GetColour(1).nickName, "Green");
    EXPECT_EQ(result.design->GetColour(2).nickName, "Blue");
    size_t total = 0;
    for (const auto& layer : model.GetColourParameters())
        total += layer.design->GetStitchCount();
    // Joining the layers must neither add nor drop stitches.
    EXPECT_EQ(result.design->GetStitchCount(), total);
    EXPECT_EQ(result.bounds, Qh4::GetBounds(*result.design, Qh4::EGetBounds::Stitches));
    // The first layer has the full 100 mm and the others 70 and 40 percent of it, so the first
    // sets the width: about 1000 units, 10 to the millimetre.
    EXPECT_NEAR(result.bounds.right - result.bounds.left, 1000, 40);
    // The result is a copy: changing it leaves the model's design alone.
    result.design->ClearStitchesAndColours();
    EXPECT_EQ(model.GetDesign(true)->GetStitchCount(), total);

    // Each layer's block of the settings text; the heading once, the stitch settings once.
    const std::string text = SettingsText(*model.GetDesign(true));
    // A heading that is missing gives npos, the largest value. Requiring that c3 is not npos and
    // that c1 < c2 < c3 therefore proves that all three were found.
    const size_t c1 = text.find("Color 1:\n"), c2 = text.find("Color 2:\n"), c3 = text.find("Color 3:\n");
    EXPECT_EQ(text.find("Spiro: Design Diameter 100 mm\n"), 0u);
    ASSERT_NE(c3, std::string::npos);
    EXPECT_LT(c1, c2);
    EXPECT_LT(c2, c3);
    // Searching from the start of a block keeps an earlier layer's lines from matching.
    EXPECT_NE(text.find(" Number of Petals 7\n", c2), std::string::npos);
    EXPECT_NE(text.find(" Number of Petals 30\n Petal Type 5\n", c3), std::string::npos);
    // The first and the last occurrence being the same means that the stitch settings are not
    // repeated for each layer.
    EXPECT_EQ(text.find("Stitch Type"), text.rfind("Stitch Type"));
    EXPECT_GT(text.find("Stitch Type Running\nVariable Stitch Length Yes\n"), c3);

    // Through PNG and back with an independent decoder.
    Archivers::MemoryStreamRW stream;
    ASSERT_TRUE(Graphics::SaveAsPng(*result.bitmap, stream, {}));
    DecodedPng png;
    ASSERT_TRUE(DecodePng(stream.GetBytes(), png));
    const CommonTypes::SizeI size = result.bitmap->GetSize();
    ASSERT_EQ(png.width, uint32_t(size.width));
    ASSERT_EQ(png.height, uint32_t(size.height));
    ASSERT_EQ(png.rgba.size(), size_t(size.width) * size.height * 4);
    // The bytes can be compared directly because the bitmap holds straight, not premultiplied,
    // pixels in R, G, B, A order in memory, just as they were decoded.
    EXPECT_EQ(std::memcmp(png.rgba.data(), result.bitmap->GetData(), png.rgba.size()), 0);

    size_t reddish = 0, greenish = 0, bluish = 0, drawn = 0;
    for (size_t i = 0; i < png.rgba.size(); i += 4) {
        const int r = png.rgba[i], g = png.rgba[i + 1], b = png.rgba[i + 2], a = png.rgba[i + 3];
        // 63 is the preview's highest alpha, a quarter of 255, and must survive the file
        // unchanged.
        ASSERT_LE(a, 63);
        if (a == 0)
            continue;
        ++drawn;
        // Each comparison adds 0 or 1. Crimson is 196, 0, 113, so its red leads its blue by just
        // 83 before shading; that is why the margin against blue is 20 here and 60 elsewhere.
        reddish += r > g + 60 && r > b + 20;
        greenish += g > r + 60 && g > b + 60;
        bluish += b > r + 60 && b > g + 60;
    }
    // At least a twentieth of the picture must be drawn, and the counts below require that each of
    // the three threads can be seen in it.
    EXPECT_GT(drawn, size_t(size.width) * size.height / 20);
    EXPECT_GT(reddish, 500u);
    EXPECT_GT(greenish, 500u);
    EXPECT_GT(bluish, 500u);
}
