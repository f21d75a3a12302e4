// The appliqué pieces of a plain embroidery element: found, made, read, changed,
// deleted and stepped through in world coordinates while they live in the source.
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"
#include "Qh4/Drawing/AppliqueRendering.h"
#include "StitchAlgorithms/FindLegacyQuickApplique.h"
#include "StitchCreation/Applique/CreateAppliqueStitches.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Maths::AffineTransform;

namespace {

// How near a click must come to a piece's outline, in design units.
constexpr float kAppliqueHitTolerance = 5.0f;
constexpr double kFabricDegreesPerRadian = 180.0 / 3.141592654;

// The pointer belongs to the stitch's own data, so it lasts no longer than the stitch does;
// callers copy what they need before the stitch goes. Null for a stitch of another type and for
// data of another class.
const Qh4::AppliqueData* AppliqueOf(const Qh4::CEmbStitch& stitch)
{
    if (stitch.stitchType != Qh4::EmbStitchType::Applique)
        return nullptr;
    return dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData());
}

// Halves go away from zero on both sides, so 2.5 becomes 3 and -2.5 becomes -3.
PointI Rounded(PointF p)
{
    return PointI{Maths::RoundHalfAwayFromZero(double(p.x)), Maths::RoundHalfAwayFromZero(double(p.y))};
}

} // namespace

bool CEmbroidery::IsStitchIndex(int index) const
{
    return sourceDesign && index >= 0 && size_t(index) < sourceDesign->GetStitchCount();
}

// The caller gets a record of its own in world coordinates. Changing it leaves the source as it
// was until it is handed to ModifyApplique, which maps it back.
std::shared_ptr<Qh4::AppliqueData> CEmbroidery::WorldCopyOf(const Qh4::AppliqueData& data) const
{
    auto copy = std::make_shared<Qh4::AppliqueData>(data);
    TransformAppliqueCoordinates(copy.get(), true);
    return copy;
}

bool CEmbroidery::FindAppliquePieces(std::vector<uint64_t>& pieceIds, std::vector<PointI>& controlPoints,
                                     std::vector<int>& pointTypes, std::vector<int>& pointCounts)
{
    controlPoints.clear();
    pointTypes.clear();
    pointCounts.clear();
    if (!sourceDesign)
        return false;
    if (!StitchAlgorithms::FindAppliquePiecesAsQorCurves(*sourceDesign, pieceIds, controlPoints, pointTypes,
                                                         pointCounts))
        return false;
    // An affine transform keeps the kind of each curve point, so only the points are mapped and
    // the types and counts stay valid.
    const AffineTransform t = GetTransform();
    for (PointI& p : controlPoints)
        p = Rounded(t.Apply(PointF{float(p.x), float(p.y)}));
    return true;
}

void CEmbroidery::CreateApplique(int index, const Qh4::AppliqueData& data, const std::vector<PointI>& points,
                                 const std::vector<int>& types, optional<int32_t> option,
                                 Maths::ReduceControlPointsPrecision precision)
{
    if (points.empty() || points.size() != types.size())
        return;
    // The points arrive in world coordinates and the source is kept without the element's
    // transform. A transform with no inverse, such as a scale of zero, leaves the element
    // unchanged.
    const auto inverse = Maths::Inverse(GetTransform());
    if (!inverse)
        return;
    std::vector<PointI> source;
    source.reserve(points.size());
    for (const PointI& p : points)
        source.push_back(Rounded(inverse->Apply(PointF{float(p.x), float(p.y)})));
    const std::vector<int32_t> sourceTypes(types.begin(), types.end());

    Qh4::AppliqueData relative = data;
    // The piece's rotation is in tenths of a degree, and the element's own turn is taken out of it
    // because drawing adds it again. With 300 given and the element turned by 90 degrees, 300 -
    // 900 = -600, which wraps to 3000.
    const int32_t degrees = Maths::RoundHalfAwayFromZero(double(ElementGeometry::RecordedDegrees(rotationTransform)));
    int32_t rotation = int32_t(relative.rotation) - 10 * degrees;
    if (rotation < 0)
        rotation += 3600;
    relative.rotation = uint16_t(rotation);

    const std::unique_ptr<Qh4::CEmbStitch> stitch =
        StitchCreation::CreateAppliqueStitches(source, sourceTypes, relative, option, precision);
    if (!stitch || !sourceDesign)
        return;
    // The edit goes into a clone, so whoever shares the old design keeps it unchanged. The new
    // pointer also tells the source bounds cache, which is tied to one design object, that its
    // bounds are out of date.
    sourceDesign = std::shared_ptr<Qh4::IEmbSubDesign>(sourceDesign->Clone());
    // After the stitch the index names, even where an earlier stitch repeats its place.
    if (IsStitchIndex(index)) {
        const Qh4::CEmbStitch copy(*stitch);
        // An index of 4 puts the new stitch at 5, and the stitches from there on move up by one,
        // which changes the indexes of later pieces.
        sourceDesign->InsertStitchesAt(&copy, 1, unsigned(index) + 1);
    }
    RefreshAppliqueCount();
    ClearCache();
}

