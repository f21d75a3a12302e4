/*
 * Checks how satin columns turn into one another, into areas and into wrappers, by comparing
 * points, corner types, emboss lines and settings before and after. Most tests build a column with
 * SetSmoothRungs or SatinColumn, call ConvertObject with a numeric target type, then cast the
 * result down to its concrete class to look inside. AsArea, SatinOf and ExpectLines do this for
 * the area tests. StitchedPoints serves the last test, which goes on to sew the converted areas.
 */
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "KindColumn.h"
#include "PlainColumn.h"
#include "PointTypeNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using Testing::AddEmbossLine;
using Testing::LinesOf;

namespace {

// The type ids NewKind can build. The first test pairs this list with itself, so an id added here
// needs a case in NewKind too, or the test dereferences a null column.
const unsigned kKinds[] = {29, 31, 32, 35};

std::unique_ptr<SContinuousSatinBase> NewKind(unsigned type)
{
    switch (type) {
    case 29: return std::make_unique<SContinuousSatin>();
    case 31: return std::make_unique<STaperedMotifs>();
    case 32: return std::make_unique<SRichelieuBars>();
    case 35: return std::make_unique<SFeatheredSatin>();
    default: return nullptr;
    }
}

// Rungs k = 0..n-1 with the left point (10k, 0) and the right point (10k + 5, 100);
// all types smooth, end rungs included, as ModifyPointGroup leaves them.
void SetSmoothRungs(SContinuousSatinBase& c, int rungs)
{
    std::vector<PointI> pts;
    for (int k = 0; k < rungs; ++k) {
        pts.push_back({10 * k, 0});
        pts.push_back({10 * k + 5, 100});
    }
    const std::vector<int32_t> types(pts.size(), 0);
    // ASSERT_TRUE needs a void function and leaves just this helper when it fails; the caller goes
    // on with whatever points the column has.
    ASSERT_TRUE(c.ModifyPointGroup("column", pts.data(), types.data(), int32_t(pts.size()),
                                   EModifyPointGroupOperation::Replace));
}

// A satin column with settings away from the defaults, four smooth rungs and two
// emboss lines.
std::unique_ptr<SContinuousSatin> SatinColumn()
{
    auto c = std::make_unique<SContinuousSatin>();
    SetSmoothRungs(*c, 4);
    // Values off the defaults show whether a setting was carried over: the tests find 12, 5 and 7
    // again in a satin area, but not after a detour through a feathered column.
    c->compensation = 12;
    c->patternNumber = 5;
    c->flags = SContinuousSatin::kEdgeWalkUnderlay;
    c->densityData.SetSingleDensity(7);
    // The arguments are the point count and the y of the line, with points 10 apart in x: this one
    // is (0,5), (10,5), (20,5), the next (0,50), (10,50).
    AddEmbossLine(*c, 3, 5);
    AddEmbossLine(*c, 2, 50);
    return c;
}

// The types a conversion gives a column of n points: both points of the first and last rung become
// K, those between stay C, so six points give K K C C K K. n must be at least 2 for the indexes to
// hold; at 4 the end rungs are the whole column.
std::vector<ECurvePointType> CornerPolicyTypes(size_t n)
{
    std::vector<ECurvePointType> t(n, C);
    t[0] = t[1] = t[n - 2] = t[n - 1] = K;
    return t;
}

// The reference points into the object o owns, so the caller has to keep o alive. EXPECT_NE is
// used because the ASSERT macros do not compile in a function that returns a value.
const SArea& AsArea(const std::unique_ptr<MyObject>& o)
{
    const auto* area = dynamic_cast<const SArea*>(o.get());
    EXPECT_NE(area, nullptr);
    return *area;
}

const SSatinArea& SatinOf(const SArea& area)
{
    const auto* satin = dynamic_cast<const SSatinArea*>(area.FillPart());
    EXPECT_NE(satin, nullptr);
    return *satin;
}

// Positions run along the outline: the whole part is a point index and the fraction the way
// towards the next point, so 6.999 lies just before point 7.
std::vector<std::pair<double, double>> DirectionLines(const SSatinArea& satin)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& line : satin.State().Lines())
        out.emplace_back(line.StartPosition(), line.EndPosition());
    return out;
}

