/*
 * Checks how a design is split at its alignment stitches, how satin-like wrappers give way to the
 * objects they hold, and how scale, matrix and offset change points in place. The split tests
 * write a design as a string of letters and turn the parts back into strings, so one table row
 * holds input and result. Flags, group and position come from an entry's index, which tells a
 * copied entry from a newly made one. The transform tests run on a list of one line and compare
 * its points.
 */
#include "CanFileManager/ShapeListHelpers.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/LineObjects.h"
#include "KindColumn.h"
#include "PlainColumn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbThread;

namespace {

// One entry per letter: C colour change, A alignment, S stop, R running stitch; the
// entry at index i stands at (10 i, 1).
std::unique_ptr<CShapeList> Design(const std::string& letters)
{
    auto list = std::make_unique<CShapeList>();
    for (size_t i = 0; i < letters.size(); ++i) {
        const PointI at{int32_t(10 * i), 1};
        std::shared_ptr<MyObject> o;
        switch (letters[i]) {
        case 'C': o = std::make_shared<SColourStitch>(at); break;
        case 'A': o = std::make_shared<SAlignment>(at, 0); break;
        case 'S': o = std::make_shared<SStopStitch>(at); break;
        default: {
            const PointI pts[2] = {at, {at.x + 5, 1}};
            const int32_t types[2] = {1, 1};
            o = std::make_shared<SRunningStitch>(pts, types, 2);
        }
        }
        // The index goes into both flags and group, so entry 3 carries flags 3 and group "g3"
        // wherever a copy of it ends up.
        list->entries().push_back(std::make_shared<MyObjectWrapper>(o, uint32_t(i), "g" + std::to_string(i)));
    }
    return list;
}

std::string Letters(const CShapeList& list)
{
    // A kind without a letter makes at() throw, so an unexpected object fails the test instead of
    // dropping out of the string.
    static const std::map<ObjectTypes, char> keys = {{ObjectTypes::ColourStitch, 'C'},
                                                     {ObjectTypes::Alignment, 'A'},
                                                     {ObjectTypes::StopStitch, 'S'},
                                                     {ObjectTypes::RunningStitch, 'R'}};
    std::string out;
    for (const auto& e : list.entries())
        out += keys.at(e->object->ObjectName());
    return out;
}

// "type:letters" per part, joined by "|".
std::string Parts(const SplitShapeLists& parts)
{
    std::string out;
    // In the tables below 1 marks the design itself, 0 and 2 the parts cut from its start and end.
    // An empty list still gives "1:".
    for (const auto& [list, type] : parts)
        out += (out.empty() ? "" : "|") + std::to_string(int(type)) + ":" + Letters(*list);
    return out;
}

// Numbers the threads in the order of the calls, which shows how often a colour was asked for and
// which part got it. The function keeps a pointer to this object, so the Supplier has to outlive
// it.
struct Supplier {
    int calls = 0;
    std::function<CEmbThread()> fn()
    {
        return [this] {
            CEmbThread t;
            t.serialNumber = "thread" + std::to_string(++calls);
            return t;
        };
    }
};

PointI SinglePoint(const MyObject& o) { return *o.GetFirstPoint(nullptr); }

} // namespace

TEST(AlignmentSplit, PartsByDesign)
{
    // A run at either end becomes a part with a newly supplied colour, stops beside the alignments
    // included. In "CSASRSAS" the S A S on each side of the R gives a "CSAS", hence two supplier
    // calls, while the design's own colour change joins the R as "CR". An alignment with stitches
    // on both sides, as in "CRAR", splits nothing.
    struct Case {
        const char* design;
        const char* parts;
        int supplierCalls;
    } cases[] = {
        {"CARA", "0:CA|1:CR|2:CA", 2},
        {"CRR", "1:CRR", 0},
        {"", "1:", 0},
        {"CAA", "0:CAA", 1},   // the trailing run begins at the second entry
        {"CSRS", "1:CSRS", 0}, // stops alone make no part
        {"AA", "0:CA", 1},     // the first entry stays with the dropped design
        {"A", "1:A", 0},
        {"CSASRSAS", "0:CSAS|1:CR|2:CSAS", 2},
        {"CRAR", "1:CRAR", 0},
        {"CAR", "0:CA|1:CR", 1},
        {"CRSA", "1:CR|2:CSA", 1},
    };
    for (const auto& c : cases) {
        const auto design = Design(c.design);
        const std::string before = Letters(*design);
        Supplier supplier;
        EXPECT_EQ(Parts(SplitShapeListsForAlignment(*design, supplier.fn())), c.parts) << c.design;
        EXPECT_EQ(supplier.calls, c.supplierCalls) << c.design;
        EXPECT_EQ(Letters(*design), before) << c.design;
    }
}

