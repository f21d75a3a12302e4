// Cardinal and corner/non-corner Bezier path nodes: break-up into pieces, their chunks,
// cloning, and the conversions to Bezier geometry.
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Draw/PathConversions.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes JoinBytes(std::initializer_list<Bytes> parts)
{
    // Parts are appended in the order given, so an expected chunk can be spelled out field by
    // field. An empty part adds nothing.
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes LE32(std::uint32_t v)
{
    // Lowest byte first whatever the host's byte order: 0x01020304 gives 04 03 02 01. Each cast
    // keeps only the low eight bits of the shifted value.
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

Bytes FloatBytes(std::initializer_list<float> fs)
{
    Bytes b;
    for (float f : fs) {
        std::uint32_t u;
        // Copies the bit pattern rather than converting the value, and avoids reading a float
        // through an integer pointer. For 1.0f, u is 0x3F800000, which LE32 turns into 00 00 80
        // 3F.
        std::memcpy(&u, &f, 4);
        const Bytes one = LE32(u);
        b.insert(b.end(), one.begin(), one.end());
    }
    return b;
}

template <class T>
Bytes WrittenBy(const T& writer)
{
    // A fresh stream for each call, so the result holds just what this writer put out.
    Archivers::MemoryStreamRW out;
    writer(out);
    return out.Bytes();
}

Bytes ChunkBytes(const CNode& node)
{
    return WrittenBy([&](IArchiverStream& out) { node.WriteChunk(out); });
}

// "CNNC": a state per letter; point i is (i, i * i) unless given.
CCurve<StatesCornerNonCorner> CurveOf(const std::string& states, std::vector<PointF> points = {})
{
    CCurve<StatesCornerNonCorner> c;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // The state string sets the length: surplus points are ignored and missing ones are filled
        // in, so "CCC" alone gives (0, 0), (1, 1), (2, 4). x grows with each default point, so no
        // two are equal, and tests can tell from a point which index it came from.
        c.points.push_back(i < points.size() ? points[i] : PointF{float(i), float(i * i)});
        // Any letter other than C counts as a non-corner, so a typing slip in a state string does
        // not show up as an error.
        c.states.push_back(states[i] == 'C' ? Corner : NonCorner);
    }
    return c;
}

template <class Path>
std::unique_ptr<Path> PathWith(const std::string& states, std::vector<PointF> points = {})
{
    auto path = std::make_unique<Path>();
    path->curves.push_back(CurveOf(states, std::move(points)));
    return path;
}

// A node chunk of type and version around a body.
Bytes NodeChunkOf(std::uint16_t type, std::uint16_t version, const Bytes& body)
{
    // The header is eight bytes: two of type, two of version and four of size. The size counts the
    // header too, so an empty body still gives 8.
    return JoinBytes({{std::uint8_t(type), std::uint8_t(type >> 8), std::uint8_t(version), std::uint8_t(version >> 8)},
                      LE32(static_cast<std::uint32_t>(8 + body.size())),
                      body});
}

// The node basics of an identity transform, an object id of 0x11 and the name "C".
Bytes BasicsC()
{
    // 24 bytes of floats, 16 of id and 4 of name, the last two being the letter C (0x43). NamedC
    // gives a path the same name and id, so the two have to be changed together or the byte
    // comparisons fail.
    return JoinBytes({FloatBytes({1, 0, 0, 0, 1, 0}), Bytes(16, 0x11), {0x01, 0x00, 0x43, 0x00}});
}

Bytes DefaultFillAndLine()
{
    // Taken from the properties' own writers, so the tests built on this check where fill and line
    // stand in a node chunk, not how their bytes are laid out.
    return JoinBytes({WrittenBy([](IArchiverStream& o) { FillProperties{}.WriteChunk(o); }),
                      WrittenBy([](IArchiverStream& o) { LineProperties{}.WriteChunk(o); })});
}

template <class Path>
std::unique_ptr<Path> NamedC(std::unique_ptr<Path> path)
{
    path->SetName(L"C");
    UUID id;
    id.fill(0x11);
    path->SetObjectID(id);
    return path;
}

template <class Path>
std::uint32_t ReadNode(Path& path, const Bytes& bytes, std::uint64_t* endPos = nullptr)
{
    // The stream starts at the chunk's first byte, so the position handed back through endPos is
    // the number of bytes the reader moved over. It is set whatever the result, which lets the
    // callers check where a skipped or failed read stopped.
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    const std::uint32_t r = path.ReadChunk(in, nullptr);
    if (endPos)
        *endPos = in.GetPos();
    return r;
}

} // namespace

