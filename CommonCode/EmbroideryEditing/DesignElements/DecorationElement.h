#pragma once
// What the ribbon and bead elements share: records kept in local coordinates and
// placed by a rotation and a move, a finished design made from the record and cached
// until the element changes, notes and settings carried in that design, the rotation
// point, the tracker and the element's top-most menu entry.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

class QOR_ELEMENT_VISIBLE CDecorationElement : public IDesignElement,
                                               public IRotatableDesignElement,
                                               public IResizableDesignElement,
                                               public IMovableDesignElement,
                                               public IEmbTextElement,
                                               public IContextMenuSupport,
                                               public IDesignInfoElement {
public:
    CDecorationElement();
    CDecorationElement(const CDecorationElement&) = default;
    CDecorationElement& operator=(const CDecorationElement&) = default;
    ~CDecorationElement() override = default;

    // Identity and state.
    uint64_t UniqueID() const override { return uniqueId; }
    void RenewUniqueID() override { uniqueId = GenerateUniqueID(); }
    std::string GroupID() override { return groupId; }
    void SetGroupID(std::string id) override { groupId = std::move(id); }
    bool IsSelected(EIsSelectedGet) override { return selected; }
    // Selecting also enables the element.
    void SetSelected(bool value) override;
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    EInHoop IsInHoop() override { return inHoop; }
    void SetInHoop(EInHoop state) override { inHoop = state; }
    // The rotation first, then the move.
    Maths::AffineTransform GetTransform() const override;
    void InvalidatePreviewImage() override {}
    void UpdateElement() override {}
    uint32_t GetNbOfApplique() override { return 0; }
    bool CanEditApplique() override { return false; }

    // The stitches of the record in design coordinates with the group and the texts;
    // made afresh on every call.
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override;
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() override;
    // Bakes the transforms into the record and caches the finished design with it.
    CreateFinishedElementWarnings CreateFinishedElement() override;
    uint64_t GetStitchCount() override;
    // Drops the finished design and whatever else the element derives from its record.
    virtual void ClearCache() { finishedDesign.reset(); }

    // Notes and settings.
    std::wstring GetDesignNotes() const override { return notes; }
    std::wstring GetDesignSettings() const override { return settings; }
    void SetDesignNotes(std::wstring value) override { notes = std::move(value); }
    void SetDesignSettings(std::wstring value) override { settings = std::move(value); }
    void CreateNotesForSaving() override;
    bool IsSettingsEditable() const override { return false; }
    // The texts taken back from the finished design.
    void SetupNotesAndSettings();

    // Moving and rotating change only the transforms; every change drops the finished
    // design, so saving and the in-hoop test see the element where it is.
    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    CommonTypes::PointF GetPosition() override { return CommonTypes::PointF{placement.m4, placement.m5}; }
    Maths::AffineTransform GetRotate() const override { return rotation; }
    CommonTypes::PointF GetRotatePoint() override { return rotationPoint; }
    void OffsetRotatePoint(float dx, float dy) override;
    void ResetRotationPoint(bool force) override;
    bool CalculateRotation(float angle, CommonTypes::PointF* centre) override;
    bool CalculateRotationEnd() override;
    void SetRotateAngle(float angle, CommonTypes::PointF* centre) override;

    // Scaling rewrites the record about the centre of the underlying rectangle, a fixed
    // corner or a design point; the scale itself stays the identity.
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre) override;
    bool ScaleOperation(float factor) override;
    void ScaleOperation(CommonTypes::PointF pivot, float sx, float sy) override;
    void SetScale(float sx, float sy) override;
    void EndScaleOp() override;
    Maths::AffineTransform GetScale() override { return Maths::AffineTransform{}; }
    bool IsProportionalOnly() override { return false; }
    void SetFlipLeftRight(bool flip) override;
    void SetFlipTopBottom(bool flip) override;
    bool IsFlipLeftRight() override { return flippedLeftRight; }
    bool IsFlipTopBottom() override { return flippedTopBottom; }

    // Handles and trackers around the underlying rectangle.
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum tool) override;
    void DrawTracker(IDrawContext& context, float zoom) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    void DrawOverViewDesign(IDrawContext&) override {}

    // "Combine Selected" among several selected elements, "Properties" alone.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;

protected:
    // The stitches of a record in design coordinates; null for a record of another kind.
    virtual std::shared_ptr<Qh4::IEmbSubDesign> StitchesOf(const libQh4::RecreationParameters& record) const = 0;
    // Every point of the local record through t.
    virtual void TransformRecord(const Maths::AffineTransform& t) = 0;
    // The other design's stitches, texts and record after this element's, in design
    // coordinates; the element takes the merged record.
    void MergeInDesign(Qh4::IEmbSubDesign& other, bool mergeTexts);
    // The other element's finished design with its record, merged in.
    void MergeInElement(CDecorationElement& other, bool mergeTexts);
    // Placement and rotation back to identity and the flips cleared, as a new record
    // in design coordinates needs.
    void ResetTransforms();

    uint64_t uniqueId;
    CommonTypes::PointF rotationPoint{0.0f, 0.0f};
    bool rotationPointMoved = false;
    std::wstring notes;
    std::wstring settings;
    bool selected = false;
    bool enabled = true;
    EInHoop inHoop = OutsideHoop;
    std::shared_ptr<Qh4::IEmbSubDesign> finishedDesign;
    Maths::AffineTransform placement;
    Maths::AffineTransform rotation;
    bool flippedLeftRight = false;
    bool flippedTopBottom = false;
    std::string groupId;
};

} // namespace QorSoftware::EmbroideryEditing
