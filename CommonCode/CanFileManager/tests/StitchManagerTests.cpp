#include "FakeObjects.h"

#include "CanFileManager/StitchManager.h"
#include "CanFileManager/ThreadColourLookup.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace FakeObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

struct Written {
    PointI p;
    EmbStitchType type;
    bool first, visible;
    bool operator==(const Written&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Written& w)
{
    return os << "(" << w.p.x << "," << w.p.y << " t" << int(w.type) << " " << w.first << w.visible << ")";
}

// A context with one object on its stack; Out() lists what reached the object.
struct Manager : ::testing::Test {
    PairStitch object;
    std::unique_ptr<ICreateStitchesContext> ctx = ICreateStitchesContext::MakeDefault(1, 1, {});
    Manager() { ctx->PushCurrentObject(&object); }

    void Seed(PointI p, EmbStitchType t = EmbStitchType::Stitch)
    {
        ctx->Add(CEmbStitch(p, t, true, true));
        object.GetStitchBuffer()->Clear();
    }
    std::vector<Written> Out() const
    {
        std::vector<Written> out;
        auto b = object.GetStitchBuffer();
        for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
            out.push_back({s->pt, s->stitchType, s->selected, s->visible});
        return out;
    }
    std::vector<PointI> Points() const
    {
        std::vector<PointI> out;
        for (const auto& w : Out())
            out.push_back(w.p);
        return out;
    }
};

constexpr auto N = EmbStitchType::Stitch;

} // namespace

TEST_F(Manager, SplitStitches)
{
    struct Case {
        int length;
        std::vector<PointI> points;
    };
    const Case cases[] = {
        {30, {{10, 0}, {20, 0}, {30, 0}}},
        {32, {{10, 0}, {20, 0}, {32, 0}}},
        {37, {{10, 0}, {20, 0}, {30, 0}, {37, 0}}},
        {5, {{5, 0}}},
    };
    for (const auto& c : cases) {
        object.GetStitchBuffer()->Clear();
        CStitchManager::StitchOutPut(*ctx, {0, 0}, {c.length, 0}, N, EmbStitchType::Trim, 10.0);
        EXPECT_EQ(Points(), c.points) << c.length;
        EXPECT_EQ(Out().back().type, EmbStitchType::Trim);
        EXPECT_EQ(Out().front().type, c.points.size() > 1 ? N : EmbStitchType::Trim);
    }
    object.GetStitchBuffer()->Clear();
    CStitchManager::StitchOutPut(*ctx, {4, 4}, {4, 4}, N, N, 10.0);
    EXPECT_TRUE(Out().empty());
}

TEST_F(Manager, StitchFromThePreviousStitchOrAlone)
{
    CStitchManager::StitchOutPut(*ctx, {7, 7}, N, EmbStitchType::Trim, 10.0);
    EXPECT_EQ(Out(), (std::vector<Written>{{{7, 7}, EmbStitchType::Trim, true, true}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::StitchOutPut(*ctx, {7, 27}, N, N, 10.0);
    EXPECT_EQ(Points(), (std::vector<PointI>{{7, 17}, {7, 27}}));
}

TEST_F(Manager, PolylinesSkipRepeatsAndTriple)
{
    const PointI pts[] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(CStitchManager::PolylineOutPut(*ctx, {0, 0}, pts, 4, N, false), (PointI{10, 10}));
    EXPECT_EQ(Points(), (std::vector<PointI>{{10, 0}, {10, 10}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::PolylineOutPut(*ctx, {0, 0}, pts, 2, N, true);
    EXPECT_EQ(Points(), (std::vector<PointI>{{10, 0}, {0, 0}, {10, 0}}));
    EXPECT_EQ(CStitchManager::PolylineOutPut(*ctx, {3, 3}, pts, 0, N, false), (PointI{3, 3}));
}

TEST_F(Manager, PointSetsStartAfreshAfterAColourChange)
{
    const std::vector<PointI> pts = {{0, 0}, {0, 30}};
    const double limits[] = {100.0, 10.0};
    Seed({50, 0}, EmbStitchType::ColourChange);
    CStitchManager::StitchOutPutPointSet(*ctx, pts, limits);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {0, 10}, {0, 20}, {0, 30}}));

    object.GetStitchBuffer()->Clear();
    Seed({50, 0});
    CStitchManager::StitchOutPutPointSet(*ctx, pts, limits);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}, {0, 10}, {0, 20}, {0, 30}}));
    CStitchManager::StitchOutPutPointSet(*ctx, {}, limits);
}

