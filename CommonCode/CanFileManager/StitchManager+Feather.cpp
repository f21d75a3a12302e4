// Feathered satin: needle points of one side (or both) pushed in and out by a
// reproducible pseudo-random sequence seeded from the object's own points.
#include "CanFileManager/StitchManager+Feather.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

constexpr int kFactorCount = 24;
// Outer factors run from 1.3 to 1.56 and therefore lengthen the stitch; the inner ones run from
// 0.9 to 1.19 and may also shorten it.
constexpr double kFeatherOuterFactors[kFactorCount] = {1.39, 1.35, 1.325, 1.425, 1.35, 1.45, 1.3,  1.35,
                                                      1.35, 1.45, 1.34,  1.3,   1.33, 1.4,  1.41, 1.35,
                                                      1.32, 1.43, 1.31,  1.3,   1.46, 1.34, 1.56, 1.4};
constexpr double kFeatherInnerFactors[kFactorCount] = {1.19, 1.15, 1.025, 1.025, 1.15, 1.15, 0.9,  0.95,
                                                      1.05, 1.05, 1.14,  1.1,   0.93, 0.9,  1.01, 1.05,
                                                      1.1,  1.11, 0.95,  0.9,   1.06, 1.04, 1.11, 1.1};
// Feather type 0 both sides, 1 side 1 only, 2 side 2 only.
constexpr int32_t kFeatherSide[3] = {0, -1, 1};
constexpr uint64_t kSeedMultiplier = 131;

// Scales the vector from anchor to p and writes the result back into the caller's pixel line, so
// later stitches see the moved point. With anchor (0, 0), p (100, 0) and factor 1.39, p becomes
// (139, 0).
void Feather(PointI& p, const PointI& anchor, const double (&factors)[kFactorCount],
             CStitchManager::ChangeLineRand& random)
{
    // Drawn before the equality test: a coinciding pair still uses up one number, which keeps the
    // sequence in step with the number of calls.
    const int32_t draw = random.Next();
    if (p == anchor)
        return;
    const double f = factors[draw % kFactorCount];
    p = {RoundHalfAwayFromZero(anchor.x + f * (double(p.x) - anchor.x)),
         RoundHalfAwayFromZero(anchor.y + f * (double(p.y) - anchor.y))};
}

// The index of one side after each stitch pair: a real step accumulated from 0.
class SideAdvance {
public:
    SideAdvance(double step, int32_t last, bool integral) : m_step(step), m_last(last), m_integral(integral) {}
    int32_t Next(int32_t index)
    {
        if (m_integral)
            return int32_t(std::min<int64_t>(int64_t(index) + int64_t(m_step), m_last));
        // The unrounded total is kept so that rounding errors do not add up. Spans 30 and 20 with
        // spacing 4 give the shorter side a step of 2.667 and the indices 3, 5, 8, while the
        // longer one goes 4, 8, 12.
        m_total += m_step;
        return int32_t(std::min<int64_t>(RoundHalfAwayFromZero(m_total), m_last));
    }

private:
    double m_step;
    double m_total = 0;
    int32_t m_last;
    bool m_integral;
};

// Only entries of type 5 or lower, except 2, become anchors, and these bound the sections. The
// indices start as zeros, so an empty line still yields one index per anchor.
std::vector<int32_t> AnchorIndices(const std::vector<PointI>& line, const ColumnSide& side)
{
    std::vector<PointI> anchors;
    for (const ColumnSideEntry& e : side) {
        const int32_t t = int32_t(e.type);
        if (t <= 5 && t != 2)
            anchors.push_back(e.point);
    }
    std::vector<int32_t> indices(anchors.size(), 0);
    if (!line.empty() && !anchors.empty())
        CStitchManager::GenerateIndices(line.data(), int32_t(line.size()), anchors.data(), int32_t(anchors.size()),
                                        indices.data());
    return indices;
}

std::vector<PointI> SidePixelLine(const ColumnSide& side)
{
    std::vector<PointI> points;
    std::vector<int32_t> types;
    for (const ColumnSideEntry& e : side) {
        points.push_back(e.point);
        types.push_back(int32_t(e.type));
    }
    CCurveRep rep(points.data(), PointTypeView(types.data()), points.size(), false);
    return rep.Polyline(true).first;
}

class CFeatherContinuous final : public IFeatherContinuous {
public:
    void FeatherContinuous(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                           int32_t spacing, int32_t stitchLength, int32_t featherType) override
    {
        FeatherContinuousOutput(ctx, points, types, count, spacing, stitchLength, featherType);
    }
};

} // namespace

// Only 15 bits of the state are returned, so the result is 0 to 32767 and can be used with % as a
// table index. A seed of 0 first gives 38, which picks factor 14.
int32_t CStitchManager::ChangeLineRand::Next()
{
    seed = seed * 214013u + 2531011u;
    return int32_t((seed >> 16) & 0x7FFF);
}

