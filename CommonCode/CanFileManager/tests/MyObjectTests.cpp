#include "FakeObjects.h"

#include "Qh4Values/EmbStitch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace ShapeListObjects;
using namespace FakeObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

TEST(PointPaths, GetPointMatchesWholePathsOnly)
{
    PairStitch s({0, 0}, {5, 7}, 60);
    const auto one = s.GetPoint("outline.1", {});
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].point, (PointI{5, 7}));
    ASSERT_TRUE((*one)[0].type);
    EXPECT_EQ(*(*one)[0].type, ECurvePointType::CornerPoint);
    EXPECT_EQ((*one)[0].object, &s);
    for (const char* path : {"outline.2", "hole.0", "outline.01", "outline", "outline.", "outlinex.1", ""})
        EXPECT_FALSE(s.GetPoint(path, {})) << path;
}

TEST(PointPaths, HeadTailAndDivision)
{
    const auto ht = StrPointIx("outline.12").HeadTail();
    ASSERT_TRUE(ht);
    EXPECT_EQ(ht->head, "outline");
    EXPECT_EQ(ht->tail, "12");
    ASSERT_TRUE(ht->index);
    EXPECT_EQ(*ht->index, 12);
    EXPECT_FALSE(StrPointIx("outline.x").HeadTail()->index);
    EXPECT_EQ(*StrPointIx("hole.3.-1").HeadTail()->index, -1);
    EXPECT_EQ(StrPointIx("hole.3.-1").HeadTail()->head, "hole.3");
    EXPECT_FALSE(StrPointIx("a.1-2").HeadTail()->index);
    EXPECT_FALSE(StrPointIx("a.99999999999").HeadTail()->index);
    EXPECT_FALSE(StrPointIx("outline").HeadTail());
    EXPECT_FALSE(StrPointIx("").HeadTail());
    EXPECT_EQ((StrPointIx("startEndIndex") / 0).str(), "startEndIndex.0");
    EXPECT_EQ((StrPointIx("hole") / -3).str(), "hole.-3");
}

TEST(PointEnumeration, ChangesAreTakenBackOnlyFromWritableEnumeration)
{
    PairStitch s({0, 0}, {5, 7}, 60);
    s.SetDirty(false);
    s.EnumPointDataRO([](const std::string&, const EnumData& d, const MyObject*) { d.points[0] = {99, 99}; },
                      nullptr, {});
    EXPECT_EQ(s.outline.points[0], (PointI{0, 0}));
    EXPECT_FALSE(s.IsDirty());

    struct Mover : MyObject::IEnumData {
        bool Enum(const std::string& g, EnumData& d, const MyObject*) override
        {
            groups.push_back(g);
            d.points[1] = {1, 2};
            return true;
        }
        std::vector<std::string> groups;
    } mover;
    static_cast<MyObject&>(s).EnumPointData(mover, "outline", {});
    EXPECT_EQ(s.outline.points[1], (PointI{1, 2}));
    EXPECT_TRUE(s.IsDirty());
    static_cast<MyObject&>(s).EnumPointData(mover, "hole", {});
    EXPECT_EQ(mover.groups, (std::vector<std::string>{"outline"}));
}

TEST(PointEnumeration, ParametersFromViewScale)
{
    const EnumPointParameters p(2.0f);
    EXPECT_EQ(p.handleDistance[0], 24.0f);
    EXPECT_EQ(p.handleDistance[1], 60.0f);
    EXPECT_EQ(p.handleDistance[2], 80.0f);
    EXPECT_EQ(p.handleDistance[3], 44.0f);
    EXPECT_FALSE(p.flag);
    EXPECT_EQ(EnumPointParameters().handleDistance[2], 0.0f);
}