TEST(AlignmentSplit, PartsOpenWithTheirOwnColourAndShareNothing)
{
    const auto design = Design("CARA");
    const std::vector<std::shared_ptr<MyObjectWrapper>> input(design->entries().begin(), design->entries().end());
    Supplier supplier;
    const auto parts = SplitShapeListsForAlignment(*design, supplier.fn());
    ASSERT_EQ(parts.size(), 3u);

    std::vector<std::shared_ptr<MyObjectWrapper>> all;
    for (const auto& [list, type] : parts)
        all.insert(all.end(), list->entries().begin(), list->entries().end());
    // Compares each output entry with each input entry, the middle part included: a shared object
    // would let an edit of a part reach the design.
    for (const auto& e : all)
        for (const auto& i : input) {
            EXPECT_NE(e, i);
            EXPECT_NE(e->object, i->object);
        }

    // Leading and trailing parts: a new colour change at the alignment, threads in order.
    const std::pair<size_t, const char*> openings[] = {{0, "thread1"}, {2, "thread2"}};
    for (const auto& [part, thread] : openings) {
        const auto& entries = parts[part].first->entries();
        const auto& colour = *entries.front();
        // The colour change sits in a fresh wrapper, while the copied alignment behind it keeps
        // the flags and group of its index.
        EXPECT_EQ(colour.flags, 0u);
        EXPECT_EQ(colour.group, "");
        EXPECT_EQ(dynamic_cast<const SColourStitch&>(*colour.object).GetEmbThread().serialNumber, thread);
        EXPECT_EQ(SinglePoint(*colour.object), SinglePoint(*entries.back()->object));
        EXPECT_EQ(entries.back()->group, part == 0 ? "g1" : "g3");
        EXPECT_EQ(entries.back()->flags, part == 0 ? 1u : 3u);
    }
    // The design's own colour change moves to the running stitch, in the copy only.
    const auto& proper = parts[1].first->entries();
    EXPECT_EQ(SinglePoint(*proper.front()->object), (PointI{20, 1}));
    EXPECT_EQ(proper.front()->group, "g0");
    EXPECT_EQ(SinglePoint(*input.front()->object), (PointI{0, 1}));
}

TEST(AlignmentSplit, WithoutARunTheDesignIsSharedAndTheSupplierUnused)
{
    const auto design = Design("CRSR");
    // Calling an empty function would throw, so getting a result at all proves that no colour was
    // asked for.
    const auto parts = SplitShapeListsForAlignment(*design, {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].second, SplitType::Design);
    EXPECT_TRUE(std::equal(parts[0].first->entries().begin(), parts[0].first->entries().end(),
                           design->entries().begin(), design->entries().end()));
    // An empty supplier is an error once a part needs a colour.
    EXPECT_THROW(SplitShapeListsForAlignment(*Design("CAR"), {}), std::bad_function_call);
}