// Each piece starts on the point where the one before it ended: the seven points of CNNNNNC give 0
// to 3 and 3 to 6. Two non-corners are needed to make a cubic, so the single one in CNC is joined
// by straight lines instead. Corners are not required at the ends, as NNNN shows.
TEST(CornerPaths, CornerNonCornerRunsSplitIntoPolylinesAndWholeCubics)
{
    using Piece = std::pair<PathCurveType, std::vector<int>>;
    struct Case {
        std::string states;
        std::vector<Piece> pieces; // point indices
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"C", {}},
        {"CCC", {{PathCurveLine, {0, 1}}, {PathCurveLine, {1, 2}}}},
        {"CNC", {{PathCurveLine, {0, 1}}, {PathCurveLine, {1, 2}}}},
        {"CNNC", {{PathCurveCubic, {0, 1, 2, 3}}}},
        {"CNNNNNC", {{PathCurveCubic, {0, 1, 2, 3}}, {PathCurveCubic, {3, 4, 5, 6}}}},
        {"NNNN", {{PathCurveCubic, {0, 1, 2, 3}}}},
        // p7 gives nothing; p8 starts a polyline that never grows.
        {"CNNCNNNNC", {{PathCurveCubic, {0, 1, 2, 3}}, {PathCurveCubic, {3, 4, 5, 6}}}},
        // The pending line is drawn before the cubic that follows it.
        {"CCNNC", {{PathCurveLine, {0, 1}}, {PathCurveCubic, {1, 2, 3, 4}}}},
        {"CNNCC", {{PathCurveCubic, {0, 1, 2, 3}}, {PathCurveLine, {3, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states);
        const auto curve = CurveOf(c.states);
        const CurveSections got = SplitUpCornerNonCornerCurve(curve);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].second, c.pieces[k].first) << k;
            std::vector<PointF> want;
            for (int i : c.pieces[k].second)
                want.push_back(curve.points[i]);
            // Exact equality is right here because the pieces carry source points unchanged;
            // nothing is computed.
            EXPECT_EQ(got[k].first, want) << k;
        }
        // The Bezier kind breaks up by the same rule.
        CBezierPath path;
        path.curves.push_back(curve);
        EXPECT_EQ(path.BreakupCurveAtIndex(0), got);
        // An index past the last curve gives no pieces rather than an error.
        EXPECT_TRUE(path.BreakupCurveAtIndex(1).empty());
    }
}

TEST(CornerPaths, PiecesAreTheWholeRunsCutIntoLinesAndCubicsOfFour)
{
    // The pieces come from a walk without lists; the whole runs, built with their
    // pending polylines, cut into pieces are its oracle. Random states, some missing
    // at the end of the list and some of no known value.
    std::mt19937 random(262);
    // The seed is fixed and the draws are plain remainders of the engine's output, so the round
    // number printed on failure leads back to the same curve on each run.
    for (int round = 0; round < 5000; ++round) {
        CCurve<StatesCornerNonCorner> curve;
        const std::size_t n = random() % 25;
        for (std::size_t i = 0; i < n; ++i)
            curve.points.push_back({float(i), float(random() % 100)});
        // About one round in six gets a list of 0 to n states, which may be shorter than the
        // points. The + 1 lets the full length occur and keeps the remainder defined when n is 0.
        const std::size_t states = random() % 6 == 0 ? random() % (n + 1) : n;
        for (std::size_t i = 0; i < states; ++i)
            curve.states.push_back(random() % 30 == 0 ? StatesCornerNonCorner(9)
                                   : random() % 3 == 0 ? Corner
                                                       : NonCorner);
        CurveSections cut;
        for (const CurveSection& run : SplitUpCornerNonCornerCurveIntoRuns(curve)) {
            const std::vector<PointF>& q = run.first;
            // The distance between the starts of neighbouring pieces, which is one less than the
            // points in a piece because they share their joint. A cubic run of seven points is cut
            // at 0 and 3, giving 0 to 3 and 3 to 6.
            const std::size_t step = run.second == PathCurveCubic ? 3 : 1;
            // j + step is the index of the piece's last point, so leftover points that cannot fill
            // a piece are dropped. Adding on the left instead of subtracting from size() keeps an
            // empty run from wrapping round to a huge unsigned value.
            for (std::size_t j = 0; j + step < q.size(); j += step)
                cut.emplace_back(std::vector<PointF>(q.begin() + j, q.begin() + j + step + 1), run.second);
        }
        ASSERT_EQ(SplitUpCornerNonCornerCurve(curve), cut) << round;
    }
}