// The collector of all points of a list skips auxiliary groups, and in its
// shape-only mode groups that are not the object's own geometry.
TEST(PointEnumeration, FlagBitsSelectGroupsForPointCollection)
{
    struct Groups : Plain<ObjectTypes(28)> {
        PointI pts[3] = {{1, 1}, {2, 2}, {3, 3}};
        void EnumPointData(const EnumCallback& cb, const char*, const EnumPointParameters&) override
        {
            const uint32_t flags[3] = {EnumData::kFlagGeometry, EnumData::kFlagAuxiliary, 0};
            const char* names[3] = {"outline", "startEndIndex", "tilePoint"};
            for (int i = 0; i < 3; ++i) {
                EnumData d;
                d.points = &pts[i];
                d.count = 1;
                d.flags = flags[i];
                cb(names[i], d, this);
            }
        }
    } object;
    auto collect = [&](int mode) {
        std::vector<PointI> out;
        object.EnumPointDataRO(
            [&](const std::string&, const EnumData& d, const MyObject*) {
                if (d.flags & 2)
                    return;
                if (mode == 1 && !(d.flags & 1))
                    return;
                out.insert(out.end(), d.points, d.points + d.count);
            },
            nullptr, {});
        return out;
    };
    EXPECT_EQ(collect(0), (std::vector<PointI>{{1, 1}, {3, 3}}));
    EXPECT_EQ(collect(1), (std::vector<PointI>{{1, 1}}));
}

TEST(ObjectTypeAndCategory, SubTypesFollowWrappersAndAreaParts)
{
    auto area = std::make_unique<FakeArea>();
    EXPECT_EQ(ObjectType(*area, EObjectType::SubType), ObjectTypes::NoObject);
    EXPECT_EQ(ObjectType(*area, EObjectType::TypeId), ObjectTypes::Area);
    area->hasLine = true;
    EXPECT_EQ(ObjectType(*area, EObjectType::SubType), ObjectTypes::NoObject); // switched on, missing
    area->line = std::make_unique<Plain<ObjectTypes::RunningStitch>>();
    EXPECT_EQ(ObjectType(*area, EObjectType::SubType), ObjectTypes::RunningStitch);
    area->hasFill = true;
    area->fill = std::make_unique<FakeSpecialityFill>(3);
    EXPECT_EQ(ObjectType(*area, EObjectType::SubType), ObjectTypes::SpecialityFill3);
    EXPECT_EQ(area->ObjectNameSubType(), ObjectTypes::SpecialityFill3);

    FakeSatinLike wrapper(std::move(area));
    EXPECT_EQ(ObjectType(wrapper, EObjectType::SubType), ObjectTypes::SpecialityFill3);
    FakeSatinLike empty;
    EXPECT_EQ(ObjectType(empty, EObjectType::SubType), ObjectTypes::NoObject);
    EXPECT_EQ(ObjectType(FakeSpecialityFill(0), EObjectType::SubType), ObjectTypes::SpecialityFill0);
    EXPECT_EQ(FakeSpecialityFill(0).ObjectName(), ObjectTypes::SpecialityFill);
}

TEST(ObjectTypeAndCategory, CategoriesByTypeId)
{
    const std::pair<ObjectTypes, uint32_t> cases[] = {
        {ObjectTypes::NormalStitch, 0x10},     {ObjectTypes::Alignment, 0x10},
        {ObjectTypes::DoubleStitchZZR, 0x1},   {ObjectTypes::MotifLine, 0x1},
        {ObjectTypes::ColourStitch, 0x20},     {ObjectTypes::SatinArea, 0x4},
        {ObjectTypes::SatinLine, 0x2},         {ObjectTypes::SpecialityFill2, 0x8},
        {ObjectTypes::CurvedCrosshatchFill, 0x8}, {ObjectTypes::FeatheredSatin, 0x40000002},
        {ObjectTypes::TaperedMotifs, 0x40000001}, {ObjectTypes::AppliqueDrawing, 0x40},
        {ObjectTypes::LegacyCircleColumn, 0},  {ObjectTypes::Group, 0},
        // Types 36 and 37 that are not one-object composites.
        {ObjectTypes::ContinuousSatinLike, 0},
    };
    auto make = [](ObjectTypes t) -> std::unique_ptr<MyObject> {
        struct AnyType : Plain<ObjectTypes::NoObject> {
            ObjectTypes t;
            ObjectTypes ObjectName() const override { return t; }
        };
        auto o = std::make_unique<AnyType>();
        o->t = t;
        return o;
    };
    for (const auto& [type, category] : cases)
        EXPECT_EQ(GetCategory(*make(type), true), category) << uint32_t(type);
}