// The tolerance is far below the 0.001 by which the end lines are pulled inwards, so a line lying
// exactly on a corner fails. The size is asserted first because the loop indexes both lists.
void ExpectLines(const SSatinArea& satin, const std::vector<std::pair<double, double>>& expected)
{
    const auto lines = DirectionLines(satin);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(lines[i].second, expected[i].second, 1e-9) << i;
    }
}

} // namespace

TEST(SatinConversion, EveryKindIntoEveryOtherKeepsPointsAndEmbossWithDefaultSettings)
{
    // Sixteen pairs: the four with equal ids must give null, as a column is not converted to the
    // kind it already has; the other twelve must give a new column.
    for (unsigned from : kKinds)
        for (unsigned to : kKinds) {
            auto source = NewKind(from);
            // Three rungs are the fewest that include one away from the ends, so both outcomes of
            // the corner rule show.
            SetSmoothRungs(*source, 3);
            AddEmbossLine(*source, 3, 5);
            auto made = source->ConvertObject(to, 0);
            if (from == to) {
                EXPECT_EQ(made, nullptr) << from;
                continue;
            }
            ASSERT_NE(made, nullptr) << from << " to " << to;
            EXPECT_EQ(made->ObjectName(), ObjectTypes(to));
            const SContinuousSatinBase* column = made->GetAsContinuousSatinBase();
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->Column().points, source->Column().points) << from << " to " << to;
            EXPECT_EQ(column->Column().types, CornerPolicyTypes(6)) << from << " to " << to;
            EXPECT_EQ(LinesOf(column->GetSelfEmboss()), LinesOf(source->GetSelfEmboss()));
            // The source is left as it was: its smooth end rungs stay smooth.
            EXPECT_EQ(source->Column().types, std::vector<ECurvePointType>(6, C));
        }
}

TEST(SatinConversion, SatinColumnIntoFeatheredSatinTakesNoSettings)
{
    auto satin = SatinColumn();
    auto made = satin->ConvertObject(35, 0);
    const auto* feathered = dynamic_cast<const SFeatheredSatin*>(made.get());
    ASSERT_NE(feathered, nullptr);
    SFeatheredSatin defaults;
    EXPECT_EQ(feathered->density, defaults.density);
    EXPECT_EQ(feathered->stitchLength, defaults.stitchLength);
    EXPECT_EQ(feathered->featherSide, defaults.featherSide);
    EXPECT_EQ(feathered->Column().points, satin->Column().points);
    EXPECT_EQ(feathered->Column().types, CornerPolicyTypes(8));
    EXPECT_EQ(LinesOf(feathered->GetSelfEmboss()), LinesOf(satin->GetSelfEmboss()));

    // And back: a satin column of the defaults, not the first column's settings.
    auto back = made->ConvertObject(29, 0);
    const auto* plain = dynamic_cast<const SContinuousSatin*>(back.get());
    ASSERT_NE(plain, nullptr);
    // The first column had 12, 5 and the edge walk flag; zeros here show that the feathered column
    // did not carry them along.
    EXPECT_EQ(plain->compensation, 0);
    EXPECT_EQ(plain->patternNumber, 0);
    EXPECT_EQ(plain->flags, 0u);
    EXPECT_EQ(plain->densityData.baseDensity, SContinuousSatin().densityData.baseDensity);
}

