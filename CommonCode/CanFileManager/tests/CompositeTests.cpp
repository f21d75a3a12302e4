/*
 * Tests an object that wraps another one, creates its stitches and then runs one emboss pass over
 * them for each emboss line. Line builds the wrapped EmbossedLine, and Points reads the finished
 * stitch positions from either object's buffer. The first two tests put recording line generators
 * in place before stitching, so the passes can be counted, while the last one uses the real
 * generators and compares the sewn result. The wrapper is also expected to hand threads,
 * conversions and emboss data through to the object inside, and to give plain empty answers when
 * that object has none or is absent.
 */
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/LineObjects.h"
#include "FakeObjects.h"
#include "LineGeneratorFakes.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using FakeObjects::FakeSatinLike;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// A running line with emboss lines and threads of its own.
class EmbossedLine : public SRunningStitch, public IInternalThreads {
public:
    using SRunningStitch::SRunningStitch;
    SelfEmboss emboss;
    // One default thread, so index 0 is the only valid one.
    std::vector<CEmbThread> threads{CEmbThread()};
    const SelfEmboss* GetSelfEmboss() const override { return &emboss; }
    SelfEmboss* GetSelfEmboss() override { return &emboss; }
    uint32_t GetInternalThreadCount() const override { return uint32_t(threads.size()); }
    QorSoftware::optional<CEmbThread> GetInternalThreadAt(uint32_t i) const override
    {
        return i < threads.size() ? QorSoftware::optional<CEmbThread>(threads[i]) : QorSoftware::optional<CEmbThread>();
    }
    bool SetInternalThreadAt(uint32_t i, const CEmbThread& t) override
    {
        // An index past the end changes nothing and is reported as false, which the wrapper must
        // pass on.
        if (i >= threads.size())
            return false;
        threads[i] = t;
        return true;
    }
};

// The default context whose recent window reports at most `cap` stitches, as a full
// window does.
class CappedWindow : public ICreateStitchesContext {
public:
    explicit CappedWindow(uint64_t cap) : m_inner(MakeDefault(1.0, 1.0, {})), m_cap(cap) {}
    // Only the reported number is capped. Add still forwards each stitch to the inner context, so
    // the object's own buffer fills as usual.
    uint64_t GetStitchesCount() const override { return std::min(m_cap, m_inner->GetStitchesCount()); }

    CStitchManagerContext* GetStitchManagerContext() override { return m_inner->GetStitchManagerContext(); }
    ECreateStitchesDivivirion GetAreaDivivirion() const override { return m_inner->GetAreaDivivirion(); }
    void SetAreaDivivirion(ECreateStitchesDivivirion c) override { m_inner->SetAreaDivivirion(c); }
    double GetSx() const override { return m_inner->GetSx(); }
    double GetSy() const override { return m_inner->GetSy(); }
    void SetSx(double v) override { m_inner->SetSx(v); }
    void SetSy(double v) override { m_inner->SetSy(v); }
    const QorSoftware::optional<int32_t>& GetFeltingNeedleLength() const override
    {
        return m_inner->GetFeltingNeedleLength();
    }
    uint64_t GetRecentStitches(uint64_t n, CEmbStitch* out) const override
    {
        // Limits the request to the capped count so that the two answers agree: with a cap of 10,
        // asking for 41 stitches yields no more than 10.
        return m_inner->GetRecentStitches(std::min(n, GetStitchesCount()), out);
    }
    uint64_t GetRecentColours(uint64_t n, CEmbThread* out) const override { return m_inner->GetRecentColours(n, out); }
    void PushCurrentObject(const MyObject* o) override { m_inner->PushCurrentObject(o); }
    void PopCurrentObject() override { m_inner->PopCurrentObject(); }
    uint32_t StitchesInCurrentObject() const override { return m_inner->StitchesInCurrentObject(); }
    void Add(const CEmbStitch& s) override { m_inner->Add(s); }
    void Add(const CEmbThread& c) override { m_inner->Add(c); }
    void Add(const MyObject& o) override { m_inner->Add(o); }
    void SetFeltingNeedleState(const MyObject& o) override { m_inner->SetFeltingNeedleState(o); }
    void SetIsInFeltingBlock(bool b) override { m_inner->SetIsInFeltingBlock(b); }
    bool GetIsInFeltingBlock() const override { return m_inner->GetIsInFeltingBlock(); }
    void PushState() override { m_inner->PushState(); }
    void PopState() override { m_inner->PopState(); }
    void* GetDib() override { return m_inner->GetDib(); }
    uint64_t GetColoursCount() const override { return m_inner->GetColoursCount(); }
    void PopRecentStitches(uint64_t n) override { m_inner->PopRecentStitches(n); }
    void PopRecentColours(uint64_t n) override { m_inner->PopRecentColours(n); }
    void ResetStitchManagerContext() override { m_inner->ResetStitchManagerContext(); }

private:
    std::unique_ptr<ICreateStitchesContext> m_inner;
    uint64_t m_cap;
};

