/*
 * Pins down the default values, copying and comparison of the property records behind the creation
 * panels. Defaults are checked through one table of numbers, with pointers and identifiers checked
 * separately. The copy tests show that a copy refers to the same templates as its source, and that
 * super design records share one list after a copy or assignment, while a newly built record gets
 * its own. The last test changes the fields of a direve record one at a time to prove that
 * equality notices them.
 */
#include "EmbroideryEditing/CreationProperties.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/AppliqueData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// One default of the table: flags, counts and lengths alike, compared as numbers.
struct Field {
    // Converting both sides to double lets flags, enumerators, integers and fractions share one
    // table: true becomes 1 and false 0. The only fractional default, 2.5, has an exact binary
    // form, so plain equality is enough.
    template <class Actual, class Expected>
    Field(const char* name, Actual actualValue, Expected expectedValue)
        : field(name), actual(double(actualValue)), expected(double(expectedValue))
    {
    }
    const char* field;
    double actual;
    double expected;
};

} // namespace

TEST(CreationProperties, DefaultConstructionGivesThePanelDefaults)
{
    const BorderProperties border;
    const MotifProperties motif;
    const FrameProperties frame;
    const FlourishProperties flourish;
    const SuperDesignProperties superDesign;
    const DireveProperties direve;

    const Field cases[] = {
        {"border margin", border.margin, 60},
        {"border rounded corners", border.roundedCorners, false},
        {"border group", border.group, true},
        {"border stitch type (satin line)", border.stitchType, 0},
        {"applique method", border.appliqueOptions.m_method, 0},
        {"applique piece margin", border.appliqueOptions.m_pieceMargin, 10},
        {"applique running stitch length", border.appliqueOptions.m_runningStitchLength, 20},
        {"applique double stitch length", border.appliqueOptions.m_doubleStitchLength, 20},
        {"applique match placement line", border.appliqueOptions.m_matchPlacementLine, false},
        {"motif group", motif.group, true},
        {"motif fixed length", motif.fixedLength, true},
        {"motif length", motif.length, 1000},
        {"motif repeats", motif.repeats, 6},
        {"frame group", frame.group, true},
        {"frame shape index", frame.shapeIndex, 0},
        {"frame letter size", frame.letterSize, 80},
        {"frame width", frame.width, 100},
        {"frame height", frame.height, 100},
        {"frame fit with margin", frame.fitWithMargin, true},
        {"frame margin (mm)", frame.frameMargin, 2.5},
        {"flourish placement (below)", flourish.placement, 1},
        {"flourish group", flourish.group, true},
        {"flourish shape index", flourish.shapeIndex, 0},
        {"flourish letter size", flourish.letterSize, 80},
        {"flourish size percent", flourish.sizePercent, 75},
        {"flourish width", flourish.width, 100},
        {"flourish height", flourish.height, 100},
        {"flourish margin (0.1 mm)", flourish.flourishMargin, 2.5},
        {"super design letter size", superDesign.letterSize, 0},
        {"super design height", superDesign.height, 0},
        {"super design width", superDesign.width, 0},
        {"super design shape index", superDesign.shapeIndex, 0},
        {"super design style index", superDesign.styleIndex, 0},
        {"direve layout", direve.layout, 0},
        {"direve position", direve.position, false},
        {"direve line type", direve.lineType, 0},
        {"direve shape index", direve.shapeIndex, 0},
        {"direve remove corners", direve.removeCorners, false},
        {"direve hoop margin", direve.hoopMargin, 20},
        {"direve repeats", direve.repeats, 6},
        {"direve gap", direve.gap, 20},
        {"direve group similar", direve.groupSimilar, false},
        {"direve group", direve.group, true},
    };
    // A non-fatal check with the field name in its message, so one run reports all wrong defaults
    // rather than just the first.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.field;

    // No template and no appliqué until the panel gives them, so the commands that
    // need one have nothing to make.
    EXPECT_EQ(border.stitchObject, nullptr);
    EXPECT_EQ(border.applique, nullptr);
    // Compares the whole options record, in addition to the single options listed in the table.
    EXPECT_EQ(border.appliqueOptions, AppliqueOptions{});
    EXPECT_EQ(motif.motifLine, nullptr);
    EXPECT_EQ(frame.stitchProperties, nullptr);
    EXPECT_EQ(flourish.stitchProperties, nullptr);
    EXPECT_TRUE(frame.resourceUUID.empty());
    EXPECT_TRUE(flourish.resourceUUID.empty());
    EXPECT_TRUE(superDesign.resourceUUID.empty());
    // Unlike the template pointers above, this list exists from the start and is merely empty. The
    // check is fatal because the next line dereferences it.
    ASSERT_NE(superDesign.stitchProperties, nullptr);
    EXPECT_TRUE(superDesign.stitchProperties->empty());
}