TEST_F(Manager, NeedleDownRules)
{
    CStitchManager::EnsureNeedleDown(*ctx, {1, 1}, EIsFirstStitch::No); // nothing before
    CStitchManager::EnsureNeedleDown(*ctx, {1, 1}, EIsFirstStitch::Auto); // no stitch in the object yet
    EXPECT_EQ(Out(), (std::vector<Written>{{{1, 1}, N, true, false}}));
    CStitchManager::EnsureNeedleDown(*ctx, {1, 1}, EIsFirstStitch::No); // previous normal stitch there
    CStitchManager::EnsureNeedleDown(*ctx, {2, 2}, EIsFirstStitch::No); // elsewhere
    CStitchManager::EnsureNeedleDown(*ctx, {2, 2}, EIsFirstStitch(7));
    EXPECT_EQ(Out().size(), 2u);
    CStitchManager::EnsureNeedleDown(*ctx, {2, 2}, EIsFirstStitch::Yes);
    EXPECT_EQ(Out().size(), 3u);
    CStitchManager::AddNeedlePoint(*ctx, {99, 99}, {5, 5});
    EXPECT_EQ(Out().back(), (Written{{5, 5}, N, true, true}));
}

TEST_F(Manager, ColourChangesAndStops)
{
    CEmbThread red;
    red.nickName = "red";
    CStitchManager::ColourOutPut(*ctx, red);
    CStitchManager::StopOutPut(*ctx, "x");
    EXPECT_TRUE(Out().empty());
    EXPECT_EQ(object.GetStitchBuffer()->GetColours(nullptr, 9), 0u);

    Seed({4, 5});
    CStitchManager::ColourOutPut(*ctx, red);
    CStitchManager::StopOutPut(*ctx, "change the fabric");
    const auto out = Out();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (Written{{4, 5}, EmbStitchType::ColourChange, true, true}));
    EXPECT_EQ(out[1].type, EmbStitchType::Stop);
    auto b = object.GetStitchBuffer();
    auto* stop = dynamic_cast<const QorSoftware::Qh4::StopData*>(b->BeginStitch()[1].GetEmbStitchData());
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text, "change the fabric");
    EXPECT_EQ(b->GetColours(nullptr, 9), 1u);
}

TEST_F(Manager, FixedTies)
{
    Seed({100, 100});
    CStitchManager::TieStitch(*ctx, 2, nullptr);
    EXPECT_EQ(Points(), (std::vector<PointI>{{100, 100}, {108, 100}, {102, 100}, {106, 100}, {100, 100}}));
    EXPECT_FALSE(Out()[0].visible); // the needle-down stitch

    object.GetStitchBuffer()->Clear();
    CStitchManager::TieStitch(*ctx, 11, nullptr);
    EXPECT_EQ(Out().size(), 1u); // only the needle-down stitch

    auto empty = ICreateStitchesContext::MakeDefault(1, 1, {});
    PairStitch o;
    empty->PushCurrentObject(&o);
    CStitchManager::TieStitch(*empty, 0, nullptr);
    EXPECT_EQ(o.GetStitchBuffer()->GetStitches(nullptr, 9), 0u);
}