TEST(SatinConversion, TargetsThatGiveNothing)
{
    auto satin = SatinColumn();
    // A satin column has no conversion to these ids; the answer is a null pointer, not an
    // exception.
    for (unsigned target : {0u, 3u, 12u, 18u, 28u, 36u, 99u})
        EXPECT_EQ(satin->ConvertObject(target, 0), nullptr) << target;

    // Areas need at least two rungs of whole pairs.
    for (int n : {0, 2, 3, 7}) {
        // 0 is an empty column, 2 a single rung, and 3 and 7 leave a point without its partner; 7
        // shows that enough rungs do not make up for an odd count.
        SContinuousSatin c;
        std::vector<PointI> pts;
        for (int i = 0; i < n; ++i)
            pts.push_back({i * 10, (i % 2) * 100});
        c.SetSatinPoints(pts.data(), std::vector<ECurvePointType>(pts.size(), K).data(), n);
        EXPECT_EQ(c.ConvertObject(30, 0), nullptr) << n;
        EXPECT_EQ(c.ConvertObject(13, 0), nullptr) << n;
        EXPECT_EQ(c.ConvertToSatinArea(), nullptr) << n;
    }

    // A first type outside both column forms.
    SContinuousSatin odd;
    const PointI pts[4] = {{0, 0}, {0, 100}, {50, 0}, {50, 100}};
    // Four points would pass the count check, so it is the leading 6 that has to stop the
    // conversion.
    const int32_t types[4] = {6, 1, 1, 1};
    odd.ModifyPointGroup("column", pts, types, 4, EModifyPointGroupOperation::Replace);
    EXPECT_EQ(odd.ConvertObject(30, 0), nullptr);

    // A column kind that cannot be cloned has no wrapper.
    Testing::PlainColumn plain;
    Testing::Ladder(plain, 2);
    EXPECT_EQ(SContinuousSatinBase::ConvertBetweenSatinlikeTypes(37, 0, plain), nullptr);
}

TEST(SatinConversion, CornerFlagColumnIntoAreaJoinsTheRungs)
{
    auto satin = SatinColumn();
    auto made = satin->ConvertObject(30, 0);
    ASSERT_NE(made, nullptr);
    const SArea& area = AsArea(made);
    EXPECT_TRUE(area.hasFill);
    EXPECT_FALSE(area.hasLine);
    // A new area's contours are closed.
    EXPECT_TRUE(area.closeStitchingLines);
    const SSatinArea& fill = SatinOf(area);
    const MyObjPtsWithCorners* outline = fill.GetOutline();
    ASSERT_NE(outline, nullptr);
    const auto& c = satin->Column().points;
    // Left points go forward and right points come back, which makes a ring: indexes 0, 2, 4, 6
    // and then 7, 5, 3, 1. Rung k therefore lies on outline points k and 7 - k.
    EXPECT_EQ(outline->points, (std::vector<PointI>{c[0], c[2], c[4], c[6], c[7], c[5], c[3], c[1]}));
    // Only the end rungs' points become corners.
    EXPECT_EQ(outline->types, (std::vector<ECurvePointType>{K, C, C, K, K, C, C, K}));
    // The start is the left point of the first rung, the end the right point of the last: outline
    // point 4 is c[7].
    EXPECT_EQ(fill.GetStartIndex(), 0);
    EXPECT_EQ(fill.GetEndIndex(), 4);
    // One direction line per rung, from point k to point 7 - k. The end rungs would sit on the
    // corners, so they are moved 0.001 into the area: 0 and 7 become 0.001 and 6.999, 3 and 4
    // become 2.999 and 4.001.
    ExpectLines(fill, {{0.001, 6.999}, {1, 6}, {2, 5}, {2.999, 4.001}});
    EXPECT_EQ(LinesOf(area.GetSelfEmboss()), LinesOf(satin->GetSelfEmboss()));
    // The column keeps its own lines.
    EXPECT_EQ(satin->GetSelfEmboss()->lines.size(), 2u);
}