TEST(CreationProperties, SuperDesignTemplateListIsSharedByCopiesNotByNewRecords)
{
    // Being const protects the pointer, not the list it points to, so the list can still grow
    // through a copy.
    const SuperDesignProperties original;
    SuperDesignProperties copy = original;
    // Adds through the copy; the original then reports a size of 1, which shows that both hold the
    // same list and not equal ones.
    copy.stitchProperties->push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SRunningStitch>()));
    EXPECT_EQ(copy.stitchProperties, original.stitchProperties);
    EXPECT_EQ(original.stitchProperties->size(), 1u);

    SuperDesignProperties assigned;
    // Keeps the list that the record was built with alive past the assignment. If assignment
    // filled that list instead of replacing the pointer, it would no longer be empty below.
    const auto ownList = assigned.stitchProperties;
    assigned = original;
    EXPECT_EQ(assigned.stitchProperties, original.stitchProperties);
    EXPECT_TRUE(ownList->empty());
    // The original's list is still alive during this comparison, so a different pointer really
    // means a separate list.
    EXPECT_NE(SuperDesignProperties{}.stitchProperties, original.stitchProperties);
}

TEST(CreationProperties, CopiesKeepTemplatesAndTheSharedApplique)
{
    // The records keep only the addresses of these objects, so they are declared first and outlive
    // all records that point to them.
    const ShapeListObjects::SSatinLine satin;
    const ShapeListObjects::SMotifLine motifLine;
    const ShapeListObjects::CShapeList templates;

    BorderProperties border;
    border.stitchObject = &satin;
    border.applique = std::make_shared<Qh4::AppliqueData>();
    // Deliberately not the default of 10, so a copy that fell back to default options would be
    // caught.
    border.appliqueOptions.m_pieceMargin = 35;
    const BorderProperties borderCopy = border;
    EXPECT_EQ(borderCopy.stitchObject, &satin);
    // Compares pointers: the copy must share the same appliqué object, not hold a duplicate of it.
    EXPECT_EQ(borderCopy.applique, border.applique);
    EXPECT_EQ(borderCopy.appliqueOptions.m_pieceMargin, 35);

    MotifProperties motif;
    motif.motifLine = &motifLine;
    EXPECT_EQ(MotifProperties(motif).motifLine, &motifLine);

    FrameProperties frame;
    frame.stitchProperties = &templates;
    frame.resourceUUID = L"F0A1";
    // Both fields were moved away from their defaults, null and empty, so a copy that dropped
    // either one would fail.
    const FrameProperties frameCopy = frame;
    EXPECT_EQ(frameCopy.stitchProperties, &templates);
    EXPECT_EQ(frameCopy.resourceUUID, L"F0A1");

    FlourishProperties flourish;
    flourish.stitchProperties = &templates;
    flourish.resourceUUID = L"F1B2";
    const FlourishProperties flourishCopy = flourish;
    EXPECT_EQ(flourishCopy.stitchProperties, &templates);
    EXPECT_EQ(flourishCopy.resourceUUID, L"F1B2");
}

// The preview is rebuilt only when the settings differ, so each field on its own must
// make two settings differ (a gap change used to go unnoticed).
TEST(DireveProperties, EveryFieldTakesPartInEquality)
{
    // Each entry changes one field to something other than its default, for example gap from 20 to
    // 21 or group from true to false. A new field in the record needs an entry here, since nothing
    // else would reveal that equality skips it.
    const struct {
        const char* field;
        std::function<void(DireveProperties&)> change;
    } cases[] = {
        {"layout", [](DireveProperties& p) { p.layout = 2; }},
        {"position", [](DireveProperties& p) { p.position = true; }},
        {"line type", [](DireveProperties& p) { p.lineType = 7; }},
        {"shape index", [](DireveProperties& p) { p.shapeIndex = 3; }},
        {"remove corners", [](DireveProperties& p) { p.removeCorners = true; }},
        {"hoop margin", [](DireveProperties& p) { p.hoopMargin = 21; }},
        {"repeats", [](DireveProperties& p) { p.repeats = 7; }},
        {"gap", [](DireveProperties& p) { p.gap = 21; }},
        {"group similar", [](DireveProperties& p) { p.groupSimilar = true; }},
        {"group", [](DireveProperties& p) { p.group = false; }},
    };
    const DireveProperties defaults;
    // Two separately built records must be equal first; otherwise the inequalities below would
    // prove nothing.
    EXPECT_TRUE(defaults == DireveProperties{});
    for (const auto& c : cases) {
        // A fresh record each round keeps exactly one field different. If changes piled up, an
        // earlier one would hide a later field that equality ignores.
        DireveProperties changed;
        c.change(changed);
        EXPECT_FALSE(changed == defaults) << c.field;
        // Checked as well as == so that the two operators can't disagree.
        EXPECT_TRUE(changed != defaults) << c.field;
        const DireveProperties copy = changed;
        // The changed field must survive copying: a copy that lost it would hold the default again
        // and compare unequal.
        EXPECT_TRUE(copy == changed) << c.field;
    }
}