TEST(SatinLikeConversion, WrappersGiveWayToCopiesOfTheirObjects)
{
    using namespace ShapeListObjects::Testing;
    CShapeList design;
    auto add = [&](std::shared_ptr<MyObject> o, const char* group) {
        design.entries().push_back(std::make_shared<MyObjectWrapper>(std::move(o), 5, group));
    };
    // Clones of this column go into the list; the column itself stays outside as the reference for
    // the emboss lines.
    auto column = Ladder<SatinKind>(2);
    AddEmbossLine(*column, 3, 5);
    // Two of the five entries can be converted, "first" and "second". "plain" is no wrapper,
    // "empty" wraps nothing and "uncloneable" wraps an object that yields no copy, so these three
    // have to stay as they are.
    add(std::make_shared<SContinuousSatinLike>(column->Clone()), "first");
    add(column->Clone(), "plain");
    add(std::make_shared<SContinuousSatinLike>(Ladder<TaperedKind>(3)), "second");
    add(std::make_shared<SContinuousSatinLike>(), "empty");
    add(std::make_shared<SContinuousSatinLike>(std::make_unique<Testing::PlainColumn>()), "uncloneable");
    // Keeps the first wrapper alive past the conversion; otherwise its address could be reused and
    // the comparison below would mean nothing.
    const auto held = design.entries().front()->object;

    EXPECT_EQ(ConvertContinuousSatinLikeToPrimitives(design), 2u);
    std::vector<ObjectTypes> types;
    std::vector<std::string> groups;
    for (const auto& e : design.entries()) {
        types.push_back(e->object->ObjectName());
        groups.push_back(e->group);
        EXPECT_EQ(e->flags, 5u);
    }
    EXPECT_EQ(types, (std::vector<ObjectTypes>{ObjectTypes::ContinuousSatin, ObjectTypes::ContinuousSatin,
                                                ObjectTypes::TaperedMotifs, ObjectTypes::ContinuousSatinLike,
                                                ObjectTypes::ContinuousSatinLike}));
    EXPECT_EQ(groups, (std::vector<std::string>{"first", "plain", "second", "empty", "uncloneable"}));
    // A copy, emboss lines included; the old wrapper is untouched.
    const auto& first = *design.entries().front()->object;
    EXPECT_NE(&first, held->GetAsContinuousSatinLike()->GetOneObj());
    EXPECT_EQ(LinesOf(first.GetSelfEmboss()), LinesOf(column->GetSelfEmboss()));
    EXPECT_EQ(ConvertContinuousSatinLikeToPrimitives(design), 0u);
}

namespace {

// One running stitch through the points, in a list of its own.
std::unique_ptr<CShapeList> LineList(const std::vector<PointI>& points)
{
    auto list = std::make_unique<CShapeList>();
    // The constructor takes one count for both arrays, so there must be a type for each point.
    const std::vector<int32_t> types(points.size(), 1);
    list->push_back(std::make_shared<SRunningStitch>(points.data(), types.data(), int32_t(points.size())));
    return list;
}

std::vector<PointI> LinePoints(const CShapeList& list)
{
    return dynamic_cast<const SRunningStitch&>(*list.entries().front()->object).Store().points;
}

} // namespace

TEST(ShapeListTransforms, ScaleRoundsHalvesAwayFromZero)
{
    // 1.5 becomes 2 and -1.5 becomes -2. Rounding halves to even would turn the 0.5 into 0, and
    // rounding them up would turn the -1.5 into -1.
    auto list = LineList({{3, -3}, {1, -1}, {0, 0}, {5, 7}});
    Helpers::ScaleShapeList(*list, 0.5, 0.5);
    EXPECT_EQ(LinePoints(*list), (std::vector<PointI>{{2, -2}, {1, -1}, {0, 0}, {3, 4}}));
    Helpers::ScaleShapeList(*list, 1.0, 1.0);
    EXPECT_EQ(LinePoints(*list), (std::vector<PointI>{{2, -2}, {1, -1}, {0, 0}, {3, 4}}));
    // Each axis has its own factor; the scale keeps large values exact.
    auto big = LineList({{16777217, 3}, {-16777219, 0}});
    // 16777217 is 2^24 + 1, which a float cannot hold, so the scaling has to work in a wider type
    // to return it unchanged.
    Helpers::ScaleShapeList(*big, 1.0, 2.0);
    EXPECT_EQ(LinePoints(*big), (std::vector<PointI>{{16777217, 6}, {-16777219, 0}}));
}

TEST(ShapeListTransforms, ResultsBeyondTheIntRangeBecomeIntMin)
{
    // Twice 2000000000 is past the limit of 2147483647. Both signs end at INT32_MIN, so the sign
    // of an overflowing value is lost.
    auto list = LineList({{2000000000, -2000000000}, {1, 2}});
    Helpers::ScaleShapeList(*list, 2.0, 2.0);
    EXPECT_EQ(LinePoints(*list), (std::vector<PointI>{{INT32_MIN, INT32_MIN}, {2, 4}}));
    Helpers::ScaleShapeList(*list, std::nan(""), 1.0);
    EXPECT_EQ(LinePoints(*list)[1], (PointI{INT32_MIN, 4}));

    QorSoftware::Maths::CMatrix3x3 m;
    // x of the first point becomes 5 * 1e10, out of range. The second point has x = 0 and keeps
    // it, while the NaN translation spoils y in both.
    m.m[0][0] = 1e10f;
    m.m[1][2] = std::numeric_limits<float>::quiet_NaN();
    auto other = LineList({{5, 5}, {0, 0}});
    Helpers::TransformPointsByMatrix(*other, m);
    EXPECT_EQ(LinePoints(*other), (std::vector<PointI>{{INT32_MIN, INT32_MIN}, {0, INT32_MIN}}));
}