std::vector<PointI> Points(const MyObject& o)
{
    std::vector<PointI> out;
    // Only the positions are kept, so colours and stitch types play no part in the comparisons.
    auto b = o.GetStitchBuffer();
    for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
        out.push_back(s->pt);
    return out;
}

std::unique_ptr<EmbossedLine> Line(size_t points, size_t embossLines)
{
    std::vector<PointI> pts;
    std::vector<ECurvePointType> types;
    for (size_t i = 0; i < points; ++i) {
        // Points lie 10 apart along y = 0. Line(3, 0) is therefore sewn as x 0, 0, 10, 20, the
        // first 0 being the needle down.
        pts.push_back({int32_t(10 * i), 0});
        types.push_back(ECurvePointType::CornerPoint);
    }
    auto l = std::make_unique<EmbossedLine>(pts.data(), types.data(), int32_t(points));
    // Every emboss line is the same short stroke across the start. The fakes only need the number
    // of lines and the two points in each.
    const PointI across[2] = {{0, -5}, {0, 5}};
    const int32_t corners[2] = {1, 1};
    for (size_t i = 0; i < embossLines; ++i)
        l->emboss.AddLine(across, corners, 2, EIsQorBezierCurveAllowed::No);
    return l;
}

} // namespace

TEST(OneObjComposite, EmbossPassesReworkTheWrappedObjectsStitches)
{
    FakeGenerators::Lines lines;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    auto inner = Line(3, 2);
    // Kept because the move below empties inner. The pointer stays good as long as the composite
    // holds the object.
    EmbossedLine* raw = inner.get();
    FakeSatinLike composite(std::move(inner));
    composite.CreateStitches(*ctx);
    EXPECT_FALSE(composite.IsDirty());
    // Needle down and three run stitches, then two passes of one unit each.
    ASSERT_EQ(lines.embosses.size(), 2u);
    EXPECT_EQ(lines.embosses[0].stitches, 4);
    EXPECT_EQ(lines.embosses[0].points, 2u);
    EXPECT_EQ(lines.embosses[1].stitches, 4);
    // Unembossed, the x values would be 0, 0, 10, 20. Each is 2 higher here after two passes, so
    // the second pass worked on the output of the first and did not start again from the plain
    // run.
    EXPECT_EQ(Points(*raw), (std::vector<PointI>{{2, 0}, {2, 0}, {12, 0}, {22, 0}}));
    EXPECT_EQ(Points(composite), Points(*raw));

    // Without emboss lines the wrapped object's stitches stay as they are.
    FakeSatinLike plain(Line(2, 0));
    plain.CreateStitches(*ctx);
    EXPECT_EQ(Points(plain), (std::vector<PointI>{{0, 0}, {0, 0}, {10, 0}}));
}

TEST(OneObjComposite, EmbossCountsTheObjectsOwnStitches)
{
    // A full recent window must not shrink the count handed to the emboss pass.
    FakeGenerators::Lines lines;
    CappedWindow ctx(10);
    // 40 points give 41 stitches with the needle down, well over the window of 10. A count taken
    // from the window would hand 10 to the pass.
    FakeSatinLike composite(Line(40, 1));
    composite.CreateStitches(ctx);
    ASSERT_EQ(lines.embosses.size(), 1u);
    EXPECT_EQ(lines.embosses[0].stitches, 41);
}

