#pragma once
// The quilt-block creator: a block outline, a style, fill settings and an inner shape
// or inner designs become stitched sub-designs: the inner designs placed into the
// block, the block (fill with holes, outline, outlines around the holes) and a cut
// line at a margin outside the block. Units are 0.1 mm.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include <memory>
#include <vector>

namespace QorSoftware::QuiltBlock {

using CommonTypes::PointI;
using SubDesigns = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

// What the block consists of:
// 0 outline only; 1 fill with cut-line holes around the inner designs, outlines around
// them; 2 fill of the inner shape, outline around it; 3 fill with the inner shape as a
// hole, outline around it; 4 fill, no inner part; 5 outline only.
using QuiltBlockStyle = int;
inline constexpr QuiltBlockStyle kStyleOutlineOnly = 0;
inline constexpr QuiltBlockStyle kStyleFillAroundInnerDesigns = 1;
inline constexpr QuiltBlockStyle kStyleFilledInnerShape = 2;
inline constexpr QuiltBlockStyle kStyleFillAroundInnerShape = 3;
inline constexpr QuiltBlockStyle kStyleFillNoInner = 4;
inline constexpr QuiltBlockStyle kStyleOutlineNoInner = 5;

// Selects the default fill settings: 1 stipple, 2-5 parallel lines, 6-8 and 14
// crosshatch, 9 motif, 10 echo, 11 contour, 12 and 13 shape; 0 none.
using QuiltBlockFillType = int;
inline constexpr QuiltBlockFillType kFillNone = 0;
inline constexpr QuiltBlockFillType kFillStipple = 1;
inline constexpr QuiltBlockFillType kLastFillType = 14;

// The point type of a corner, as the shapes give it.
inline constexpr int kCornerType = QuiltBlockCreator::kCornerPointType;

class IQuiltBlockCreator {
public:
    virtual ~IQuiltBlockCreator() = default;
    virtual void SetCutLine(bool on, int margin, int stitchLength) = 0;
    // The designs are held, never changed; only clones of them are placed.
    virtual void SetInnerDesigns(const SubDesigns& designs, PointI insertionPoint, int angle,
                                 bool mirrorHorizontally, bool mirrorVertically, int outlineMargin) = 0;
    // The points are used as given (already rotated and placed); the angle is only kept.
    virtual void SetInnerShape(const std::vector<PointI>& points, const std::vector<int>& types, int angle) = 0;
    // Appends the placed inner designs (style 1), the block and the cut line (when on)
    // to out; false with nothing appended for empty settings or an empty outline. The
    // creator is not changed.
    virtual bool Create(QuiltBlockFillType fillType, std::shared_ptr<const ShapeListObjects::MyObject> fillSettings,
                        SubDesigns& out) = 0;
};

class CQuiltBlockCreator : public IQuiltBlockCreator {
public:
    static constexpr int kDefaultOutlineMargin = 50;
    static constexpr int kDefaultCutLineMargin = 120;
    static constexpr int kDefaultCutLineStitchLength = 30;

    CQuiltBlockCreator(QuiltBlockStyle style, const std::vector<PointI>& outline);

    void SetCutLine(bool on, int margin, int stitchLength) override;
    void SetInnerDesigns(const SubDesigns& designs, PointI insertionPoint, int angle, bool mirrorHorizontally,
                         bool mirrorVertically, int outlineMargin) override;
    void SetInnerShape(const std::vector<PointI>& points, const std::vector<int>& types, int angle) override;
    bool Create(QuiltBlockFillType fillType, std::shared_ptr<const ShapeListObjects::MyObject> fillSettings,
                SubDesigns& out) override;

    // The area the style fills; false when it fills none.
    bool GetShapeToFill(std::vector<PointI>& points, std::vector<int>& types) const;
    // The holes of the style one after another, counts giving each one's points; for
    // style 1 designs become the placed inner designs. False without holes.
    bool GetShapeHoles(std::vector<PointI>& points, std::vector<int>& types, std::vector<int>& counts,
                       SubDesigns& designs) const;

private:
    bool HasValidInnerShape() const;

    QuiltBlockStyle m_style;
    std::vector<PointI> m_outline; // closed
    int m_angle = 0;
    bool m_mirrorHorizontally = false;
    bool m_mirrorVertically = false;
    int m_outlineMargin = kDefaultOutlineMargin;
    PointI m_insertionPoint{0, 0};
    SubDesigns m_innerDesigns;
    std::vector<PointI> m_innerShapePoints;
    std::vector<int> m_innerShapeTypes;
    bool m_cutLineOn = true;
    int m_cutLineMargin = kDefaultCutLineMargin;
    int m_cutLineStitchLength = kDefaultCutLineStitchLength;
};

std::unique_ptr<IQuiltBlockCreator> MakeQuiltBlockCreator(QuiltBlockStyle style, const std::vector<PointI>& outline);

// Clones of the designs, mirrored about their common box's centre when asked, rotated
// about it by the angle and centred on the insertion point. The cut lines around the
// clones at outlineMargin outside their stitches are appended to holePoints (types
// 1), and holeCounts is replaced by their point counts. Without designs nothing
// changes and the result is empty.
SubDesigns TransformDesigns(const SubDesigns& designs, PointI insertionPoint, int angle, int outlineMargin,
                            bool mirrorHorizontally, bool mirrorVertically, std::vector<PointI>& holePoints,
                            std::vector<int>& holeTypes, std::vector<int>& holeCounts);

// A new fill object with the fill type's default settings; null for 0 and above 14.
std::shared_ptr<ShapeListObjects::MyObject> GetDefaultFillProp(QuiltBlockFillType fillType);

} // namespace QorSoftware::QuiltBlock