TEST(CornerPaths, SmoothKindsBreakUpIntoTheCubicsOfTheCallbackChain)
{
    // The pieces come straight from the chain's walk; the chain of the std::function
    // form, cut into cubics of four, is their oracle (bit for bit). Random corners,
    // open and closed (ends within 0.01) curves, short state lists.
    std::mt19937 random(262);
    // The engine's sequence is laid down by the C++ standard but the distribution's is not, so the
    // same round may hold another curve under a different standard library.
    std::uniform_real_distribution<float> coordinate(-300, 300);
    for (int round = 0; round < 3000; ++round) {
        CCurve<StatesCornerNonCorner> curve;
        const std::size_t n = random() % 30;
        for (std::size_t i = 0; i < n; ++i) {
            curve.points.push_back({coordinate(random), coordinate(random)});
            curve.states.push_back(random() % 3 == 0 ? Corner : NonCorner);
        }
        // Copies the first point onto the last so that the ends meet exactly; random coordinates
        // would hardly ever do so, and the wrap-around case would go untested.
        if (n >= 3 && random() % 2 == 0)
            curve.points.back() = curve.points.front();
        // Leaves one point without a state, to check that the kinds stop at the shorter of the two
        // lists.
        if (n > 0 && random() % 6 == 0)
            curve.states.pop_back();
        const std::vector<PointF>& p = curve.points;
        const std::vector<StatesCornerNonCorner>& st = curve.states;
        // Only points that have a state take part. A ring that lost its last state therefore loses
        // its closing point as well, and its ends no longer meet.
        const auto count = static_cast<std::uint32_t>(std::min(p.size(), st.size()));
        for (const auto behaviour : {Maths::OpenEnds, Maths::WrapAroundIfEndsMeet}) {
            const std::vector<PointF> chain = Maths::QorCurveToPolyCubicBezier2(
                [&](std::uint32_t i) { return p[i]; }, [&](std::uint32_t i) { return st[i] == Corner; }, count,
                behaviour);
            CurveSections want;
            // A chain of m cubics has 3m + 1 points, since neighbours share an anchor: ten points
            // pass the test for k = 0, 1 and 2. An empty chain gives no pieces.
            for (std::size_t k = 0; 3 * k + 3 < chain.size(); ++k)
                want.emplace_back(std::vector<PointF>(chain.begin() + 3 * k, chain.begin() + 3 * k + 4), PathCurveCubic);
            CurveSections got;
            // The end behaviour is fixed by the kind of path: the cardinal path leaves its ends
            // open, the curve path wraps round when they meet.
            if (behaviour == Maths::OpenEnds) {
                CCardinalPath path;
                path.curves.push_back(curve);
                got = path.BreakupCurveAtIndex(0);
            } else {
                CQorCurvePath path;
                path.curves.push_back(curve);
                got = path.BreakupCurveAtIndex(0);
            }
            ASSERT_EQ(got.size(), want.size()) << round;
            // Compares bits, which is stricter than ==: a zero of the other sign would fail here.
            // Both ways must therefore do the same arithmetic in the same order, not merely come
            // close.
            for (std::size_t k = 0; k < got.size(); ++k)
                ASSERT_EQ(std::memcmp(got[k].first.data(), want[k].first.data(), 4 * sizeof(PointF)), 0) << round;
            EXPECT_EQ(CornerCurveToPolyCubicBezier(curve, behaviour), chain) << round;
        }
    }
}