TEST(OneObjComposite, ForwardsThreadsAndConversions)
{
    auto inner = Line(3, 0);
    EmbossedLine* raw = inner.get();
    FakeSatinLike composite(std::move(inner));
    EXPECT_EQ(composite.GetInternalThreadCount(), 1u);
    CEmbThread t;
    t.nickName = "gold";
    EXPECT_TRUE(composite.SetInternalThreadAt(0, t));
    // Read through raw to show that the thread reached the wrapped object and was not merely
    // stored in the wrapper.
    EXPECT_EQ(raw->threads[0].nickName, "gold");
    EXPECT_FALSE(composite.SetInternalThreadAt(3, t));
    EXPECT_EQ(composite.ConvertObject(4, 0)->ObjectName(), ObjectTypes::DoubleStitch);
    EXPECT_EQ(composite.GetSelfEmboss(), raw->GetSelfEmboss());

    // SDoubleStitch brings no internal threads here, so the wrapper must answer for it: a count of
    // zero, no thread, and a refused change.
    FakeSatinLike other(std::make_unique<SDoubleStitch>());
    EXPECT_EQ(other.GetInternalThreadCount(), 0u);
    EXPECT_FALSE(other.GetInternalThreadAt(0));
    EXPECT_FALSE(other.SetInternalThreadAt(0, t));
    EXPECT_EQ(other.ConvertObject(37, 0), SDoubleStitch().ConvertObject(37, 0));
    // With nothing wrapped, conversion and emboss data both come back null, so callers have to
    // check before using them.
    FakeSatinLike empty;
    EXPECT_EQ(empty.ConvertObject(3, 0), nullptr);
    EXPECT_EQ(empty.GetSelfEmboss(), nullptr);
}

TEST(OneObjComposite, EmbossedObjectHoldsItsStitchesOnceWithTheCrossingsAdded)
{
    // The installed line generators, no fakes: each emboss pass takes the object's
    // stitches out of its buffer and writes them back with the crossings cut in.
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const std::vector<PointI> run{{0, 0}, {200, 0}};
    const std::vector<ECurvePointType> corners(2, ECurvePointType::CornerPoint);
    FakeSatinLike plain(std::make_unique<EmbossedLine>(run.data(), corners.data(), 2));
    plain.CreateStitches(*ctx);
    const std::vector<PointI> before = Points(plain);
    // Five is the least that keeps the two cuts apart. With five stitches they fall in the gaps
    // 1-2 and 2-3; with four, both would fall in the gap 1-2.
    ASSERT_GE(before.size(), 5u);
    // The middle of a gap, so that the crossing is a new point and does not fall on an existing
    // needle position. Stitches 0 and 1 both sit at the start, which is why the first usable gap
    // is 1-2.
    const int32_t firstCut = (before[1].x + before[2].x) / 2;
    const int32_t secondCut = (before[before.size() - 3].x + before[before.size() - 2].x) / 2;
    // Each round builds a new object and a new context, so neither emboss lines nor stitches carry
    // over from the round before.
    for (size_t lines = 1; lines <= 2; ++lines) {
        auto inner = std::make_unique<EmbossedLine>(run.data(), corners.data(), 2);
        const int32_t types[2] = {1, 1};
        for (size_t i = 0; i < lines; ++i) {
            const int32_t x = i == 0 ? firstCut : secondCut;
            // The stroke runs from y -20 to 20 and the run lies on y = 0, so they meet at exactly
            // (x, 0).
            const PointI across[2] = {{x, -20}, {x, 20}};
            inner->emboss.AddLine(across, types, 2, EIsQorBezierCurveAllowed::No);
        }
        FakeSatinLike composite(std::move(inner));
        auto fresh = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        composite.CreateStitches(*fresh);
        std::vector<PointI> expected = before;
        // Puts the first crossing between stitches 1 and 2. The second is placed counting from the
        // end, between the last but two and the last but one, so this insertion does not disturb
        // its place.
        expected.insert(expected.begin() + 2, PointI{firstCut, 0});
        if (lines == 2)
            expected.insert(expected.end() - 2, PointI{secondCut, 0});
        // Comparing the whole list also catches stitches that were written back a second time or
        // left out.
        EXPECT_EQ(Points(composite), expected) << lines;
    }
}
