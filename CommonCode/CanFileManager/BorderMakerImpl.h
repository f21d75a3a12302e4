#pragma once
// The built-in satin border maker: the line is thinned, turned into a smoothed pixel
// line with a direction per pixel, cut into straight, curved, corner and short sections
// and each section sewn as zigzag pairs between the A rail (left of the direction of
// travel) and the B rail; the ends are then mitred and a tram-line underlay put first.
#include "CanFileManager/BorderMaker.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/LineObjects.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace QorSoftware {

class CBorderMaker::Maker final : public CBorderMaker::IImpl {
public:
    using PointI = CommonTypes::PointI;
    using PointPair = std::pair<PointI, PointI>; // A side, B side

    static constexpr int32_t kUnderlayStep = 15;           // 1.5 mm
    static constexpr int32_t kSmallestUnderlayWidth = 20;  // 2.0 mm
    static constexpr uint32_t kFirstSeed = 1000;
    static constexpr int64_t kFirstLastRandom = ShapeListObjects::kSatinBorderFirstRandom;
    static constexpr size_t kReservedNeedlePoints = 2000;
    static constexpr size_t kReservedUnderlayPairs = 50;
    static constexpr int32_t kDirectionFilterPasses = 20;
    // Curves longer than this many corner lengths are sewn in pieces.
    static constexpr int32_t kLongCurveCornerLengths = 4;

    Maker();

    void SetupPoints(const PointI* points, const int32_t* types, int32_t count, int32_t width, int32_t density,
                     MotifRun::EQorCurveHandling handling, uint32_t underlay) override;
    // One border per maker: a second call adds to the first one's points.
    std::vector<PointI> MakeBorder(const optional<MiteredEndParams>& front,
                                   const optional<MiteredEndParams>& back) override;
    void SetLastRandom(int64_t* lastRandom) override;

    bool isClosedCurveLine() const;
    void SimplifyCurve();
    void GetSplitSections();
    void CreateStitchesBySection();
    void AddPointPairForUnderlay(const PointI& a, const PointI& centre, const PointI& b, bool flag);

    // Section stitchers: each appends to the needle points from the side given and
    // returns the side it ends on.
    // The first pixel's rung: its points (A, B), the needle points that reach it, its underlay pair.
    void EnterSection(const Section& section, Side side, PointI& A, PointI& B);
    Side StitchSimpleSection(const Section& section, Side side);
    Side StitchSimpleSection(const PointI& A0, const PointI& B0, const PointI& A1, const PointI& B1, Side side);
    Side StitchAngularSection(const Section& section, Side side);
    Side StitchTiltSimpleSection(const Section& section, Side side);
    Side StitchLongCurveSection(const Section& section, Side side);
    Side StitchFirstHalfCorner(const Section& section, Side side);
    Side StitchSecondHalfCorner(const Section& section, Side side);
    void SplitLongCurvedSection(const Section& section, CArray_MFC<int32_t>& splits) const;

    // On a sharp turn (one rail moving 50 times more than the other) the stitch ending
    // on the slow rail is shortened by a drawn factor; prevA and prevB follow.
    void ShortenStitchesOnSharpTurn(double lengthA, double lengthB, PointI& newA, PointI& newB, PointI& prevA,
                                    PointI& prevB);
    static void KeepPointInDistance(PointI& point, PointI anchor, double limit);
    // The rail pair at the centre for the direction, its half width times factor.
    void GetOffsetedPoints(const PointI& centre, const double& direction, PointI& outA, PointI& outB,
                           double factor) const;

    std::vector<PointI> MakeTramlineUnderlay(const PointI& start) const;
    static void StitchOutAtFixedSteps(std::vector<PointI>& points, const PointI& from, const PointI& to,
                                      const int32_t& step);

    const std::vector<PointI>& ControlPoints() const { return m_points; }
    const std::vector<Section>& Sections() const { return m_sections; }
    std::vector<PointI>& NeedlePoints() { return m_needlePoints; }
    const std::vector<PointPair>& UnderlayPairs() const { return m_underlayPairs; }
    const std::deque<bool>& UnderlayFlags() const { return m_underlayFlags; }
    uint32_t Underlay() const { return m_underlay; }

private:
    int32_t CornerLength() const; // W: the pixels given to each half of a corner

    std::vector<PointI> m_points;
    std::vector<int32_t> m_types;
    int32_t m_count = 0;
    int32_t m_width = 0;
    int32_t m_density = 1;
    MotifRun::EQorCurveHandling m_handling = MotifRun::EQorCurveHandling::CornerFlagCurve;
    bool m_simplify = true;
    std::vector<Section> m_sections;
    uint32_t m_underlay = 0;
    std::vector<PointI> m_needlePoints;
    std::vector<PointPair> m_underlayPairs;
    std::deque<bool> m_underlayFlags;
    int32_t m_underlayStep = kUnderlayStep;
    uint32_t m_seed = kFirstSeed;
    int64_t m_ownLastRandom = kFirstLastRandom;
    int64_t* m_lastRandom = &m_ownLastRandom;
};

// The end steps of a mitred border, in the order the maker runs them.
namespace BorderEnds {

using CommonTypes::PointI;
using PointPair = CBorderMaker::Maker::PointPair;
using ShapeListObjects::LineEndMiterTypeImpl;

// Shapes the needle points of one end of zone length L round the end point P; the back
// end is given reversed (its last needle point first).
void ShapeNeedlePoints(std::vector<PointI>& needles, LineEndMiterTypeImpl kind, int32_t L, PointI P, bool back);
// Draws needle points 1 ... k - 1 together into a point and drops needle point 0.
void PointedEnd(std::vector<PointI>& needles, int32_t k);
// The centre length from the first pair to each of the leading pairs, up to the first
// beyond L; when that one lies more than 10 units beyond, a pair is put in at L.
std::vector<double> MeasureUnderlay(std::vector<PointPair>& pairs, std::deque<bool>& flags, int32_t L);
// Narrows the pairs within L to the end's shape and drops those that vanish.
void TrimUnderlay(const std::vector<double>& lengths, std::vector<PointPair>& pairs, std::deque<bool>& flags,
                  int32_t L, LineEndMiterTypeImpl kind, double widthTenth);

} // namespace BorderEnds

// Shared arithmetic of the border code: halves rounded away from zero, point sums that
// cannot overflow.
namespace BorderGeometry {

using CommonTypes::PointI;

constexpr double kPi = 3.14159265358979323846;

int32_t Round(double v);
// a + (dx, dy), saturating at the int range.
PointI Add(PointI a, int64_t dx, int64_t dy);
// Midpoint with integer halves truncating toward zero.
PointI Mid(PointI a, PointI b);
double Distance(PointI a, PointI b);
// The miter factor of a joint that turns by a degrees: 1 for no turn, at most 3.
double MiterFactor(double a);
// Signed area test: (m - p) x (x - p).
int64_t Cross(PointI p, PointI m, PointI x);
// The bisector direction of the chords A-P and P-B.
double GetTangentDirection(PointI A, PointI P, PointI B);
// The signed turn at P in degrees: 180 less the interior angle at P, positive when the
// line turns towards its B side.
double TurningAngle(PointI A, PointI P, PointI B);

} // namespace BorderGeometry

} // namespace QorSoftware