TEST(CornerPaths, CardinalCurvesBreakUpAsOpenSplinesWithTensionPointSix)
{
    // From StoreIIExpected.py: the cardinal example through four points.
    const auto path = PathWith<CCardinalPath>("CNNC", {{0, 0}, {10, 0}, {20, 10}, {30, 10}});
    const CurveSections pieces = path->BreakupCurveAtIndex(0);
    // Three cubics stored as one chain, so piece k starts at want[3 * k]. The controls beside an
    // inner anchor lie 0.2 times (next - previous) away, 0.2 being a third of the tension: at (10,
    // 0) that is 0.2 x (20, 10) = (4, 2), giving (6, -2) and (14, 2).
    const std::vector<PointF> want = {{0, 0},  {3, -0.75f}, {6, -2},  {10, 0},       {14, 2},
                                      {16, 8}, {20, 10},    {24, 12}, {27, 10.75f}, {30, 10}};
    ASSERT_EQ(pieces.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(pieces[k].second, PathCurveCubic);
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_NEAR(pieces[k].first[j].x, want[3 * k + j].x, 1e-5) << k << " " << j;
            EXPECT_NEAR(pieces[k].first[j].y, want[3 * k + j].y, 1e-5) << k << " " << j;
        }
    }
    EXPECT_TRUE(path->BreakupCurveAtIndex(1).empty());
    // One point makes no cubic, so an existing curve can also give an empty result.
    EXPECT_TRUE(PathWith<CCardinalPath>("C")->BreakupCurveAtIndex(0).empty());

    // A closed cardinal curve keeps open ends; the curve path closes across the seam.
    const std::vector<PointF> ring = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const auto cardinal = PathWith<CCardinalPath>("NNNNN", ring);
    const auto curvePath = PathWith<CQorCurvePath>("NNNNN", ring);
    const CurveSections open = cardinal->BreakupCurveAtIndex(0), closed = curvePath->BreakupCurveAtIndex(0);
    ASSERT_FALSE(open.empty());
    ASSERT_EQ(open.size(), closed.size());
    // The number of pieces is the same either way; the difference shows in the first control
    // point, which on the closed curve also depends on the neighbour across the seam.
    EXPECT_NE(open.front().first[1], closed.front().first[1]);
}

