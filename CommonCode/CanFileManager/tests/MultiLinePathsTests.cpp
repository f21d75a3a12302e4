#include "CanFileManager/MultiLinePointPaths.h"
#include "PointTypeNames.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;

namespace {

MyObjPtsWithCorners Line(int n, ECurvePointType last = K)
{
    MyObjPtsWithCorners l;
    for (int i = 0; i < n; ++i) {
        l.points.push_back({10 * i, i});
        l.types.push_back(i + 1 == n ? last : K);
    }
    return l;
}

std::vector<std::string> Enumerated(Private::MyObjMultiLines* store, const std::string& search, bool answer = false,
                                    ECornerizeLastPoints cornerize = ECornerizeLastPoints::No, bool* result = nullptr)
{
    std::vector<std::string> out;
    const bool r = EnumDataFnWithExactSearch(
        [&](const std::string& path, EnumData& d, const MyObject*) {
            out.push_back(path + "/" + std::to_string(d.count));
            EXPECT_EQ(d.type, EnumData::Type::OpenLine);
            EXPECT_EQ(d.intTypes, nullptr);
            return answer;
        },
        store, "emboss", search, EnumData::Type::OpenLine, 0, nullptr, cornerize);
    if (result)
        *result = r;
    return out;
}

} // namespace

TEST(MultiLinePaths, EnumerationByExactPath)
{
    Private::MyObjMultiLines store;
    store.lines = {Line(3), Line(4)};
    bool result = true;
    EXPECT_EQ(Enumerated(&store, "", false, ECornerizeLastPoints::No, &result),
              (std::vector<std::string>{"emboss.0/3", "emboss.1/4"}));
    EXPECT_FALSE(result);
    EXPECT_EQ(Enumerated(&store, "emboss.1"), (std::vector<std::string>{"emboss.1/4"}));
    for (const char* none : {"emboss.2", "emboss.1.0", "emboss.", "emboss"}) {
        EXPECT_TRUE(Enumerated(&store, none, true, ECornerizeLastPoints::No, &result).empty()) << none;
        EXPECT_FALSE(result);
    }
    Enumerated(&store, "", true, ECornerizeLastPoints::No, &result);
    EXPECT_TRUE(result);

    // An empty line keeps its number; cornerizing stores the corner even when the
    // callback answers false.
    store.lines = {Line(0), Line(3, C)};
    EXPECT_EQ(Enumerated(&store, "", false, ECornerizeLastPoints::Yes), (std::vector<std::string>{"emboss.1/3"}));
    EXPECT_EQ(store.lines[1].types.back(), K);
    store.lines = {Line(3, C)};
    Enumerated(&store, "", false, ECornerizeLastPoints(7));
    EXPECT_EQ(store.lines[0].types.back(), C);
    EXPECT_TRUE(Enumerated(nullptr, "").empty());
    Private::MyObjMultiLines empty;
    EXPECT_TRUE(Enumerated(&empty, "").empty());

    // The data points into the store.
    EnumDataFnWithExactSearch(
        [](const std::string&, EnumData& d, const MyObject*) {
            d.points[0] = {-1, -1};
            return true;
        },
        &store, "emboss", "", EnumData::Type::OpenLine, 0, nullptr, ECornerizeLastPoints::No);
    EXPECT_EQ(store.lines[0].points[0], (PointI{-1, -1}));
}

TEST(MultiLinePaths, AddAndReplaceLines)
{
    using R = EPointHelperResult;
    const auto no = EIsQorBezierCurveAllowed::No;
    const auto add = EModifyPointGroupOperation::Add;
    const auto replace = EModifyPointGroupOperation::Replace;
    const PointI pts[3] = {{0, 0}, {5, 5}, {9, 0}};
    const ECurvePointType corners[3] = {K, C, K};
    const ECurvePointType bezier[3] = {BC, H, BC};
    Private::MyObjMultiLines store;
    struct Case {
        const char* path;
        const ECurvePointType* types;
        int32_t count;
        EModifyPointGroupOperation op;
        R result;
        size_t lines;
    } cases[] = {
        {"emboss", corners, 3, add, R::Done, 1},       {"emboss.7", corners, 2, add, R::Done, 2},
        {"emboss", corners, 0, add, R::Refused, 2},     {"emboss", nullptr, 3, add, R::Refused, 2},
        {"emboss", bezier, 3, add, R::Refused, 2},      {"emboss.1", corners, 3, replace, R::Done, 2},
        {"emboss.2", corners, 3, replace, R::Refused, 2}, {"emboss", corners, 3, replace, R::Refused, 2},
        {"emboss.0", corners, 3, EModifyPointGroupOperation(5), R::Refused, 2},
        {"vadadAderLine.0", corners, 3, add, R::NotMine, 2}, {"embo", corners, 3, add, R::NotMine, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModifyPointGroup_MultiLine(c.path, "emboss", &store, pts, c.types, c.count, c.op, no), c.result)
            << c.path;
        EXPECT_EQ(store.lines.size(), c.lines) << c.path;
    }
    EXPECT_EQ(store.lines[1].points.size(), 3u);
    EXPECT_EQ(ModifyPointGroup_MultiLine("emboss", "emboss", nullptr, pts, corners, 3, add, no), R::Refused);
    EXPECT_THROW(ModifyPointGroup_MultiLine("emboss.99999999999", "emboss", &store, pts, corners, 3, replace, no),
                 std::out_of_range);
}

TEST(MultiLinePaths, DeletePointsOfALine)
{
    using R = EPointHelperResult;
    Private::MyObjMultiLines store;
    store.lines = {Line(3), Line(4)};
    auto del = [&](const char* path) { return DeletePoint_MultiLine(path, "emboss.", &store, {2, 6}, true); };
    EXPECT_EQ(del("emboss.0.1"), R::Done);
    EXPECT_EQ(store.lines[0].points.size(), 2u);
    EXPECT_EQ(del("emboss.0.1"), R::Refused); // two points must stay
    EXPECT_EQ(del("emboss..1.0"), R::Refused); // strict: not the first point
    EXPECT_EQ(del("emboss.1.3"), R::Refused);  // nor the last
    EXPECT_EQ(del("emboss..1.2"), R::Done);
    EXPECT_EQ(store.lines[1].points, (std::vector<PointI>{{0, 0}, {10, 1}, {30, 3}}));
    EXPECT_EQ(del("emboss.1x1"), R::Done); // one character behind the digits, whatever it is
    for (const char* path : {"emboss.x", "emboss.5.1", "emboss.1", "emboss."})
        EXPECT_EQ(del(path), R::Refused) << path;
    EXPECT_EQ(del("vadadAderLine.0.1"), R::NotMine);
    EXPECT_EQ(DeletePoint_MultiLine("emboss.0.1", "emboss.", nullptr, {2, 6}, true), R::Refused);
}
