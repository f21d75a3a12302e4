/*
 * Stores ribbons as a chunk, inside a container or alone as bytes, and regenerates the stitches
 * that attach them. For stitches, the control points are rounded to whole units, QorCurveToPixels
 * turns them into a pixel line with its section ends, RibbonNeedlePoints picks needle points on
 * it, and ProcessStitchesForRibbonAttachment makes the list that is added to the sub-design.
 * Colour and points feed this path; Width takes no part in it. The byte functions use the same
 * chunk class as the container, so both forms share one layout.
 */
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/FloatRounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/DecorationStitchAlgorithms.h"
#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/Emb/RecreationParams/RibbonHitTest.h"
#include "Qh4/IO/BaseArchiver.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointI;

namespace {

constexpr int kRibbonStitchLength = 15;
// Limit on the adjustments made to one candidate before it is taken as it is.
constexpr int kTries = 30;


class RibbonParam : public RecreationParamChunk<RibbonParam, CEmbRibbonParam> {
public:
    static const char* _GetName() { return "ribn"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        auto& ribbons = m_record.ribbons;
        if (ar.IsStoring()) {
            ar.Wui32(libQh4::CheckedCount<uint32_t>(ribbons.size()));
            for (const auto& r : ribbons) {
                WriteCornerPoints(ar, r.points);
                ar.WRgb(r.Colour).Wui16(r.Width);
            }
            return true;
        }
        if (version != 0)
            return false;
        uint32_t count = 0;
        ar.Rui32Ex("RibbonObjectsCount", count);
        ribbons.clear();
        // Appended as read (a count the data cannot hold is a short read), and the
        // geometry is bounded: the stitches are made pixel by pixel along it.
        DecorationGeometryCheck check;
        for (uint32_t i = 0; i < count; ++i) {
            RibbonObject r;
            ReadCornerPoints(ar, r.points, check);
            ar.RRgb(r.Colour).Rui16(r.Width);
            ribbons.push_back(std::move(r));
        }
        return true;
    }
};

} // namespace

void RibbonObject::Transform(const Maths::AffineTransform& t)
{
    for (auto& p : points)
        p.first = TransformPoint(t, p.first);
}

std::unique_ptr<libQh4::RecreationParameters> CEmbRibbonParam::Clone() const
{
    return std::make_unique<CEmbRibbonParam>(*this);
}

void CEmbRibbonParam::Transform(const Maths::AffineTransform& t)
{
    for (auto& r : ribbons)
        r.Transform(t);
}

void CEmbRibbonParam::UpdateBounds(CommonTypes::RectI& bounds) const
{
    // The identity transform leaves the triangles in the record's own coordinates. A record that
    // yields no triangles leaves the bounds as they were.
    for (const auto& tri : EnumRibbonsHitTriangles(*this, Maths::AffineTransform{}))
        for (const auto& p : tri) {
            const int32_t x = Maths::RoundHalfAwayFromZero(p.x), y = Maths::RoundHalfAwayFromZero(p.y);
            bounds.left = std::min(bounds.left, x);
            bounds.top = std::min(bounds.top, y);
            bounds.right = std::max(bounds.right, x);
            bounds.bottom = std::max(bounds.bottom, y);
        }
}

void CEmbRibbonParam::Register() { RegisterRecreationChunk<RibbonParam, CEmbRibbonParam>(); }

std::vector<uint8_t> CEmbRibbonParam::CreateRibbonChunkBytes() const
{
    // The chunk class must be registered before CreateChunk looks it up by record type; the call
    // here spares callers that order.
    Register();
    MemoryWriteArchiverT<CBaseArchiver> base;
    libQh4::StreamArchiver ar(*base.GetUnderlyingStream(), true);
    auto chunk = libQh4::Qh4Chunk::CreateChunk(typeid(*this));
    // The chunk casts its untyped pointer back to RecreationParameters, so the record has to be
    // handed over as that base, not as the derived class.
    const libQh4::RecreationParameters* self = this;
    chunk->Set(*self);
    if (!libQh4::Qh4Chunk::WriteChunk(ar, chunk.get()))
        return {};
    return base.GetBytes();
}