TEST(CornerPaths, CurvesAreAppendedFromEitherPointForm)
{
    CCardinalPath cardinal;
    const PointI ints[] = {{1, 2}, {3, 4}, {5, 6}};
    // Any non-zero flag means a corner, negative values included; only 0 is a non-corner.
    const int flags[] = {7, 0, -1};
    cardinal.AddCurve(ints, flags, 3);
    ASSERT_EQ(cardinal.GetCurveCount(), 1u);
    EXPECT_EQ(cardinal.curves[0].points, (std::vector<PointF>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(cardinal.curves[0].states, (std::vector<StatesCornerNonCorner>{Corner, NonCorner, Corner}));
    CBezierPath bezier;
    bezier.AddSplitUpCurve(std::vector<PointI>{{1, 2}, {3, 4}}, {Corner, NonCorner});
    EXPECT_EQ(bezier.curves[0].points, (std::vector<PointF>{{1, 2}, {3, 4}}));
    EXPECT_EQ(bezier.curves[0].states, (std::vector<StatesCornerNonCorner>{Corner, NonCorner}));
}

// Point i takes bit i % 8 of state byte i / 8, lowest bit first. Corners at 0, 3 and 7 give 1 + 8
// + 128 = 0x89, and the ninth point lands in bit 0 of the next byte. The points are all alike so
// that only the count and the state bytes vary.
TEST(CornerPaths, CurveRecordsPackEightStatesToAByte)
{
    // Corners at 0, 3 and 7: 0b10001001; a ninth point, a corner, opens a second byte.
    const auto eight = CurveOf("CNNCNNNC", std::vector<PointF>(8, PointF{1, -2}));
    const auto nine = CurveOf("CNNCNNNCC", std::vector<PointF>(9, PointF{1, -2}));
    Bytes pointsOf8, pointsOf9;
    for (int i = 0; i < 9; ++i) {
        const Bytes p = FloatBytes({1, -2});
        if (i < 8)
            pointsOf8.insert(pointsOf8.end(), p.begin(), p.end());
        pointsOf9.insert(pointsOf9.end(), p.begin(), p.end());
    }
    EXPECT_EQ(WrittenBy([&](IArchiverStream& o) { WriteChunk(eight, o, true); }),
              JoinBytes({{0x08,         // eight points
                          0x89},        // states: bits 0, 3, 7 set (corners)
                         pointsOf8}));  // x, y as floats
    EXPECT_EQ(WrittenBy([&](IArchiverStream& o) { WriteChunk(nine, o, true); }),
              JoinBytes({{0x09,         // nine points
                          0x89, 0x01},  // states: the ninth point's bit in a second byte
                         pointsOf9}));
}

TEST(CornerPaths, ChunksAreWrittenByteForByte)
{
    const Bytes curve = JoinBytes({{0x01,   // one curve
                                    0x02,   // two points
                                    0x03},  // both corners
                                   FloatBytes({1, 2, 3, 4})});
    // Version 1 puts the curves straight after these fields. Version 2 inserts its flags word
    // between the name and the fill, so its expected bytes below cannot reuse this head.
    const Bytes head = JoinBytes({BasicsC(), DefaultFillAndLine()});

    auto cardinal = NamedC(PathWith<CCardinalPath>("CC", {{1, 2}, {3, 4}}));
    EXPECT_EQ(ChunkBytes(*cardinal), NodeChunkOf(0x0110, 1, JoinBytes({head, curve})));

    // The flag 0x10 asks for version 2 and a flags word of just that bit.
    cardinal->SetFlags(0x11);
    const Bytes v2 = NodeChunkOf(0x0110, 2,
                                 JoinBytes({BasicsC(), {0x10, 0x00, 0x00, 0x00}, DefaultFillAndLine(), curve}));
    EXPECT_EQ(ChunkBytes(*cardinal), v2);
    // Reads the same bytes back, so that writer and reader are held to one layout.
    CCardinalPath back;
    EXPECT_EQ(ReadNode(back, v2), 0u);
    EXPECT_EQ(back.GetFlags(), 0x10u); // bit 0 is not stored
    EXPECT_EQ(back.GetName(), L"C");
    EXPECT_EQ(back.curves[0].points, cardinal->curves[0].points);

    auto bezier = NamedC(PathWith<CBezierPath>("CC", {{1, 2}, {3, 4}}));
    bezier->SetFlags(0x10); // the Bezier kind keeps no flags
    EXPECT_EQ(ChunkBytes(*bezier), NodeChunkOf(0x0111, 1, JoinBytes({head, curve})));

    // No curves: the count byte 00 ends the chunk.
    const auto empty = NamedC(MakeBezierPath());
    EXPECT_EQ(ChunkBytes(*empty), NodeChunkOf(0x0111, 1, JoinBytes({head, {0x00}})));
    CBezierPath emptyBack;
    // Puts a curve in the target beforehand: the reader has to replace the curves, not add to
    // them, for the count to come back as 0.
    emptyBack.curves.emplace_back();
    EXPECT_EQ(ReadNode(emptyBack, ChunkBytes(*empty)), 0u);
    EXPECT_EQ(emptyBack.GetCurveCount(), 0u);
}

TEST(CornerPaths, ReadersFollowTheVersionRules)
{
    const Bytes curve = JoinBytes({{0x01, 0x02, 0x03}, FloatBytes({1, 2, 3, 4})});
    const Bytes v1Body = JoinBytes({BasicsC(), DefaultFillAndLine(), curve});
    // Version 0: six floats of transform, no object id or name.
    const Bytes v0Body = JoinBytes({FloatBytes({2, 0, 5, 0, 3, 7}), DefaultFillAndLine(), curve});
    struct Case {
        const char* name;
        std::uint16_t type;
        std::uint16_t version;
        Bytes body;
        std::uint32_t result;
    };
    const std::vector<Case> cases = {
        {"Bezier version 0", 0x0111, 0, v0Body, 0},
        {"Bezier version 1", 0x0111, 1, v1Body, 0},
        {"Bezier version 2 is skipped", 0x0111, 2, v1Body, Chunks::kReadWarningSkipped},
        {"cardinal version 0", 0x0110, 0, v0Body, 0},
        {"cardinal version 3 is skipped", 0x0110, 3, v1Body, Chunks::kReadWarningSkipped},
        {"cardinal version 65535 is skipped", 0x0110, 0xFFFF, v1Body, Chunks::kReadWarningSkipped},
        {"another type", 0x0113, 1, v1Body, Chunks::kReadErrorUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes chunk = NodeChunkOf(c.type, c.version, c.body);
        std::unique_ptr<CPathBaseT<StatesCornerNonCorner>> path;
        // The first letter of the case name picks the reader, so a new row for the Bezier kind has
        // to start with a capital B; all other names go to the cardinal reader.
        if (c.name[0] == 'B')
            path = MakeBezierPath();
        else
            path = MakeCardinalPath();
        // Kept from before the read because a version 0 chunk holds no object id, and the path
        // must then keep the one it has.
        const UUID before = path->GetObjectID();
        std::uint64_t end = 0;
        EXPECT_EQ(ReadNode(*path, chunk, &end), c.result);
        // Even a chunk that is refused is stepped over by its stored size, so the stream stands
        // ready for whatever follows it. The path's contents are not checked in these cases.
        if (c.result != 0) {
            EXPECT_EQ(end, chunk.size()); // moved over by the size
            continue;
        }
        ASSERT_EQ(path->GetCurveCount(), 1u);
        EXPECT_EQ(path->curves[0].points, (std::vector<PointF>{{1, 2}, {3, 4}}));
        if (c.version == 0) {
            // No name is stored in version 0, so the path still has its default one.
            EXPECT_EQ(path->GetName(), L"Path");
            EXPECT_EQ(path->GetObjectID(), before);
            EXPECT_EQ(path->GetTransform().m[0][2], 5);
            EXPECT_EQ(path->GetTransform().m[1][2], 7);
        } else {
            EXPECT_EQ(path->GetName(), L"C");
        }
    }
    // Three bytes cannot fill the eight-byte header, so the read ends as truncated before there is
    // any size to skip by.
    EXPECT_EQ(ReadNode(*MakeBezierPath(), Bytes{0x11, 0x01, 0x01}), Chunks::kReadWarningTruncated);
}

TEST(CornerPaths, TheCardinalReaderMovesToTheChunkEndAndTheBezierReaderStaysAfterItsLastCurve)
{
    const Bytes body = JoinBytes({BasicsC(), DefaultFillAndLine(), {0x01, 0x02, 0x03}, FloatBytes({1, 2, 3, 4})});
    // Three bytes that no field accounts for. NodeChunkOf counts them in the stored size, so the
    // chunk's end and the end of its last curve lie three bytes apart.
    const Bytes padded = JoinBytes({body, {0xAA, 0xBB, 0xCC}});
    std::uint64_t end = 0;
    CCardinalPath cardinal;
    EXPECT_EQ(ReadNode(cardinal, NodeChunkOf(0x0110, 1, padded), &end), 0u);
    EXPECT_EQ(end, 8 + padded.size());
    CBezierPath bezier;
    EXPECT_EQ(ReadNode(bezier, NodeChunkOf(0x0111, 1, padded), &end), 0u);
    // The three extra bytes are still unread here, so after a Bezier chunk the stream position
    // cannot be taken for the end of the chunk.
    EXPECT_EQ(end, 8 + body.size());
}

TEST(CornerPaths, AClonedPathSharesItsExtensionObjectsAndCopiesItsCurves)
{
    auto path = PathWith<CCardinalPath>("CNNC");
    path->fill.kind = 3;
    path->fill.extension = std::make_shared<GenericDUveFill>(4, Bytes{1, 2});
    path->line.style = 5;
    path->line.extension = std::make_shared<GenericDUveLine>(2, Bytes{3});
    path->SetFlags(0x10);
    CGroup parent;
    // The parent takes over ownership in the next line and leaves path empty, so the raw pointer
    // is fetched first. It stays valid while the parent holds the node.
    auto* held = path.get();
    parent.ChildAdd(std::shared_ptr<CNode>(std::move(path)));
    const std::unique_ptr<CNode> clone = held->Clone();
    auto* copy = dynamic_cast<CCardinalPath*>(clone.get());
    ASSERT_TRUE(copy);
    // Comparing shared pointers compares addresses: both paths refer to one extension object, not
    // to two equal ones.
    EXPECT_EQ(copy->fill.extension, held->fill.extension);
    EXPECT_EQ(copy->line.extension, held->line.extension);
    EXPECT_EQ(copy->curves[0].points, held->curves[0].points);
    EXPECT_EQ(copy->GetFlags(), 0x10u);
    // The source hangs under a group, but its clone starts out detached.
    EXPECT_EQ(copy->GetParent(), nullptr);
    // Changes the copy alone; if the two shared their points, the source would change as well and
    // the next check would fail.
    copy->curves[0].points[0] = {99, 99};
    EXPECT_NE(held->curves[0].points[0], copy->curves[0].points[0]);
    EXPECT_TRUE(dynamic_cast<CBezierPath*>(PathWith<CBezierPath>("CC")->Clone().get()));
}

TEST(CornerPaths, OnlyTheSuiteKindsTestTheirPiecesAgainstARectangle)
{
    const auto curvePath = PathWith<CQorCurvePath>("CC", {{0, 0}, {10, 0}});
    // With the line off, only the bare geometry counts, so the segment along y = 0 misses the
    // rectangle that starts at y = 1.
    curvePath->line.enabled = false;
    EXPECT_TRUE(curvePath->PathOverlapsRect({5, -1, 1, 2}));
    EXPECT_TRUE(curvePath->PathOverlapsRect({10, 0, 5, 5})); // touching
    EXPECT_FALSE(curvePath->PathOverlapsRect({0, 1, 10, 5}));
    curvePath->line.enabled = true; // width 5 reaches y = 5
    EXPECT_TRUE(curvePath->PathOverlapsRect({0, 1, 10, 5}));
    EXPECT_FALSE(MakeQorCurvePath()->PathOverlapsRect({0, 0, 1, 1}));
    // The cardinal kind says yes even to a rectangle far from its points (0, 0) and (1, 1), so for
    // this kind a true result is no proof of an overlap.
    EXPECT_TRUE(PathWith<CCardinalPath>("CC")->PathOverlapsRect({1000, 1000, 1, 1}));
}

TEST(PathConversions, CardinalRunsBecomeBezierRunsThatShareTheirJoiningPoints)
{
    // All corners: the same points, all corners.
    const auto corners = PathWith<CCardinalPath>("CCC");
    corners->SetName(L"n");
    corners->SetFlags(3);
    const auto a = ConvertCardinalToBezierPath(*corners);
    EXPECT_EQ(a->curves[0].points, corners->curves[0].points);
    EXPECT_EQ(a->curves[0].states, corners->curves[0].states);
    EXPECT_EQ(a->GetName(), L"n");
    // The flags pass to the Bezier path in memory, although that kind leaves them out when its
    // chunk is written.
    EXPECT_EQ(a->GetFlags(), 3u);

    // One run of four: the cardinal example, its inner anchors on the source points.
    const std::vector<PointF> src = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};
    const auto run = ConvertCardinalToBezierPath(*PathWith<CCardinalPath>("CNNC", src));
    const auto& c = run->curves[0];
    // Four points make three cubics, and 3 x 3 + 1 = 10 points once the shared anchors are counted
    // once. Source point i is found at index 3 * i.
    ASSERT_EQ(c.points.size(), 10u);
    EXPECT_EQ(c.points[3], src[1]);
    EXPECT_EQ(c.points[6], src[2]);
    EXPECT_NEAR(c.points[1].y, -0.75f, 1e-6);
    EXPECT_NEAR(c.points[8].y, 10.75f, 1e-6);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(c.states[i], i == 0 || i == 9 ? Corner : NonCorner) << i;

    // A line then two runs: 2 + 9 + 9 points, never a joining point twice.
    const auto mixed = ConvertCardinalToBezierPath(*PathWith<CCardinalPath>("CCNNCNNC"));
    const auto& m = mixed->curves[0];
    ASSERT_EQ(m.points.size(), 20u);
    for (std::size_t i = 1; i < m.points.size(); ++i)
        EXPECT_NE(m.points[i], m.points[i - 1]) << i;
    // Indices 0 and 1 are the line and 2 to 10 the first run, so index 10 is source point 4, the
    // corner where the two runs meet. It stays a corner although it lies inside the new curve.
    EXPECT_EQ(m.states[10], Corner);
    EXPECT_EQ(m.states.back(), Corner);

    const auto single = ConvertCardinalToBezierPath(*PathWith<CCardinalPath>("C"));
    // A curve too short to draw is kept as an empty one instead of being dropped, so the curve
    // count still agrees with the source.
    ASSERT_EQ(single->GetCurveCount(), 1u);
    EXPECT_TRUE(single->curves[0].points.empty());
}

TEST(PathConversions, CornerCurvesBecomePointTriplesWithTheSeamSmoothedOnClosedCurves)
{
    const std::vector<PointF> src = {{0, 0}, {10, 0}, {20, 10}, {30, 10}};
    const auto triples = ConvertCardinalToQorBezierPath(*PathWith<CCardinalPath>("CNNC", src));
    ASSERT_EQ(triples->GetCurveCount(), 1u);
    const auto& t = triples->curves[0];
    // Each source point becomes a control, an anchor and a control, hence 4 x 3 = 12 with the
    // anchors at 3 * k + 1. Unlike the plain Bezier form, the outer controls of the first and last
    // anchor are stored too.
    ASSERT_EQ(t.points.size(), 12u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(t.points[3 * k + 1], src[k]);
        EXPECT_EQ(t.states[3 * k], ControlPoint);
        EXPECT_EQ(t.states[3 * k + 2], ControlPoint);
    }
    EXPECT_EQ(t.states[1], CornerAnchor);
    EXPECT_EQ(t.states[10], CornerAnchor);

    // A closed ring of smooth points: the end triples' controls come from the spline
    // through (0, 10), (0, 0), (10, 0): (0, 0) -/+ 0.2 x (10, -10).
    const std::vector<PointF> ring = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    CGroup parent;
    parent.SetTransform(Maths::CMatrix3x3::Translation(5, 6));
    auto smooth = PathWith<CQorCurvePath>("NNNNN", ring);
    auto* smoothHeld = smooth.get();
    parent.ChildAdd(std::shared_ptr<CNode>(std::move(smooth)));
    const auto closed = ConvertQorCurvePathToQorBezierPath(*smoothHeld);
    // The result is given the source's parent, so its CTM includes the group's translation by (5,
    // 6). It refers to that group, so the group must outlive any such use.
    EXPECT_EQ(closed->GetParent(), &parent);
    EXPECT_EQ(closed->GetCTM().m[0][2], 5);
    const auto& r = closed->curves[0].points;
    ASSERT_EQ(r.size(), 15u);
    // The first and last triples stand on the same point of the ring, so both must have the same
    // controls for the seam to be smooth.
    for (std::size_t at : {std::size_t(0), r.size() - 3}) {
        EXPECT_NEAR(r[at].x, -2, 1e-5);
        EXPECT_NEAR(r[at].y, 2, 1e-5);
        EXPECT_NEAR(r[at + 2].x, 2, 1e-5);
        EXPECT_NEAR(r[at + 2].y, -2, 1e-5);
    }
    // Starting and ending at corners: the controls MakeFromQorCurve gave.
    const auto cornered = ConvertQorCurvePathToQorBezierPath(*PathWith<CQorCurvePath>("CNNNC", ring));
    const auto plain = ConvertCardinalToQorBezierPath(*PathWith<CCardinalPath>("CNNNC", ring));
    EXPECT_EQ(cornered->curves[0].points, plain->curves[0].points);
    EXPECT_EQ(plain->GetParent(), nullptr);
}

TEST(PathConversions, ACardinalPathBecomesACurvePathWithCornerEnds)
{
    auto cardinal = PathWith<CCardinalPath>("NNNN");
    // A curve of a single point, whose first and last state are the same entry.
    cardinal->curves.push_back(CurveOf("N"));
    cardinal->SetFlags(0x11);
    cardinal->SetName(L"k");
    cardinal->fill.kind = 2;
    CGroup parent;
    auto* held = cardinal.get();
    parent.ChildAdd(std::shared_ptr<CNode>(std::move(cardinal)));
    const auto curve = MakeQorCurveFromCardinalPath(*held);
    ASSERT_EQ(curve->GetCurveCount(), 2u);
    // The first and last states are turned into corners whatever they were, while the inner ones
    // are kept: NNNN becomes CNNC, and the lone N becomes C. The points are not touched.
    EXPECT_EQ(curve->curves[0].states, (std::vector<StatesCornerNonCorner>{Corner, NonCorner, NonCorner, Corner}));
    EXPECT_EQ(curve->curves[0].points, held->curves[0].points);
    EXPECT_EQ(curve->curves[1].states, (std::vector<StatesCornerNonCorner>{Corner}));
    // The source's flags 0x11 and its parent are left behind, while name and fill are carried
    // over. Code that needs the new path in the same group has to add it there itself.
    EXPECT_EQ(curve->GetFlags(), 0u);
    EXPECT_EQ(curve->GetParent(), nullptr);
    EXPECT_EQ(curve->GetName(), L"k");
    EXPECT_EQ(curve->fill.kind, 2);
}