TEST(SatinConversion, AFillConvertedIntoAnAreaClosesItsLinesToo)
{
    // Closing the contours belongs to the new area, not to the satin source, so a plain fill
    // without rungs must show it as well.
    const PointI square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const int32_t corners[4] = {1, 1, 1, 1};
    SFillStitch fill(square, corners, 4);
    auto made = fill.ConvertObject(30, 0);
    const SArea& area = AsArea(made);
    EXPECT_TRUE(area.closeStitchingLines);
    EXPECT_TRUE(area.hasFill);
    EXPECT_FALSE(area.hasLine);
}

TEST(SatinConversion, SettingsCarriedIntoTheSatinArea)
{
    auto satin = SatinColumn();
    auto made = satin->ConvertObject(30, 0);
    const SSatinArea& fill = SatinOf(AsArea(made));
    EXPECT_EQ(fill.patternNumber, 5u);
    EXPECT_EQ(fill.density, 7u);
    EXPECT_EQ(fill.compensation, 12u);
    EXPECT_FALSE(fill.zigZagUnderlay);
    EXPECT_TRUE(fill.edgeWalkUnderlay);

    // Assigning replaces the edge walk bit, so one underlay is on at a time and a mix-up between
    // the two shows.
    satin->flags = SContinuousSatin::kZigzagUnderlay;
    auto zigzag = satin->ConvertToSatinArea();
    ASSERT_NE(zigzag, nullptr);
    EXPECT_TRUE(zigzag->zigZagUnderlay);
    EXPECT_FALSE(zigzag->edgeWalkUnderlay);
    EXPECT_EQ(zigzag->patternNumber, 5u);
    ExpectLines(*zigzag, {{0.001, 6.999}, {1, 6}, {2, 5}, {2.999, 4.001}});

    // The other kinds give their density at most; the rest stays at the satin area's defaults.
    SRichelieuBars bars;
    SetSmoothRungs(bars, 2);
    bars.satinDensity = 9;
    SFeatheredSatin feathered;
    SetSmoothRungs(feathered, 2);
    feathered.density = 11;
    STaperedMotifs tapered;
    SetSmoothRungs(tapered, 2);
    const SSatinArea defaults;
    // The bars keep their density in satinDensity, the feathered column in density; the tapered
    // column passes none on, so its row expects the area's default.
    const struct {
        const SContinuousSatinBase* column;
        uint32_t density;
    } rows[] = {{&bars, 9}, {&feathered, 11}, {&tapered, defaults.density}};
    for (const auto& r : rows) {
        auto area = r.column->ConvertToSatinArea();
        ASSERT_NE(area, nullptr) << unsigned(r.column->ObjectName());
        EXPECT_EQ(area->density, r.density);
        EXPECT_EQ(area->patternNumber, defaults.patternNumber);
        EXPECT_EQ(area->compensation, defaults.compensation);
        EXPECT_EQ(area->zigZagUnderlay, defaults.zigZagUnderlay);
        EXPECT_EQ(area->edgeWalkUnderlay, defaults.edgeWalkUnderlay);
        EXPECT_EQ(area->GetOutline()->points.size(), 4u);
    }
    // Type 13 is the same satin area.
    auto viaType = bars.ConvertObject(13, 0);
    // Unlike 30, type 13 returns the satin area itself and not an SArea holding one. Asserting the
    // dynamic_cast first is what allows the static_cast below.
    ASSERT_NE(dynamic_cast<const SSatinArea*>(viaType.get()), nullptr);
    EXPECT_EQ(static_cast<const SSatinArea&>(*viaType).density, 9u);
}

