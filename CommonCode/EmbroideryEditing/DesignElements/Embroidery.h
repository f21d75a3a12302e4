#pragma once
// The element of one plain embroidery sub-design. It keeps the design as it was
// given (the source, centred on the origin) and every edit as state beside it: a
// position, a rotation, a scale, two mirror flags, colour substitutions, notes and
// settings. Stitches are made from that state on demand.
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/ControlPointFitting.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CEmbroidery;

// The colour highlight of an element class T that keeps colour substitutions.
template <class T>
class TDesignColourHighlightImpl : public IDesignColourHighlight {
public:
    bool DesignColourHighLightOn(IDrawContext& context, int colourIndex) override;
    bool DesignColourHighLightOff() override;
    bool IsHighLightOn() override { return highlightOn; }

protected:
    bool highlightOn = false;
};

class QOR_ELEMENT_VISIBLE CEmbroidery : public IDesignElement,
                    public IRotatableDesignElement,
                    public IMovableDesignElement,
                    public IResizableDesignElement,
                    public IEmbTextElement,
                    public IDesignInfoElement,
                    public IContextMenuSupport,
                    public TDesignColourHighlightImpl<CEmbroidery>,
                    public std::enable_shared_from_this<CEmbroidery> {
public:
    static constexpr float kMaxScaleFactor = ElementGeometry::kMaxScaleFactor;

    CEmbroidery();
    ~CEmbroidery() override;

    // Identity and state.
    uint64_t UniqueID() const override { return uniqueId; }
    void RenewUniqueID() override { uniqueId = GenerateUniqueID(); }
    std::unique_ptr<IBaseElement> Clone(bool deep) const override;
    std::string GroupID() override { return groupId; }
    void SetGroupID(std::string id) override { groupId = std::move(id); }
    bool IsSelected(EIsSelectedGet) override { return selected; }
    void SetSelected(bool selected) override;
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    EInHoop IsInHoop() override { return inHoop; }
    void SetInHoop(EInHoop state) override { inHoop = state; }
    Qh4::EmbHoopSide GetHoopSide() const override { return hoopSide; }
    void SetHoopSide(Qh4::EmbHoopSide side) override { hoopSide = side; }
    Maths::AffineTransform GetTransform() const override;

    // Drawing.
    bool Draw(IDrawContext& context) override;
    void DrawOverViewDesign(IDrawContext& context) override;
    void InvalidatePreviewImage() override { UpdateElement(); }
    void UpdateElement() override;
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;
    void DrawTracker(IDrawContext& context, float zoom) override;
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum tool) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    // Renders a new image of the sized design with the substitutions.
    bool GenerateBitmap(IDrawContext& context);

    // The design.
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() override { return sourceDesign; }
    // The element keeps its own copy of the design: the caller's record stays as it was.
    void SetSourceDesign(const std::shared_ptr<Qh4::IEmbSubDesign>& design);
    CommonTypes::RectI GetRealSizeDesignRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override;
    // The source mirrored and resized for the current scale; not rotated or moved.
    std::shared_ptr<Qh4::IEmbSubDesign> GetCachedDesign();
    // Each stitch of the temporary finished design in order with the point it has there,
    // without making that design; f answers false to stop, and then so does this.
    template <class F>
    bool VisitFinishedStitches(F&& f);
    void FlipStitches(Qh4::IEmbSubDesign& design) const;
    void ResizeDesign(Qh4::IEmbSubDesign& design) const;
    void ClearCache();
    uint32_t GetNbOfApplique() override { return appliqueCount; }
    bool CanEditApplique() override { return true; }
    CreateFinishedElementWarnings CreateFinishedElement() override;
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;
    // No record while the element is unchanged.
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    optional<Qh4::EmbSubDesignType> GetSpecialEmbroiderySubDesignType() const override;
    void SetSpecialEmbroiderySubDesignType(Qh4::EmbSubDesignType type) { specialSubDesignType = type; }
    void RefreshAppliqueCount();

    // Appliqué pieces, named by the index of their stitch in the source; what leaves
    // or enters the element is in world coordinates.
    bool FindAppliquePieces(std::vector<uint64_t>& pieceIds, std::vector<CommonTypes::PointI>& controlPoints,
                            std::vector<int>& pointTypes, std::vector<int>& pointCounts);
    // Inserted after the stitch at index.
    void CreateApplique(int index, const Qh4::AppliqueData& data, const std::vector<CommonTypes::PointI>& points,
                        const std::vector<int>& types, optional<int32_t> option,
                        Maths::ReduceControlPointsPrecision precision);
    void TransformAppliqueCoordinates(Qh4::AppliqueData* data, bool toWorld) const;
    void ModifyApplique(std::shared_ptr<Qh4::AppliqueData> data, int index);
    void DeleteApplique(int index);
    // Empty for an index that names no appliqué stitch with its data.
    std::shared_ptr<Qh4::AppliqueData> GetApplique(int index);
    // The topmost piece under the point; index is left alone without one.
    std::shared_ptr<Qh4::AppliqueData> FindApplique(CommonTypes::PointI point, int& index);
    // The first piece after (or before) index, any for -1; index becomes -1 without one.
    std::shared_ptr<Qh4::AppliqueData> FindNextPrevApplique(bool next, int& index);

    // Texts.
    bool IsSettingsEditable() const override { return true; }
    std::wstring GetDesignNotes() const override { return notes; }
    std::wstring GetDesignSettings() const override { return settings; }
    void SetDesignNotes(std::wstring value) override { notes = std::move(value); }
    void SetDesignSettings(std::wstring value) override { settings = std::move(value); }
    void CreateNotesForSaving() override;
    void SetupNotesAndSettings();

    // Size mode and mirroring.
    void SetSizeMode(ESizeMode mode) override { resizeMode = mode == Resize; }
    ESizeMode GetSizeMode() const override { return resizeMode ? Resize : Rescale; }
    void SetFlipLeftRight(bool flip) override { flipLeftRight = flip; }
    void SetFlipTopBottom(bool flip) override { flipTopBottom = flip; }
    bool IsFlipLeftRight() override { return flipLeftRight; }
    bool IsFlipTopBottom() override { return flipTopBottom; }
    void FlipLeftToRight(bool leftToRight) override;

    // Rotation.
    Maths::AffineTransform GetRotate() const override { return rotationTransform; }
    CommonTypes::PointF GetRotatePoint() override { return rotatePoint; }
    // A point that follows the design: the next reset that is not forced moves it.
    void SetRotatePoint(CommonTypes::PointF point)
    {
        rotatePoint = point;
        rotatePointMoved = false;
    }
    bool CalculateRotation(float angle, CommonTypes::PointF* pivot) override;
    bool CalculateRotationEnd() override;
    void SetRotateAngle(float angle, CommonTypes::PointF* pivot) override;
    void ResetRotationPoint(bool force) override;
    void OffsetRotatePoint(float dx, float dy) override;

    // Scale.
    Maths::AffineTransform GetScale() override { return scaleTransform; }
    void SetScale(float sx, float sy) override;
    bool IsProportionalOnly() override { return false; }
    bool ScaleOperation(float factor) override;
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre) override;
    void ScaleOperation(CommonTypes::PointF centre, float fx, float fy) override;
    void EndScaleOp() override;
    void AdjustForScaleOperationForDesign(CommonTypes::PointF centre, float factor);
    void AdjustForScaleOperationForDesign(CommonTypes::PointI pointer, CommonTypes::PointF anchor,
                                          CommonTypes::PointI corner, bool proportional);

    // Position.
    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    CommonTypes::PointF GetPosition() override { return {translationTransform.m4, translationTransform.m5}; }

    // Colours.
    uint64_t GetColourCount() override;
    uint64_t GetStitchCount() override;
    Qh4::CEmbThread GetColour(unsigned long index) override;
    void SetColour(unsigned long index, const Qh4::CEmbThread& thread) override;
    void ClearColourSubs() { threadReplacements.clear(); }
    bool ColorSort();

    // Merging another design into the source.
    void MergeInDesign(CEmbroidery& other, bool mergeTexts);
    void MergeInDesign(const Qh4::IEmbSubDesign& other, bool mergeTexts);

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }

protected:
    friend class TDesignColourHighlightImpl<CEmbroidery>;

    // Everything a clone carries over except the element's kind; deep copies the source.
    void CopyStateInto(CEmbroidery& c, bool deep) const;

    struct SizedDesign {
        bool resizeMode = false;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        bool flipLeftRight = false;
        bool flipTopBottom = false;
        std::shared_ptr<Qh4::IEmbSubDesign> design;
    };

    bool IsStitchIndex(int index) const;
    std::shared_ptr<Qh4::AppliqueData> WorldCopyOf(const Qh4::AppliqueData& data) const;
    // The rotation in degrees as recorded: [0, 360).
    float RecordedAngle() const;
    const std::shared_ptr<const SizedDesign>& EmptySized() const;

    uint64_t uniqueId;
    EInHoop inHoop = InHoop;
    bool selected = false;
    bool enabled = true;
    std::wstring notes;
    std::wstring settings;
    bool flipLeftRight = false;
    bool flipTopBottom = false;
    std::shared_ptr<Qh4::IEmbSubDesign> sourceDesign;
    std::unique_ptr<ICachedImage> cachedImage;
    std::shared_ptr<const SizedDesign> sizedDesignCache;
    // The source's stitch bounds while it is the same design: selecting resets the
    // rotation point from them, and a walk over every stitch each time is slow.
    struct SourceBoundsCache {
        std::weak_ptr<const Qh4::IEmbSubDesign> design;
        CommonTypes::RectI bounds;
    } sourceBoundsCache;
    bool rotatePointMoved = false;
    bool handlesHidden = false;
    CommonTypes::PointF rotatePoint;
    bool resizeMode;
    std::map<uint64_t, Qh4::CEmbThread> threadReplacements;
    uint32_t appliqueCount = 0;
    Maths::AffineTransform rotationTransform;
    Maths::AffineTransform scaleTransform;
    Maths::AffineTransform translationTransform;
    std::string groupId;
    Qh4::EmbSubDesignType specialSubDesignType = Qh4::EmbSubDesignType::Embroidery;
    Qh4::EmbHoopSide hoopSide = Qh4::EmbHoopSide::First;