void CEmbroidery::TransformAppliqueCoordinates(Qh4::AppliqueData* data, bool toWorld) const
{
    if (!data)
        return;
    AffineTransform m = GetTransform();
    if (!toWorld) {
        const auto inverse = Maths::Inverse(m);
        if (!inverse)
            return;
        m = *inverse;
    }
    // Only this type has its rotation adjusted; the angle added is the direction the transform
    // gives the x axis. Under a 90 degree turn a rotation of 300 becomes 90 + 30 = 120 degrees,
    // stored as 1200, and the inverse brings it back to 300.
    if (data->type == Qh4::AppliqueType::FabricApplique) {
        double angle = std::atan2(m.m1, m.m0) * kFabricDegreesPerRadian + double(data->rotation) / 10.0;
        // The arc tangent is never below -180 and the stored rotation is not negative, so one full
        // turn is enough to keep the unsigned value valid: -90 + 30 = -60 becomes 300 degrees.
        if (angle < 0.0)
            angle += 360.0;
        data->rotation = uint16_t(Maths::RoundHalfAwayFromZero(angle * 10.0));
    }
    for (auto& shape : data->shapes)
        for (auto& p : shape)
            p.point = m.Apply(p.point);
    data->position = m.Apply(data->position);
}

void CEmbroidery::ModifyApplique(std::shared_ptr<Qh4::AppliqueData> data, int index)
{
    if (!data || index < 0)
        return;
    if (sourceDesign) {
        sourceDesign = std::shared_ptr<Qh4::IEmbSubDesign>(sourceDesign->Clone());
        // An index that names no appliqué stitch matches nothing here, so the clone keeps the same
        // stitches.
        sourceDesign->MutateStitches([&](Qh4::CEmbStitch& stitch, unsigned at, unsigned) {
            if (int64_t(at) != index || stitch.stitchType != Qh4::EmbStitchType::Applique)
                return Qh4::MutateDidChange::Unchanged;
            auto* target = dynamic_cast<Qh4::AppliqueData*>(stitch.GetEmbStitchData());
            if (!target)
                return Qh4::MutateDidChange::Unchanged;
            *target = *data;
            TransformAppliqueCoordinates(target, false);
            // Done after the mapping, since a transform that mirrors reverses the winding of a
            // closed curve.
            Qh4::CorrectAppliqueCurveDirections(*target, {});
            return Qh4::MutateDidChange::Changed;
        });
    }
    // The piece is replaced within its stitch, so the count stays right and only the cache must
    // go.
    ClearCache();
}

void CEmbroidery::DeleteApplique(int index)
{
    if (index < 0 || !sourceDesign)
        return;
    sourceDesign = std::shared_ptr<Qh4::IEmbSubDesign>(sourceDesign->Clone());
    if (!IsStitchIndex(index) || sourceDesign->GetStitchAt(unsigned(index)).stitchType != Qh4::EmbStitchType::Applique)
        return;
    // Later stitches move down by one: after deleting 7, the piece at 9 is found at 8, so indexes
    // held from before must be looked up again.
    sourceDesign->RemoveStitchesAt(unsigned(index), 1);
    RefreshAppliqueCount();
    ClearCache();
}

std::shared_ptr<Qh4::AppliqueData> CEmbroidery::GetApplique(int index)
{
    if (!IsStitchIndex(index))
        return nullptr;
    const Qh4::CEmbStitch stitch = sourceDesign->GetStitchAt(unsigned(index));
    const Qh4::AppliqueData* data = AppliqueOf(stitch);
    return data ? WorldCopyOf(*data) : nullptr;
}

std::shared_ptr<Qh4::AppliqueData> CEmbroidery::FindApplique(PointI point, int& index)
{
    if (!sourceDesign)
        return nullptr;
    const auto inverse = Maths::Inverse(GetTransform());
    if (!inverse)
        return nullptr;
    // The point is taken into the source once instead of mapping every piece to the world. The
    // tolerance therefore scales with the element: at twice the size, 5 source units cover 10 in
    // the world.
    const PointF p = inverse->Apply(PointF{float(point.x), float(point.y)});
    std::shared_ptr<Qh4::AppliqueData> found;
    // From the end: the piece sewn last lies on top.
    sourceDesign->VisitStitchesR([&](const Qh4::CEmbStitch& stitch, unsigned at, unsigned) {
        const Qh4::AppliqueData* data = AppliqueOf(stitch);
        if (!data || !Qh4::HitTestApplique(*data, p.x, p.y, kAppliqueHitTolerance))
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        index = int(at);
        found = WorldCopyOf(*data);
        return Qh4::IEmbSubDesign::VisitContinuation::Stop;
    });
    return found;
}

// With pieces at 3, 8 and 12, going on from 8 gives 12 and going back gives 3. From 12 there is no
// next piece, so index becomes -1 and the following call starts again at 3; going back from -1
// starts at 12.
std::shared_ptr<Qh4::AppliqueData> CEmbroidery::FindNextPrevApplique(bool next, int& index)
{
    if (!sourceDesign)
        return nullptr;
    const int from = index;
    std::shared_ptr<Qh4::AppliqueData> found;
    auto visit = [&](const Qh4::CEmbStitch& stitch, unsigned at, unsigned) {
        const Qh4::AppliqueData* data = AppliqueOf(stitch);
        // Widened so that the unsigned stitch number and the signed start compare by value.
        const bool beyond = from == -1 || (next ? int64_t(at) > from : int64_t(at) < from);
        if (!data || !beyond)
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        index = int(at);
        found = WorldCopyOf(*data);
        return Qh4::IEmbSubDesign::VisitContinuation::Stop;
    };
    if (next)
        sourceDesign->VisitStitches(visit);
    else
        sourceDesign->VisitStitchesR(visit);
    if (!found)
        index = -1;
    return found;
}

} // namespace QorSoftware::EmbroideryEditing