TEST(SatinConversion, BezierColumnOutlineEndsOnItsNodes)
{
    SContinuousSatin c;
    // Each node has a handle 30 units to either side, so a rail of two nodes has six points, and
    // its outer handles reach past the column's ends until the conversion pulls them in.
    Testing::BezierLadder(c, 2);
    AddEmbossLine(c, 2, 5);
    auto made = c.ConvertObject(30, 0);
    ASSERT_NE(made, nullptr);
    const SSatinArea& fill = SatinOf(AsArea(made));
    const MyObjPtsWithCorners* outline = fill.GetOutline();
    ASSERT_NE(outline, nullptr);
    // Left rail (x 0) forward with its outer handles on its end nodes, then the right
    // rail (x 100) back the same way.
    EXPECT_EQ(outline->points, (std::vector<PointI>{{0, 0},
                                                     {0, 0},
                                                     {0, 30},
                                                     {0, 70},
                                                     {0, 100},
                                                     {0, 100},
                                                     {100, 100},
                                                     {100, 100},
                                                     {100, 70},
                                                     {100, 30},
                                                     {100, 0},
                                                     {100, 0}}));
    EXPECT_EQ(outline->types, (std::vector<ECurvePointType>{H, BC, H, H, BC, H, H, BC, H, H, BC, H}));
    // Start and end are nodes, not handles: point 1 is the first left node, point 7 the last right
    // one at (100, 100).
    EXPECT_EQ(fill.GetStartIndex(), 1);
    EXPECT_EQ(fill.GetEndIndex(), 7);
    // Six lines for six points a side, handles included: point k pairs with 11 - k, and the
    // outermost pairs, 0 with 11 and 5 with 6, are moved by 0.001.
    ExpectLines(fill, {{0.001, 10.999}, {1, 10}, {2, 9}, {3, 8}, {4, 7}, {4.999, 6.001}});
    EXPECT_EQ(LinesOf(AsArea(made).GetSelfEmboss()), LinesOf(c.GetSelfEmboss()));

    // One rung per side has no inner nodes: nothing is moved.
    SContinuousSatin one;
    Testing::BezierLadder(one, 1);
    // One Bezier rung is six points, so it gives an area where the plain column of one rung, with
    // two points, gave null.
    auto single = one.ConvertToSatinArea();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetOutline()->points,
              (std::vector<PointI>{{0, -30}, {0, 0}, {0, 30}, {100, 30}, {100, 0}, {100, -30}}));
    EXPECT_EQ(single->GetOutline()->types, (std::vector<ECurvePointType>{H, BS, H, H, BS, H}));
}

TEST(SatinConversion, WrapperHoldsACloneWithTheEmbossLines)
{
    auto satin = SatinColumn();
    auto made = satin->ConvertObject(37, 3);
    ASSERT_NE(made, nullptr);
    auto* wrapper = made->GetAsContinuousSatinLike();
    ASSERT_NE(wrapper, nullptr);
    const auto* inner = dynamic_cast<const SContinuousSatin*>(wrapper->GetOneObj());
    ASSERT_NE(inner, nullptr);
    // The wrapper must hold a separate object with equal values. Settings survive here, unlike in
    // a change of kind, because the column is cloned.
    EXPECT_NE(inner, satin.get());
    EXPECT_EQ(inner->Column().points, satin->Column().points);
    EXPECT_EQ(inner->compensation, 12);
    EXPECT_EQ(inner->patternNumber, 5);
    EXPECT_EQ(LinesOf(wrapper->GetSelfEmboss()), LinesOf(satin->GetSelfEmboss()));
}