private:
    // Scaled, and by a transform rather than re-stitched.
    bool ScaledByTransform() const;
    // The point as FlipStitches moves it in a design of the bounds (exact in integers).
    CommonTypes::PointI FlippedPoint(CommonTypes::PointI p, const CommonTypes::RectI& bounds) const;

    // The display stitch rectangle of one sized design at one placement, so that views
    // redrawing unchanged elements do not walk their stitches again.
    struct DisplayBounds {
        std::shared_ptr<const Qh4::IEmbSubDesign> sized;
        Maths::AffineTransform placement;
        CommonTypes::RectI bounds;
    };
    DisplayBounds displayBounds;
};

template <class F>
bool CEmbroidery::VisitFinishedStitches(F&& f)
{
    const auto sized = GetCachedDesign();
    if (!sized)
        return true;
    const Maths::AffineTransform placement = Maths::Concat(translationTransform, rotationTransform);
    // A design scaled by a plain transform is placed from its source points in one
    // rounding: scaling and placing with a rounding each moves an edge by a tenth.
    const bool oneRounding = ScaledByTransform() && sourceDesign && sourceDesign->GetStitchCount() == sized->GetStitchCount();
    const std::shared_ptr<const Qh4::IEmbSubDesign> walked = oneRounding ? sourceDesign : sized;
    const Maths::AffineTransform t = oneRounding ? Maths::Concat(placement, scaleTransform) : placement;
    const CommonTypes::RectI flipBounds = oneRounding ? GetUnderlyingDesignRectangle() : CommonTypes::RectI{};
    bool going = true;
    const auto visit = [&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
        going = f(s, Qh4::StitchAlgorithms::TransformedPoint(oneRounding ? FlippedPoint(s.pt, flipBounds) : s.pt, t));
        return going ? Qh4::IEmbSubDesign::VisitContinuation::Continue : Qh4::IEmbSubDesign::VisitContinuation::Stop;
    };
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(walked.get()))
        plain->VisitStitchesInPlace(visit);
    else
        walked->VisitStitches(visit);
    return going;
}

} // namespace QorSoftware::EmbroideryEditing