TEST_F(Manager, AutomaticTies)
{
    Seed({0, 0});
    Seed({100, 0});
    CStitchManager::AutoTieStitch(*ctx, nullptr);
    EXPECT_EQ(Points(), (std::vector<PointI>{{92, 0}, {98, 0}, {94, 0}, {100, 0}}));

    auto same = ICreateStitchesContext::MakeDefault(1, 1, {});
    PairStitch o;
    same->PushCurrentObject(&o);
    for (int i = 0; i < 6; ++i)
        same->Add(CEmbStitch({0, 0}, N, true, true));
    o.GetStitchBuffer()->Clear();
    CStitchManager::AutoTieStitch(*same, nullptr);
    std::vector<PointI> pts;
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        pts.push_back(s->pt);
    EXPECT_EQ(pts, (std::vector<PointI>{{-6, -6}, {-1, -1}, {-4, -4}, {0, 0}}));

    object.GetStitchBuffer()->Clear();
    Seed({50, 50});
    const PointF down{0, 1};
    CStitchManager::AutoTieStitch(*ctx, &down);
    EXPECT_EQ(Points(), (std::vector<PointI>{{50, 58}, {50, 52}, {50, 56}, {50, 50}}));
}

TEST_F(Manager, AlignmentMarks)
{
    Seed({0, 0});
    CStitchManager::AlignmentStitch(*ctx, 0);
    EXPECT_EQ(Points(), (std::vector<PointI>{{-50, 0}, {0, 0}, {50, 0}, {0, 0}, {0, -50}, {0, 0}, {0, 50}, {0, 0}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::AlignmentStitch(*ctx, 262);
    EXPECT_TRUE(Out().empty());
    CStitchManager::AlignmentStitch(*ctx, 261);
    EXPECT_EQ(Points(), (std::vector<PointI>{{0, 0}}));
    object.GetStitchBuffer()->Clear();
    CStitchManager::AlignmentStitch(*ctx, 3);
    EXPECT_EQ(Points(), (std::vector<PointI>{{50, 0}, {0, 0}, {0, -50}, {0, 0}}));
}

TEST(StitchManagerGeometry, WidenStitch)
{
    PointI a{0, 0}, b{100, -50};
    CStitchManager::WidenStitch(a, b, 10);
    EXPECT_EQ(a, (PointI{-10, 5}));
    EXPECT_EQ(b, (PointI{110, -55}));
    PointI c{0, 0}, d{7, 7};
    CStitchManager::WidenStitch(c, d, 10);
    EXPECT_EQ(c, (PointI{0, 0})); // 0.7 truncates to 0
}

TEST(DefaultThreads, SelectorsAndIndependentCopies)
{
    using QorSoftware::ELookupThread;
    using QorSoftware::LookupThreadZorw;
    struct Case {
        int selector;
        const char* code;
        const char* name;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, "2605", "Goldenlite", 0x49CCFF}, {1, "2481", "Hazel", 0x0B59A8},
        {2, "2527", "Soldier Blue", 0xB14300}, {7, "2527", "Soldier Blue", 0xB14300},
    };
    for (const auto& c : cases) {
        const CEmbThread t = LookupThreadZorw(ELookupThread(c.selector));
        EXPECT_EQ(t.serialNumber, c.code);
        EXPECT_EQ(t.nickName, c.name);
        EXPECT_EQ(t.manufacturerName, "Robison-Anton Rayon 40");
        ASSERT_EQ(t.colours.size(), 1u);
        EXPECT_EQ(t.colours[0].rgb, c.colour);
        EXPECT_EQ(t.threadWeight, 40);
        EXPECT_EQ(t.materialType, QorSoftware::Qh4::MaterialType::Rayon);
        EXPECT_EQ(t.colourEffect, nullptr);
        const auto record = QorSoftware::LookupThreadZorv(ELookupThread(c.selector));
        EXPECT_STREQ(record.name, c.name);
        EXPECT_EQ(record.weightIndex, 5u);
    }
    CEmbThread copy = LookupThreadZorw(ELookupThread::Gradient1);
    copy.nickName = "changed";
    EXPECT_EQ(LookupThreadZorw(ELookupThread::Gradient1).nickName, "Goldenlite");
}