uint64_t FeatherSeed(const PointI* points, const int32_t* types, int32_t count)
{
    uint64_t seed = uint64_t(int64_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const int64_t type = types ? types[i] : 0;
        // Going through int64_t sign-extends negative coordinates, and unsigned arithmetic makes
        // overflow wrap. One point (2, 3) of type 0 gives ((1 * 131 + 2) * 131 + 3) * 131 =
        // 2282806.
        seed = ((seed * kSeedMultiplier + uint64_t(int64_t(points[i].x))) * kSeedMultiplier +
                uint64_t(int64_t(points[i].y))) *
                   kSeedMultiplier +
               uint64_t(type);
    }
    return seed;
}

void CStitchManager::FeatherStitchOutPut(std::vector<PointI>& out, const PointI& from, const PointI& to,
                                         int32_t stitchLength)
{
    const int32_t step = std::max(stitchLength, kMinFeatherStep);
    std::vector<PointI> line(size_t(QorSoftware::Maths::GetPointsInLineCount(from, to)));
    const int K = QorSoftware::Maths::GetPointsInLine(from, to, line.data());
    if (out.empty() || out.back() != from)
        out.push_back(from);
    // With K = 11 and a step of 4, pixels 4 and 8 are placed before the end point. A step that
    // lands on the end point gives a duplicate, which FeatherContinuousOutput removes.
    for (int64_t i = step; i < K; i += step)
        out.push_back(line[size_t(i)]);
    out.push_back(to);
}

// Sews one section as a zigzag: side 1 to side 2, advance side 1, back to it, advance side 2. a
// and b are the last valid indices of the sides, and both arrays are modified.
void CStitchManager::FeatherStitch(std::vector<PointI>& out, int32_t a, int32_t b, PointI* side1, PointI* side2,
                                   int32_t spacing, int32_t stitchLength, int32_t sideCode, ChangeLineRand& random,
                                   bool openEnd, int32_t, int32_t)
{
    if (!side1 || !side2 || a < 0 || b < 0)
        return;
    const int32_t s = std::max(spacing, kMinFeatherStep);
    const bool equal = a == b;
    // The longer side moves by the full spacing and the shorter one in proportion, so both arrive
    // at their ends together. Two spans of 0 leave the loop before a step is used.
    SideAdvance advance1(a > b ? double(s) : double(a) * s / b, a, equal);
    SideAdvance advance2(a > b ? double(b) * s / a : double(s), b, equal);
    int32_t h = 0, g = 0, l = 0;
    for (;;) {
        // Side 2 must be moved before the stitch to it is written. l alternates the tables, and
        // side 1 uses the opposite one, so long and short stitches take turns.
        if (g < b && h < a && sideCode >= 0)
            Feather(side2[g], side1[h], l == 1 ? kFeatherOuterFactors : kFeatherInnerFactors, random);
        if (g == b && h == a)
            break;
        FeatherStitchOutPut(out, side1[h], side2[g], stitchLength);
        h = advance1.Next(h);
        if (sideCode <= 0)
            Feather(side1[h], side2[g], l == 1 ? kFeatherInnerFactors : kFeatherOuterFactors, random);
        FeatherStitchOutPut(out, side2[g], side1[h], stitchLength);
        g = advance2.Next(g);
        l = 1 - l;
    }
    // An open end leaves out the closing stitch, because the next section starts at this same pair
    // of pixels.
    if (!openEnd)
        FeatherStitchOutPut(out, side1[a], side2[b], stitchLength);
}

void FeatherContinuousOutput(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                             int32_t spacing, int32_t stitchLength, int32_t featherType)
{
    if (!points || count <= 0)
        return;
    // Without types the points are a column of the program curve form.
    std::vector<int32_t> zeros;
    if (!types)
        zeros.assign(size_t(count), 0);
    const ColumnSides sides =
        ExtractColumnSides(points, PointTypeView(types ? types : zeros.data()), uint64_t(count), false);
    std::vector<PointI> line1 = SidePixelLine(sides.first), line2 = SidePixelLine(sides.second);
    const std::vector<int32_t> index1 = AnchorIndices(line1, sides.first), index2 = AnchorIndices(line2, sides.second);
    // One generator serves all sections, so each continues the sequence of the one before, and
    // equal input gives equal stitches.
    CStitchManager::ChangeLineRand random{FeatherSeed(points, types, count)};
    // A feather type below 0 acts as 0 and one above 2 acts as 2.
    const int32_t sideCode = kFeatherSide[std::clamp(featherType, 0, 2)];
    // Sections pair the anchors of both sides; a side with fewer ends the column.
    const size_t sections = std::min(index1.size(), index2.size());
    std::vector<PointI> out;
    for (size_t s = 1; s < sections; ++s) {
        const int32_t a = index1[s] - index1[s - 1], b = index2[s] - index2[s - 1];
        CStitchManager::FeatherStitch(out, a, b, line1.data() + index1[s - 1], line2.data() + index2[s - 1], spacing,
                                      stitchLength, sideCode, random, s + 1 != sections, 0, 0);
    }
    // Stitches share their end points and sections meet at common pixels, so equal neighbours are
    // dropped before anything reaches the context.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    for (const PointI& p : out)
        ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
}

IFeatherContinuous& DefaultFeatherContinuous()
{
    static CFeatherContinuous generator;
    return generator;
}

} // namespace ShapeListObjects