TEST(ShapeListTransforms, MatrixWorksInSinglePrecision)
{
    const std::vector<PointI> points{{3, -3}, {0, 0}, {-7, 12}};
    auto list = LineList(points);
    Helpers::TransformPointsByMatrix(*list, QorSoftware::Maths::CMatrix3x3::Identity());
    EXPECT_EQ(LinePoints(*list), points);

    // Translation by 10.5 rounds the positive results away from zero.
    QorSoftware::Maths::CMatrix3x3 shift;
    // 3 + 10.5 = 13.5 becomes 14 and -7 + 10.5 = 3.5 becomes 4. The untouched elements have to
    // default to the identity.
    shift.m[0][2] = 10.5f;
    Helpers::TransformPointsByMatrix(*list, shift);
    EXPECT_EQ(LinePoints(*list), (std::vector<PointI>{{14, -3}, {11, 0}, {4, 12}}));

    // Rows give x and y; the third row is not used.
    QorSoftware::Maths::CMatrix3x3 swap;
    swap.m[0][0] = 0, swap.m[0][1] = 1, swap.m[1][0] = -1, swap.m[1][1] = 0;
    // A perspective divide would show here: for (4, 9) the divisor would be 99 * 4 = 396.
    swap.m[2][0] = 99, swap.m[2][2] = 0;
    auto turned = LineList({{4, 9}});
    Helpers::TransformPointsByMatrix(*turned, swap);
    EXPECT_EQ(LinePoints(*turned), (std::vector<PointI>{{9, -4}}));

    // Past 2^24 a float keeps no odd units.
    auto far = LineList({{16777217, -16777219}});
    // The nearest floats are two apart here and ties go to the even mantissa, so 16777217 drops to
    // 16777216 and -16777219 moves out to -16777220.
    Helpers::TransformPointsByMatrix(*far, QorSoftware::Maths::CMatrix3x3::Identity());
    EXPECT_EQ(LinePoints(*far), (std::vector<PointI>{{16777216, -16777220}}));
}

TEST(ShapeListTransforms, OffsetMovesAndWrapsAround)
{
    const std::vector<PointI> points{{3, -3}, {INT32_MAX, INT32_MIN}};
    auto list = LineList(points);
    Helpers::OffsetShapeList(*list, 0, 0);
    EXPECT_EQ(LinePoints(*list), points);
    // Unlike scale and matrix, the offset wraps: INT32_MAX + 1 gives INT32_MIN. That keeps a move
    // reversible, as the opposite offset shows next.
    Helpers::OffsetShapeList(*list, 1, -1);
    EXPECT_EQ(LinePoints(*list), (std::vector<PointI>{{4, -4}, {INT32_MIN, INT32_MAX}}));
    Helpers::OffsetShapeList(*list, -1, 1);
    EXPECT_EQ(LinePoints(*list), points);
}

TEST(ShapeListTransforms, OneWrapperInTwoListsIsTransformedInBoth)
{
    auto first = LineList({{10, 10}});
    CShapeList second;
    // Passing the wrapper pointer shares the wrapper, whereas passing the object further down
    // makes a new one.
    second.push_back(first->entries().front());
    EXPECT_EQ(second.entries().front(), first->entries().front());
    EXPECT_EQ(first->entries().front().use_count(), 2); // one wrapper, held by both lists
    Helpers::OffsetShapeList(second, 5, 0);
    EXPECT_EQ(LinePoints(*first), (std::vector<PointI>{{15, 10}}));

    // A shared object is wrapped afresh: no flags, no group.
    auto object = first->entries().front()->object;
    second.push_back(object);
    EXPECT_NE(second.entries().back(), first->entries().front());
    EXPECT_EQ(second.entries().back()->object, object);
    EXPECT_EQ(second.entries().back()->flags, 0u);
    EXPECT_TRUE(second.entries().back()->group.empty());
}
