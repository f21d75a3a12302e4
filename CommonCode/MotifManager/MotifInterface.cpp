/*
 * Turns an outline and a chosen motif into running-stitch points. The setters keep their values in
 * m_impl; a generating call has SetupMotifCreator load the motif and run the maker, then passes
 * the maker's points to RunningStitch. Fitting to the length reruns the maker with other spacings
 * to bring the last motif to the line's end. Mitred ends first lengthen the stored outline and
 * afterwards squeeze the finished stitches. Outline and motif have to be set before generating,
 * and a call may write running length, spacing and the cached motif back into m_impl.
 */
#include "MotifManager/MotifInterface.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/Base64.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "MotifManager/MotifMiteredEnds.h"
#include "MotifManager/MultiMotifCachedDb.h"

#include <algorithm>
#include <cmath>

namespace MotifRun {

using QorSoftware::Maths::RoundHalfAwayFromZero;
namespace ME = MiteredEnds;

namespace {

// RunningStitch tries at most this many pixel offsets for one stitch.
constexpr int kMaxStitchTries = 30;
// A fitted line ends close enough within this distance of its end point.
constexpr double kFitTolerance = 1.0;
// The best-fit search first tries this share of the spacing for one motif more.
constexpr double kFirstSpacingShare = 0.9;
// Widening steps add this to the remaining distance.
constexpr double kWideningExtra = 10.0;
// The bisection's spacing tolerance is this over the target count.
constexpr double kBisectionTolerance = 0.01;
// Widening the spacing gives up after this many steps.
constexpr int kMaxWideningSteps = 100000;

double Distance(const PointI& a, const PointI& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

PointI Midpoint(const PointI& a, const PointI& b)
{
    return {RoundHalfAwayFromZero(0.5 * a.x + 0.5 * b.x), RoundHalfAwayFromZero(0.5 * a.y + 0.5 * b.y)};
}

int Count(const CArray_MFC<int>& ends) { return int(ends.size()); }
int LastEnd(const CArray_MFC<int>& ends) { return ends.empty() ? 0 : ends[ends.GetUpperBound()]; }

} // namespace

// Helper settings

CMotifRunHelper::CMotifRunHelper() : m_impl(std::make_unique<CMotifRunHelper_Impl>()) {}
CMotifRunHelper::~CMotifRunHelper() = default;

// Points are scaled and rounded before they are stored; without a type array each gets type 1.
void CMotifRunHelper::SetOutline_QorCurve(const PointI* points, int count, const int* types, double sx, double sy)
{
    auto& impl = *m_impl;
    impl.outline.clear();
    impl.pointTypes.clear();
    for (int i = 0; i < count; ++i) {
        PointI p = points[i];
        ScalePoint(p, sx, sy);
        impl.outline.push_back(p);
        impl.pointTypes.push_back(types ? types[i] : 1);
    }
}

void CMotifRunHelper::SetOutline_Polyline(const PointI* points, int count)
{
    m_impl->outline.assign(points, points + std::max(count, 0));
    m_impl->pointTypes.assign(std::size_t(std::max(count, 0)), 1);
}

void CMotifRunHelper::SetMotif(const MotifIdentifier& identifier, const SizeI& size, bool mirrorX, bool mirrorY)
{
    m_impl->motif = {identifier, size, mirrorX, mirrorY};
}

int CMotifRunHelper::GetRunningLength() const { return m_impl->runningLength; }
void CMotifRunHelper::SetRunningLength(int length) { m_impl->runningLength = length; }
// The -1 is a mark that SetupMotifCreator replaces with the motif's default length on the next
// run. From then on GetRunningLength returns that length, and a change of motif does not alter it
// unless this is called again.
void CMotifRunHelper::SetRunningLengthFromMotif() { m_impl->runningLength = -1; }
void CMotifRunHelper::SetUsingKerning(bool kerning) { m_impl->usingKerning = kerning; }
void CMotifRunHelper::SetSpacing(int spacing) { m_impl->spacing = spacing; }
void CMotifRunHelper::SetFitToCurve(bool fit) { m_impl->fitToCurve = fit; }

// Preparing the maker

bool SetupMotifCreator(IGetMotifByID* source, CMotifRunMaker& maker, CMotifRunHelper_Impl* impl,
                       int& runningLength, double scale, EQorCurveHandling handling)
{
    if (!source || !impl)
        return false;
    // Reuses the motif when setting and scale match exactly. The maker then borrows the impl's
    // copy, so the impl has to outlive it.
    if (impl->cachedMotif && impl->motif == impl->cachedMotifSpec && scale == impl->cachedScale) {
        maker.motif = impl->cachedMotif.get();
    } else {
        if (!maker.SetupMotif(source, impl->motif, scale))
            return false;
        impl->cachedMotif = maker.CloneMotif();
        impl->cachedMotifSpec = impl->motif;
        impl->cachedScale = scale;
    }
    runningLength = impl->runningLength;
    if (runningLength < 0) {
        runningLength = impl->cachedMotif->defaultRunLength;
        impl->runningLength = runningLength;
    }
    maker.stitchLength = runningLength;
    maker.overlapTest = impl->usingKerning;
    maker.spacing = double(impl->spacing);
    maker.SetFitToCurve(impl->fitToCurve);
    // Curve and settings have to be in place before ProcessGeneral, which works out the points and
    // motif ends from them.
    maker.SetupCurve_QorCurve(impl->outline.data(), int(impl->outline.size()), CMotifRunMaker::UseCurveTypes,
                              impl->pointTypes.data(), handling);
    try {
        maker.ProcessGeneral();
    } catch (const CMotifRunMaker::ProcessGeneralException&) {
        return false;
    }
    return true;
}

// Running stitches along motif points

void RunningStitch(const PointI* points, const int* types, int count, int stitchLength, std::vector<PointI>& out,
                   bool addFirst)
{
    if (!points || count < 1)
        return;
    // A length of 0 or less would never advance along the line.
    const int len = std::max(stitchLength, 1);
    std::vector<PointI> pts(points, points + count);
    std::vector<int32_t> ts(std::size_t(count), 1);
    if (types)
        ts.assign(types, types + count);
    if (PointHandlingMode() == 2) {
        // A corner-curve-corner run gets two more curve points, so it draws as a curve.
        for (int i = count - 3; i >= 0; --i) {
            // Going backwards keeps insertions from shifting indices still to be checked. Between
            // (0,0) and (8,0) the new points are (4,0) and (6,0).
            if (ts[i] == 1 && ts[i + 1] == 0 && ts[i + 2] == 1) {
                const PointI m1 = Midpoint(pts[i], pts[i + 1]);
                const PointI m2 = Midpoint(m1, pts[i + 1]);
                pts.insert(pts.begin() + i + 1, {m1, m2});
                ts.insert(ts.begin() + i + 1, {0, 0});
            }
        }
    }
    const int n = int(pts.size());
    std::vector<PointI> line;
    std::vector<int32_t> idx(2 * std::size_t(n) + 2, 0);
    // k counts the entries of idx, the positions in line where the walk places a stitch regardless
    // of the stitch length.
    const int k = QorSoftware::Maths::QorCurveToPixels2(line, pts.data(), ts.data(), n, idx.data());
    const int m = int(line.size());
    // A line of under two pixels yields nothing, not even the first point.
    if (m < 2)
        return;
    if (addFirst)
        out.push_back(pts.front());
    int last = 0, target = std::min(len, m), adjust = 0, tries = 0, j = 0;
    if (k >= 2 || len < m) {
        while (j < k - 1 || target < m) {
            // A fixed position at or before the target goes first, so no stitch jumps over it.
            // Taking the last one ends the run.
            if (j < k && idx[j] <= target) {
                out.push_back(line[idx[j]]);
                ++j;
                if (j == k)
                    return;
                last = idx[j - 1];
            } else {
                // The target counts pixels, but the wanted length is the straight distance. On a
                // 45 degree line with len 10, target 10 measures 14, 9 gives 13, 8 gives 11 and 7
                // gives 10, so the stitch falls after 7 pixels.
                const int d = RoundHalfAwayFromZero(Distance(line[last], line[target]));
                // Rounded distances can skip len and flip between too short and too long, so after
                // the last try the current candidate is accepted.
                if (tries == kMaxStitchTries || d == len) {
                    out.push_back(line[target]);
                    tries = 0;
                    adjust = 0;
                    last = target;
                } else {
                    adjust += d < len ? 1 : -1;
                    ++tries;
                }
            }
            // Each candidate lies beyond the last stitch, so the walk always moves on.
            target = int(std::clamp<int64_t>(int64_t(last) + len + adjust, int64_t(last) + 1, m));
        }
    }
    // Reached when the walk did not take the last fixed position, so the run still finishes on the
    // final pixel.
    out.push_back(line[m - 1]);
}

// Best-fit spacing

void FindBestFitSpacingInRange(CMotifRunHelper_Impl* impl, CMotifRunMaker& maker, double sA, double sB, int nA,
                               int nB, int target, bool closed, const PointI& endPoint)
{
    try {
        // Bisects on the premise that wider spacing gives fewer motifs. Both calls pass the wider
        // spacing as sA, so too many motifs at mid move the B end and too few move the A end. The
        // tolerance shrinks with the count because a spacing error adds up over the gaps: 20
        // motifs give 0.0005.
        const double tolerance = kBisectionTolerance / std::max(target, 1);
        double best = -1;
        while (std::fabs(sA - sB) > tolerance) {
            // With both counts on the same side the target is not bracketed, and the maker keeps
            // its last run.
            if ((nA > target && nB > target) || (nA < target && nB < target))
                return;
            const double mid = (sA + sB) / 2;
            maker.spacing = mid;
            maker.ProcessGeneral();
            const int n = Count(maker.motifEnds);
            if (n > target) {
                nB = n;
                sB = mid;
                continue;
            }
            if (n < target) {
                nA = n;
                sA = mid;
                continue;
            }
            const int o = LastEnd(maker.motifEnds);
            // Motif ends are exclusive: o points belong to complete motifs, so the last of them is
            // at o - 1.
            const double gap = o > 0 ? Distance(maker.points[o - 1], endPoint) : Distance(maker.points[0], endPoint);
            // On a closed line the space left over is itself a gap and should equal the others: 21
            // left at a spacing of 20 is an error of 1, which is just accepted.
            const double err = closed ? std::fabs(gap - mid) : gap;
            if (err <= kFitTolerance) {
                // The stored spacing loses its fraction, while the maker holds the result for the
                // exact value.
                impl->spacing = QorSoftware::Maths::TruncateToInt(mid);
                break;
            }
            // The count is right but the end is missed. Making mid the B end sends the search on
            // to wider spacings, which bring the last motif nearer the end.
            if (nA < target || best < 0 || best > err) {
                best = err;
                nB = n;
                sB = mid;
            } else {
                nA = n;
                sA = mid;
                break;
            }
        }
        // The last run may have been at the bound with the wrong count. The maker then runs again
        // at the other bound, so its points hold the target number of motifs.
        const double s = maker.spacing;
        if (nB == target && nA != target && s == sA) {
            maker.spacing = sB;
            maker.ProcessGeneral();
        } else if (nA == target && nB != target && s == sB) {
            maker.spacing = sA;
            maker.ProcessGeneral();
        }
    } catch (const CMotifRunMaker::ProcessGeneralException&) {
        // The maker keeps what it holds.
    }
}

// Generation

int CMotifRunHelper::GenerateMotifRunningLine(IGetMotifByID* source, std::vector<PointI>& out, bool fitToLength,
                                              EQorCurveHandling handling, double scale,
                                              const QorSoftware::optional<MiteredEndParams>& startMiter,
                                              const QorSoftware::optional<MiteredEndParams>& endMiter)
{
    auto& impl = *m_impl;
    ME::MiteredEnd front, back;
    front.params = ShapeListObjects::MakeMiteredEndParamsImpl(startMiter);
    back.params = ShapeListObjects::MakeMiteredEndParamsImpl(endMiter);
    if (!source || impl.outline.empty())
        return 0;
    ME::MotifWidthInfo info;
    {
        // Fetched here for its pattern bounds, which split the width for the mitres; a motif that
        // is not a CBaseMotif ends the call.
        const std::shared_ptr<const IMotif> fetched = source->GetMotifByID(impl.motif.identifier, true);
        const auto* motif = dynamic_cast<const CBaseMotif*>(fetched.get());
        if (!motif)
            return 0;
        DPoint lo, hi;
        motif->GetPatternBound(lo, hi);
        const int width = impl.motif.size.height == -1 ? motif->defaultSize.height : impl.motif.size.height;
        info = ME::MakeMotifWidthInfo(width, lo.y, hi.y, impl.motif.mirrorY);
    }
    // Taken before the outline grows, because the squeeze puts these original end points back into
    // the output.
    front.unextended = impl.outline.front();
    back.unextended = impl.outline.back();
    // A closed outline has no ends to mitre.
    const bool mitered = impl.outline.front() != impl.outline.back() && (front.params.kind || back.params.kind);
    bool addFirst = false;
    if (mitered) {
        if (front.params.kind) {
            const auto lengths = ME::getMiteredEndLengths(front.params, startMiter->angle, info);
            // The base counts from the original end, so it is taken before the pixels go in. The
            // corners are taken on the lengthened line, where extension + baseOffset reaches back
            // to the same place.
            front.base = ME::getBaseLineForFrontMiteredEnd(info, impl.outline, lengths.baseOffset);
            if (lengths.extension > 0) {
                const auto pixels = ME::getExtendPixelsAtLineFront(impl.outline, lengths.extension);
                impl.outline.insert(impl.outline.begin(), pixels.begin(), pixels.end());
                // Outline and types are parallel arrays, so both grow by the same number.
                impl.pointTypes.insert(impl.pointTypes.begin(), pixels.size(), 1);
            }
            front.corners = ME::getFrontEndCorners(info, impl.outline, lengths.extension + lengths.baseOffset);
            addFirst = lengths.extension != 0;
        }
        if (back.params.kind) {
            // These lengths count from the far end, so pixels added at the front do not shift
            // them.
            const auto lengths = ME::getMiteredEndLengths(back.params, endMiter->angle, info);
            back.base = ME::getBaseLineForBackMiteredEnd(info, impl.outline, lengths.baseOffset);
            if (lengths.extension > 0) {
                const auto pixels = ME::getExtendPixelsAtLineBack(impl.outline, lengths.extension);
                impl.outline.insert(impl.outline.end(), pixels.begin(), pixels.end());
                impl.pointTypes.insert(impl.pointTypes.end(), pixels.size(), 1);
            }
            back.corners = ME::getBackEndCorners(info, impl.outline, lengths.extension + lengths.baseOffset);
        }
    }
    CMotifRunMaker maker;
    int runningLength = 0;
    if (!SetupMotifCreator(source, maker, &impl, runningLength, scale, handling))
        return 0;
    // Cleared only now, so a failure up to here leaves the caller's points as they were.
    out.clear();
    if (!fitToLength) {
        // Without fitting, the stitches follow all the maker's points and do not stop at the last
        // motif end.
        RunningStitch(maker.points.data(), maker.pointTypes.data(), int(maker.points.size()), runningLength, out,
                      addFirst);
        if (mitered)
            ME::squeezeMiteredEnds(out, front, back, info);
        return Count(maker.motifEnds);
    }
    const bool closed = impl.outline.front() == impl.outline.back();
    const PointI endPoint = impl.outline.back();
    const int o = LastEnd(maker.motifEnds);
    if (o != 0 && Distance(maker.points[o - 1], endPoint) > kFitTolerance) {
        const int c0 = Count(maker.motifEnds);
        const double s0 = maker.spacing;
        const double remaining = Distance(maker.points[o - 1], endPoint);
        try {
            bool searched = false;
            if (s0 > 0) {
                // One motif more is tried first. With 5 motifs at a spacing of 20 the maker runs
                // at 18; if it then places 6 or more, the search looks for exactly 6 between 20
                // and 18.
                maker.spacing = kFirstSpacingShare * s0;
                maker.ProcessGeneral();
                const int c1 = Count(maker.motifEnds);
                if (c1 > c0) {
                    FindBestFitSpacingInRange(&impl, maker, s0, kFirstSpacingShare * s0, c0, c1, c0 + 1, closed,
                                              endPoint);
                    searched = true;
                } else {
                    maker.spacing = s0;
                    maker.ProcessGeneral();
                }
            }
            // Otherwise the same motifs are spread out, which takes at least two, as one has no
            // gap. The spacing grows by the remaining distance plus 10 until the count changes,
            // giving the search its wide bound.
            if (!searched && c0 >= 2) {
                const double step = remaining + kWideningExtra;
                double s = s0;
                for (int steps = 0; steps < kMaxWideningSteps; ++steps) {
                    s += step;
                    maker.spacing = s;
                    maker.ProcessGeneral();
                    if (Count(maker.motifEnds) != c0)
                        break;
                }
                FindBestFitSpacingInRange(&impl, maker, s, s0, Count(maker.motifEnds), c0, c0, closed, endPoint);
            }
        } catch (const CMotifRunMaker::ProcessGeneralException&) {
            return 0;
        }
    }
    // Read again because the search may have rerun the maker. Only points of complete motifs are
    // stitched from here.
    const int lastEnd = LastEnd(maker.motifEnds);
    if (lastEnd == 0)
        return 0;
    RunningStitch(maker.points.data(), maker.pointTypes.data(), lastEnd, runningLength, out, addFirst);
    if (mitered)
        ME::squeezeMiteredEnds(out, front, back, info);
    // Joins the seam by ending a closed run exactly on the outline's last point.
    if (closed && !out.empty() && out.back() != impl.outline.back())
        out.push_back(impl.outline.back());
    return Count(maker.motifEnds);
}

// Appends to out without clearing it and uses only the points up to the first motif end.
bool CMotifRunHelper::GenerateSingleMotif(IGetMotifByID* source, std::vector<PointI>& out, bool addFirst)
{
    CMotifRunMaker maker;
    int runningLength = 0;
    if (!SetupMotifCreator(source, maker, m_impl.get(), runningLength, 1.0, EQorCurveHandling::CornerFlagCurve))
        return false;
    if (maker.motifEnds.empty() || maker.motifEnds[0] == 0)
        return false;
    RunningStitch(maker.points.data(), maker.pointTypes.data(), maker.motifEnds[0], runningLength, out, addFirst);
    return true;
}

// Free helpers

int GetLengthToFitRepeatedMotifs(int count, int motifId, int width, int gap)
{
    if (count < 1)
        return 0;
    const MotifIdentifier identifier{true, motifId};
    std::shared_ptr<const IMotif> motif;
    // A getter function, when set, takes the place of the database. The shared pointer keeps the
    // motif alive after the lock goes out of scope.
    if (const auto& mock = GetTheMockMotifGetter().function) {
        motif = mock(identifier, true);
    } else {
        CMultiMotifDbLock lock;
        motif = lock.get()->GetMotifByID(identifier, true);
    }
    double k = 1.0, s = 0.0, t = 0.0;
    if (motif) {
        std::vector<PointI> pts;
        CMotifHelper::ExtractPoints(*motif, pts);
        if (!pts.empty()) {
            const RectI r1 = QorSoftware::Maths::GetBoundingRectangle(pts.data(), int(pts.size()));
            const PointI p0 = pts.front(), pl = pts.back();
            const double length = Distance(p0, pl);
            // Turns the motif about its first point until the last lies level to its right: p0 =
            // (0,0) and pl = (0,50) put the last point at (50,0). Equal end points give no
            // direction, hence no turn.
            if (!(pl.y == p0.y && pl.x >= p0.x) && length > 0) {
                const double cx = (double(pl.x) - p0.x) / length, sy = (double(pl.y) - p0.y) / length;
                for (PointI& p : pts) {
                    const double x = double(p.x) - p0.x, y = double(p.y) - p0.y;
                    p = {p0.x + RoundHalfAwayFromZero(cx * x + sy * y), p0.y + RoundHalfAwayFromZero(cx * y - sy * x)};
                }
            }
            const RectI r2 = QorSoftware::Maths::GetBoundingRectangle(pts.data(), int(pts.size()));
            const double w2 = double(r2.right) - r2.left;
            const double w1 = double(r1.right) - r1.left;
            if (w2 != 0) {
                // s is the share of the box left of the first point; t is the share right of the
                // last point, with a negative sign.
                s = (pts.front().x - double(r2.left)) / w2;
                t = (pts.back().x - double(r2.right)) / w2;
                // A motif without width before the turn keeps its scale.
                k = w1 != 0 ? w2 / w1 : 1.0;
            }
        }
    }
    const double w = width;
    // k * w * (1 + t - s) is the distance from first to last point of one motif, and the final
    // term adds the overhang of the last motif. A level motif with a box from 0 to 100 and end
    // points at 10 and 80 gives, for width 100, gap 10 and count 3, 20 + 3 * 70 + 2 + 20 = 252.
    return int(std::ceil(gap * (count - 1.0) + count * (k * w + t * w * k - s * w * k) + 2.0 - t * w * k));
}

// An empty string reports missing points or failed serialising. Without types all points are
// passed as corners.
std::string MakeMotifForDbStorage(const PointI* points, int count, const int* types)
{
    if (!points || count < 1)
        return {};
    // A plain array, because vector<bool> cannot supply a bool pointer.
    std::unique_ptr<bool[]> corners(new bool[std::size_t(count)]);
    for (int i = 0; i < count; ++i)
        corners[i] = types ? types[i] != 0 : true;
    CPointRunMotif motif;
    motif.SetupFromPoints(points, count, corners.get());
    std::vector<uint8_t> bytes;
    if (!motif.SerializeWrite(bytes) || bytes.empty())
        return {};
    return QorSoftware::Data::base64_encode(bytes.data(), uint32_t(bytes.size()));
}

} // namespace MotifRun

namespace ShapeListObjects::MotifParameters {

// The curve goes in as a polyline, so its stored points all have type 1. Here reverse becomes
// mirrorX and mirror becomes mirrorY.
void CopySettings(const SMotifLine& line, MotifRun::CMotifRunHelper& helper, CCurveRep& curve)
{
    const auto& polyline = curve.Polyline(true).first;
    helper.SetOutline_Polyline(polyline.data(), int(polyline.size()));
    helper.SetMotif(MotifRun::MotifIdentifier{true, line.motifId},
                    {int32_t(line.motifWidth), int32_t(line.motifHeight)}, line.reverse, line.mirror);
    helper.SetRunningLength(int(line.stitchLength));
    helper.SetUsingKerning(line.kerning);
    helper.SetSpacing(line.minimumGap);
    helper.SetFitToCurve(line.fitToLine);
}

} // namespace ShapeListObjects::MotifParameters