TEST(ObjectTypeAndCategory, AreaAndWrapperCategories)
{
    auto area = std::make_unique<FakeArea>();
    area->fill = std::make_unique<Plain<ObjectTypes::FillStitch>>();
    area->line = std::make_unique<Plain<ObjectTypes::RunningStitch>>();
    EXPECT_EQ(GetCategory(*area, true), 0x80000000u); // parts switched off
    area->hasFill = area->hasLine = true;
    EXPECT_EQ(GetCategory(*area, false), 0x80000000u);
    EXPECT_EQ(GetCategory(*area, true), 0x80000009u);
    area->appliqueMethod = 2;
    EXPECT_EQ(GetCategory(*area, false), 0x80000040u);

    FakeSatinLike wrapper(std::make_unique<Plain<ObjectTypes::ContinuousSatin>>());
    EXPECT_EQ(GetCategory(wrapper, false), 0x80000000u);
    EXPECT_EQ(GetCategory(wrapper, true), 0xC0000002u);
}

namespace {

void Fill(const MyObject& o, const std::vector<std::pair<PointI, EmbStitchType>>& stitches)
{
    auto b = o.GetStitchBuffer();
    b->Clear();
    for (const auto& [p, t] : stitches)
        b->Add(CEmbStitch(p, t, true, true));
}

std::vector<PointI> Points(const MyObject& o)
{
    auto b = o.GetStitchBuffer();
    std::vector<PointI> out;
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back(s->pt);
    return out;
}

} // namespace

TEST(FeltingNeedle, SplitsLongNormalStitches)
{
    const auto N = EmbStitchType::Stitch;
    struct Case {
        int32_t length;
        std::vector<std::pair<PointI, EmbStitchType>> in;
        std::vector<PointI> out;
    };
    const Case cases[] = {
        {10, {{{0, 0}, N}, {{35, 0}, N}}, {{0, 0}, {10, 0}, {20, 0}, {35, 0}}},
        {10, {{{0, 0}, N}, {{20, 0}, N}}, {{0, 0}, {10, 0}, {20, 0}}},
        {10, {{{0, 0}, N}, {{19, 0}, N}}, {{0, 0}, {19, 0}}},
        {10, {{{0, 0}, N}, {{0, -25}, N}}, {{0, 0}, {0, -10}, {0, -25}}},
        {10, {{{0, 0}, N}, {{15, 15}, N}}, {{0, 0}, {7, 7}, {15, 15}}},
        // Other types are never split, nor a normal stitch right after one.
        {10, {{{0, 0}, EmbStitchType::Trim}, {{50, 0}, N}, {{100, 0}, EmbStitchType::ColourChange}},
         {{0, 0}, {50, 0}, {100, 0}}},
        // A length of 0 or less inserts nothing.
        {0, {{{0, 0}, N}, {{50, 0}, N}}, {{0, 0}, {50, 0}}},
        {-4, {{{0, 0}, N}, {{50, 0}, N}}, {{0, 0}, {50, 0}}},
    };
    for (const auto& c : cases) {
        PairStitch o;
        Fill(o, c.in);
        ApplyFeltingNeedleProcessing(o, c.length);
        EXPECT_EQ(Points(o), c.out) << c.length << " " << c.in.back().first.x;
    }
}

TEST(FeltingNeedle, KeepsColoursAndInsertsPlainStitches)
{
    PairStitch o;
    Fill(o, {{{0, 0}, EmbStitchType::Stitch}, {{30, 0}, EmbStitchType::Stitch}});
    CEmbThread red;
    red.nickName = "red";
    o.GetStitchBuffer()->Add(red);
    ApplyFeltingNeedleProcessing(o, 10);
    auto b = o.GetStitchBuffer();
    ASSERT_EQ(b->GetColours(nullptr, 10), 1u);
    EXPECT_EQ(b->GetColourBuffer().first->nickName, "red");
    const CEmbStitch& inserted = b->BeginStitch()[1];
    EXPECT_EQ(inserted.stitchType, EmbStitchType::Stitch);
    EXPECT_TRUE(inserted.selected && inserted.visible);
    EXPECT_EQ(inserted.stitchData, nullptr);
}