TEST(SatinConversion, MakeSatinContinuousByKind)
{
    const PointI pts[4] = {{0, 0}, {0, 100}, {200, 0}, {200, 100}};
    const int32_t smooth[4] = {0, 0, 0, 0};
    // The kind numbers 0 to 3 do not follow the type ids: 1 is the feathered column, type 35, and
    // 3 the tapered one, type 31.
    const struct {
        int32_t kind;
        ObjectTypes type;
    } rows[] = {{0, ObjectTypes::ContinuousSatin},
                {1, ObjectTypes::FeatheredSatin},
                {2, ObjectTypes::RichelieuBars},
                {3, ObjectTypes::TaperedMotifs}};
    for (const auto& r : rows) {
        auto c = MakeSatinContinuous(pts, smooth, 4, r.kind);
        ASSERT_NE(c, nullptr) << r.kind;
        EXPECT_EQ(c->ObjectName(), r.type);
        EXPECT_EQ(c->Column().points, std::vector<PointI>(pts, pts + 4));
        // The input is smooth, but with two rungs both are end rungs, so the four points turn into
        // corners.
        EXPECT_EQ(c->Column().types, std::vector<ECurvePointType>(4, K));
    }
    auto bars = MakeSatinContinuous(pts, smooth, 4, 2);
    const SRichelieuBars defaults;
    EXPECT_EQ(static_cast<const SRichelieuBars&>(*bars).satinWidth, defaults.satinWidth);
    EXPECT_EQ(static_cast<const SRichelieuBars&>(*bars).minGapSize, defaults.minGapSize);
    // 29 is a type id, not a kind, and is refused like the numbers next to the range 0 to 3.
    for (int32_t kind : {-1, 4, 29})
        EXPECT_EQ(MakeSatinContinuous(pts, smooth, 4, kind), nullptr) << kind;
}

TEST(SatinConversion, LegacyColumnsIntoWrappersOfRealColumns)
{
    const PointI four[4] = {{0, 0}, {0, 100}, {1000, 0}, {1000, 100}};
    // The legacy object is a temporary that is gone after this line, so the checks below read a
    // column the wrapper owns. The three numbers come back as density 5, pattern 7 and
    // compensation 12.
    auto wrapped = _Legacy_SColumnStitch(four, 5, 7, 12).ConvertObject(37, 0);
    ASSERT_NE(wrapped, nullptr);
    ASSERT_NE(wrapped->GetAsContinuousSatinLike(), nullptr);
    const auto* satin = dynamic_cast<const SContinuousSatin*>(wrapped->GetAsContinuousSatinLike()->GetOneObj());
    ASSERT_NE(satin, nullptr);
    EXPECT_EQ(satin->Column().points, std::vector<PointI>(four, four + 4));
    EXPECT_EQ(satin->densityData.baseDensity, 5);
    EXPECT_EQ(satin->patternNumber, 7);
    EXPECT_EQ(satin->compensation, 12);

    const PointI eight[8] = {{0, 0}, {0, 100}, {200, 10}, {200, 110}, {400, 0}, {400, 100}, {600, 10}, {600, 110}};
    auto feather = _Legacy_SCurvedFeather(eight, 2, 45, 8).ConvertObject(37, 0);
    ASSERT_NE(feather, nullptr);
    ASSERT_NE(feather->GetAsContinuousSatinLike(), nullptr);
    const auto* feathered =
        dynamic_cast<const SFeatheredSatin*>(feather->GetAsContinuousSatinLike()->GetOneObj());
    ASSERT_NE(feathered, nullptr);
    EXPECT_EQ(feathered->density, 2);
    EXPECT_EQ(feathered->stitchLength, 45);
    EXPECT_EQ(feathered->Column().points, std::vector<PointI>(eight, eight + 8));
}

