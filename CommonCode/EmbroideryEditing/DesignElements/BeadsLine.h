#pragma once
// The prepared form of one bead record of a beads element: the coloured bead picture,
// where every bead sits, the path's handles and the bounds, all in the element's local
// coordinates. It is a cache the element rebuilds whenever the record changes; only
// its selection flag is its own.
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Graphics/QorResources/BeadInfo.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// An integer path as floats, for the draw context.
class VPointF : public std::vector<CommonTypes::PointF> {
public:
    VPointF(const CommonTypes::PointI* points, size_t count);
};

class CBeadsLine {
public:
    // What GetSelectedTracker hit.
    static constexpr int kHandleHit = 66;
    static constexpr int kBeadHit = 16;

    CBeadsLine() = default;
    CBeadsLine(const CBeadsLine&) = delete;
    CBeadsLine& operator=(const CBeadsLine&) = delete;

    // Everything but the drawing-surface image, which the clone makes on its first draw.
    std::unique_ptr<CBeadsLine> Clone() const;
    bool PrepareLine(const Qh4::RecreationParams::BeadsElement& record);
    // Stale until the next preparation; the drawing-surface image goes.
    void Invalidate();

    void Draw(const Maths::AffineTransform& elementTransform, IDrawContext& context);
    void Draw(const Maths::AffineTransform&, IDrawContext&) const {}
    void DrawTracker(const Maths::AffineTransform& elementTransform, IDrawContext& context, float zoom);
    // point is element-local; handle is the point's index on a handle hit, else -1.
    int GetSelectedTracker(CommonTypes::PointI point, int& handle, float zoom, bool withHandles) const;

    // Bead picture pixels to element-local coordinates for one bead.
    Maths::AffineTransform BeadFrame(const StitchCreation::Beads::PlacementAndAngle& bead) const;

    bool NeedsPreparing() const { return needsPreparing; }
    bool IsSelected() const { return selected; }
    void SetSelected(bool value) { selected = value; }
    const CommonTypes::RectI& Bounds() const { return bounds; }
    const std::vector<StitchCreation::Beads::PlacementAndAngle>& Placements() const { return placements; }
    const std::vector<CommonTypes::PointI>& Points() const { return points; }
    const std::vector<int32_t>& PointKinds() const { return pointKinds; }
    bool HasBeadPicture() const { return bool(beadPicture); }
    const ICachedImage* CachedPicture() const { return cachedPicture.get(); }
    float HorizontalScale() const { return horizontalScale; }
    float VerticalScale() const { return verticalScale; }

private:
    std::shared_ptr<const QorResources::CBead2D> beadPicture;
    std::vector<StitchCreation::Beads::PlacementAndAngle> placements;
    std::unique_ptr<ICachedImage> cachedPicture;
    std::vector<CommonTypes::PointI> points;
    std::vector<int32_t> pointKinds;
    CommonTypes::RectI bounds{0, 0, 0, 0};
    bool selected = false;
    bool needsPreparing = true;
    float horizontalScale = 1.0f;
    float verticalScale = 1.0f;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    uint32_t pixelWidth = 0;
    uint32_t pixelHeight = 0;
};

} // namespace QorSoftware::EmbroideryEditing