TEST(ObjectBase, VisitorsReachOnlyTheirClass)
{
    struct Visitor : MyObjectVisitorBaseT<PairStitch>, MyObjectVisitorBaseT<const PairStitch> {
        int mutableVisits = 0, constVisits = 0;
        void Visit(PairStitch&) override { ++mutableVisits; }
        void Visit(const PairStitch&) override { ++constVisits; }
    } v;
    PairStitch s;
    Plain<ObjectTypes::JumpStitch> other;
    s.Accept(v);
    static_cast<const MyObject&>(s).AcceptConst(v);
    other.Accept(v);
    other.AcceptConst(v);
    EXPECT_EQ(v.mutableVisits, 1);
    EXPECT_EQ(v.constVisits, 1);
}

TEST(ObjectBase, StitchBufferLockIsRecursiveAndExclusive)
{
    PairStitch s;
    std::optional<StitchBufferHandle> outer;
    outer.emplace(s.GetStitchBuffer());
    {
        auto inner = s.GetStitchBuffer(); // same thread: no deadlock
        inner->Add(CEmbStitch({1, 1}, EmbStitchType::Stitch, true, true));
    }
    std::atomic<bool> got{false};
    std::thread t([&] {
        auto other = s.GetStitchBuffer();
        got = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got);
    outer.reset();
    t.join();
    EXPECT_TRUE(got);
}

TEST(ObjectBase, DefaultsAndNames)
{
    PairStitch s;
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(s.MainStitchingObject(), &s);
    EXPECT_EQ(s.GetSelfEmboss(), nullptr);
    EXPECT_EQ(s.GetAsContinuousSatinLike(), nullptr);
    EXPECT_FALSE(s.DeletePoint("outline.0"));
    std::string path;
    EXPECT_EQ(s.GetLastPoint(&path), &s.outline.points[1]);
    EXPECT_EQ(path, "outline.1");
    EXPECT_EQ(MyObject::GetFilmstripName(ObjectTypes::RunningStitch, true), "Running Stitch");
    EXPECT_EQ(MyObject::GetFilmstripName(ObjectTypes::RunningStitch, false), "Runnin&g Stitch");
    EXPECT_EQ(MyObject::GetFilmstripName(ObjectTypes(9999), false), "???");

    MyObject::KeepAlive keep;
    ObjectTypes seen = ObjectTypes::NoObject;
    const auto r = s.ExposeProperties(
        [&](MyObject&, ObjectTypes t) {
            seen = t;
            return ExposePropertiesResult::Changed;
        },
        keep);
    EXPECT_EQ(r, ExposePropertiesResult::Changed);
    EXPECT_EQ(seen, kPairType);
    EXPECT_NE(PairStitch().ObjectSerial(), s.ObjectSerial());
}

TEST(OneObjComposite, SharesDirtyFlagAndBufferWithTheWrappedObject)
{
    auto inner = std::make_unique<PairStitch>(PointI{1, 2}, PointI{3, 4}, 60);
    PairStitch* raw = inner.get();
    FakeSatinLike wrapper(std::move(inner));
    wrapper.SetDirty(false);
    EXPECT_FALSE(raw->IsDirty());
    raw->SetDirty(true);
    EXPECT_TRUE(wrapper.IsDirty());
    wrapper.SetDirty(false);
    EXPECT_FALSE(wrapper.IsDirty());

    wrapper.GetStitchBuffer()->Add(CEmbStitch({5, 5}, EmbStitchType::Stitch, true, true));
    EXPECT_EQ(raw->GetStitchBuffer()->GetStitches(nullptr, 10), 1u);
    EXPECT_EQ(wrapper.Clone(), nullptr);
    std::string path;
    EXPECT_EQ(*wrapper.GetFirstPoint(&path), (PointI{1, 2}));
    EXPECT_EQ(path, "outline.0");
    FakeSatinLike empty;
    EXPECT_EQ(empty.GetFirstPoint(nullptr), nullptr);
    MyObject::KeepAlive keep;
    EXPECT_EQ(empty.ExposeProperties([](MyObject&, ObjectTypes) { return ExposePropertiesResult::Changed; }, keep),
              ExposePropertiesResult::Unchanged);
}