TEST(SatinConversion, WrapperChangesTheKindOfARealColumn)
{
    SContinuousSatinLike w(SatinColumn());
    // Copies, since the conversions below replace the wrapped column and a reference into it would
    // not survive.
    const auto points = w.GetOneObj()->GetAsContinuousSatinBase()->Column().points;
    const auto lines = LinesOf(w.GetSelfEmboss());
    w.SetDirty(false);

    EXPECT_TRUE(w.ConvertInternalSatin(31, 0));
    const auto* tapered = dynamic_cast<const STaperedMotifs*>(w.GetOneObj());
    ASSERT_NE(tapered, nullptr);
    EXPECT_EQ(tapered->Column().points, points);
    EXPECT_EQ(tapered->motifId, STaperedMotifs().motifId);
    EXPECT_EQ(LinesOf(w.GetSelfEmboss()), lines);
    EXPECT_TRUE(w.IsDirty());
    EXPECT_FALSE(w.ConvertInternalSatin(31, 0));

    SRichelieuBars barsColumn;
    // Two rungs against the four of w: the points compared afterwards show that the kind is taken
    // from the other wrapper, not its geometry.
    SetSmoothRungs(barsColumn, 2);
    SContinuousSatinLike bars(barsColumn.Clone());
    EXPECT_TRUE(w.MakeSameCompositeType(&bars, 0));
    EXPECT_EQ(w.GetOneObj()->ObjectName(), ObjectTypes::RichelieuBars);
    EXPECT_EQ(w.GetOneObj()->GetAsContinuousSatinBase()->Column().points, points);
    EXPECT_EQ(LinesOf(w.GetSelfEmboss()), lines);

    auto settings = std::make_unique<SFeatheredSatin>();
    settings->density = 21;
    settings->featherSide = 2;
    // The wrapped column is a Richelieu one by now, so Apply has to convert it before it copies
    // the settings. The settings object was given no points; the column's must remain.
    w.Apply(std::move(settings));
    const auto* feathered = dynamic_cast<const SFeatheredSatin*>(w.GetOneObj());
    ASSERT_NE(feathered, nullptr);
    EXPECT_EQ(feathered->density, 21);
    EXPECT_EQ(feathered->featherSide, 2);
    EXPECT_EQ(feathered->Column().points, points);
    EXPECT_EQ(LinesOf(w.GetSelfEmboss()), lines);
}

namespace {

std::vector<PointI> StitchedPoints(MyObject& o)
{
    // The order matters: CreateStitches fills the buffer that GetStitchBuffer hands out
    // afterwards.
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.CreateStitches(*ctx);
    auto b = o.GetStitchBuffer();
    std::vector<PointI> out;
    for (auto s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back(s->pt);
    return out;
}

bool Near(PointI a, PointI b, int32_t within) { return std::abs(a.x - b.x) <= within && std::abs(a.y - b.y) <= within; }

} // namespace

// The satin parts made by the conversions are sewn by the satin-area stitcher: a satin
// column turned area and a fill turned satin area are covered from end to end.
TEST(SatinConversion, ConvertedSatinAreasStitchEndToEnd)
{
    auto satin = SatinColumn();
    auto made = satin->ConvertObject(30, 0);
    ASSERT_NE(made, nullptr);
    const SSatinArea& part = SatinOf(AsArea(made));
    // Point 4 of the outline, the column's last right point (35, 100).
    const PointI end = part.GetOutline()->points[size_t(part.GetEndIndex())];
    const auto area = StitchedPoints(*made);
    // 100 units of column at density 7: well over two needle points per 0.7 mm.
    ASSERT_GT(area.size(), 2u * 100 / 7);
    // The end point need not be the very last stitch, so the last eight are searched; min keeps
    // the range inside a shorter list.
    EXPECT_TRUE(std::any_of(area.end() - std::min<size_t>(area.size(), 8), area.end(),
                            [&](const PointI& p) { return p == end; }));
    // The column's 12 percent compensation widens the 100 units by 12 on each side.
    const auto [low, high] = std::minmax_element(area.begin(), area.end(),
                                                 [](const PointI& a, const PointI& b) { return a.y < b.y; });
    EXPECT_NEAR(low->y, -12, 1);
    EXPECT_NEAR(high->y, 112, 1);

    const PointI square[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const int32_t corners[4] = {1, 1, 1, 1};
    SFillStitch fill(square, corners, 4);
    auto converted = fill.ConvertObject(13, 0);
    ASSERT_NE(converted, nullptr);
    const auto filled = StitchedPoints(*converted);
    EXPECT_GT(filled.size(), 2u * 100 / 4);
    // In contrast to the widened column above, the stitches of the fill must stay within the
    // square, give or take one unit.
    for (const PointI& p : filled)
        EXPECT_TRUE(p.x >= -1 && p.x <= 101 && p.y >= -1 && p.y <= 101) << p.x << ' ' << p.y;
    EXPECT_TRUE(Near(filled.back(), square[0], 1));
}