void CEmbRibbonParam::ReadFromRibbonChunkBytes(const std::vector<uint8_t>& bytes)
{
    Register();
    MemoryReadArchiverT<CBaseArchiver> base(bytes);
    libQh4::StreamArchiver ar(*base.GetUnderlyingStream(), false);
    auto chunk = libQh4::Qh4Chunk::ReadChunk(ar, typeid(CEmbRibbonParam));
    if (!chunk)
        return;
    // Read into a local record first, so an exception on the way leaves the present ribbons alone.
    // The ribbons taken over have lineFlag 0, as the chunk does not carry it.
    CEmbRibbonParam read;
    libQh4::RecreationParameters* target = &read;
    chunk->Get(*target);
    ribbons = std::move(read.ribbons);
}

// Walks the pixel line from needle to needle. Here a is the index of the last needle, s the
// candidate, u the correction to the step of 15 pixels, v the corrections tried, and i the next
// section end. On a straight horizontal line of 41 pixels with its one section end at 40, the
// needles fall on 0, 15, 30 and 40.
std::vector<PointI> RibbonNeedlePoints(const std::vector<PointI>& P, const std::vector<int32_t>& C)
{
    std::vector<PointI> Q;
    const int64_t N = int64_t(P.size()), K = int64_t(C.size());
    if (N < 2)
        return Q;
    Q.push_back(P[0]);
    int64_t a = 0, s = kRibbonStitchLength, u = 0, v = 0, i = 0;
    // A line of at most 15 pixels with no more than one section end gets just its first and last
    // pixel.
    if (!(N <= kRibbonStitchLength && K <= 1)) {
        do {
            // A section end at or before the candidate gets the needle itself, so corners are not
            // cut. With ends at 12 and 40, the first candidate 15 gives way to 12 and the next one
            // is 27.
            if (i < K && C[size_t(i)] <= s) {
                Q.push_back(P[size_t(C[size_t(i)])]);
                ++i;
                if (i >= K)
                    return Q;
                a = C[size_t(i - 1)];
                s = a + u + kRibbonStitchLength;
            } else {
                if (s < 0 || s >= N)
                    break; // only malformed break indices lead here
                const double exact =
                    std::hypot(double(P[size_t(s)].x) - P[size_t(a)].x, double(P[size_t(s)].y) - P[size_t(a)].y);
                // One representable step up before truncation lets 14.999999999999998 count as 15;
                // 15.56 counts as 15 too.
                const int64_t d = int64_t(std::nextafter(exact, std::numeric_limits<double>::infinity()));
                // Pixel steps are longer on a slant, so the index is corrected until the distance
                // fits. On a diagonal, 15 pixels measure 21.2, and the candidate drops to 11,
                // which measures 15.56. The limit ends a search that would swing between 14 and 16
                // for good.
                if (v == kTries || d == kRibbonStitchLength) {
                    Q.push_back(P[size_t(s)]);
                    a = s;
                    u = 0;
                    v = 0;
                } else {
                    u += d < kRibbonStitchLength ? 1 : -1;
                    ++v;
                }
                s = a + u + kRibbonStitchLength;
            }
        } while (i < K - 1 || s < N);
    }
    // Closes the line at its last pixel unless the last needle already stands there.
    if (a != N - 1)
        Q.push_back(P[size_t(N - 1)]);
    return Q;
}

void ReplaceEmbSubDesignStitchesFromRibbon(const RibbonObject& r, IEmbSubDesign& sub)
{
    // A ribbon with fewer than two points adds nothing, not even its colour change.
    if (r.points.size() < 2)
        return;
    sub.AddColourStitch(MakeEmbellishmentThread(EmbellishmentThreadType::Ribbon, r.Colour.r, r.Colour.g, r.Colour.b),
                        PointI{RoundHalfAwayFromZeroF(r.points[0].first.x), RoundHalfAwayFromZeroF(r.points[0].first.y)}, true, true);
    std::vector<PointI> control;
    std::vector<int32_t> types;
    for (const auto& [pt, corner] : r.points) {
        control.push_back(PointI{RoundHalfAwayFromZeroF(pt.x), RoundHalfAwayFromZeroF(pt.y)});
        types.push_back(corner != 0 ? 1 : 0);
    }
    std::vector<int32_t> breaks;
    const auto pixels = Maths::QorCurveToPixels(control.data(), types.data(), int(control.size()), &breaks);
    for (const auto& p : ProcessStitchesForRibbonAttachment(RibbonNeedlePoints(pixels, breaks)))
        sub.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
}

void ReplaceEmbSubDesignStitchesFromRibbon(const CEmbRibbonParam& params, IEmbSubDesign& sub)
{
    sub.ClearStitchesAndColours();
    for (const auto& r : params.ribbons)
        ReplaceEmbSubDesignStitchesFromRibbon(r, sub);
}

} // namespace QorSoftware::Qh4::RecreationParams
