/*
 * Joins the editing interfaces of a design element to one CVodElementBase, which holds the objects
 * and the state, and adds a bitmap cache and an id. Getters read base.State(), and setters go
 * through base.MutatedGeneralState(). A change that alters the look of the stitches has to be
 * followed by UpdateElement(), or Draw() goes on showing the old bitmap. The short members here
 * forward to base; those with an order of steps to keep are in the source file.
 */
#pragma once
// The design element of an object file: it shows the stitches made from the objects
// of its base, with the trackers, texts, colours and menu of a design element, and
// turns into a plain embroidery element on request.
#include "EmbroideryEditing/DesignElements/VodElementBase.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CEmbroidery;

// Inherits enable_shared_from_this so that a drawing function made by MakeDrawDesignFn() can be
// given an owning pointer to the element. Elements held in another way also work, as the pointer
// is then null.
class QOR_ELEMENT_VISIBLE CVodElement : public IDesignElement,
                                                           public IRotatableDesignElement,
                                                           public IMovableDesignElement,
                                                           public IResizableDesignElement,
                                                           public IEmbTextElement,
                                                           public IDesignInfoElement,
                                                           public IContextMenuSupport,
                                                           public std::enable_shared_from_this<CVodElement> {
public:
    // Takes a new id straight away, so no element exists without one.
    CVodElement();
    ~CVodElement() override;

    // Changes made through this reference bypass the setters here, so the cached bitmap is not
    // dropped by them. Call UpdateElement() after a change that shows.
    CVodElementBase& Base() { return base; }
    const CVodElementBase& Base() const { return base; }
    // The editor's digitizing round trip hands back a fresh base.
    void SetBase(const CVodElementBase& fresh) { base = fresh; }

    // Identity and state.
    uint64_t UniqueID() const override { return uniqueId; }
    // For an element that keeps its contents but must no longer be taken for the one it was cloned
    // from.
    void RenewUniqueID() override { uniqueId = GenerateUniqueID(); }
    // Shares the state and the image; a new id when deep.
    std::unique_ptr<IBaseElement> Clone(bool newId) const override;
    Maths::AffineTransform GetTransform() const override { return base.GetTransform(); }
    std::string GroupID() override { return base.State().groupId; }
    void SetGroupID(std::string id) override { base.MutatedGeneralState().groupId = std::move(id); }
    // The argument is ignored: there is one selection flag, whichever way it is asked for.
    bool IsSelected(EIsSelectedGet) override { return base.State().selected; }
    void SetSelected(bool selected) override;
    bool IsEnabled() override { return base.State().enabled; }
    void SetEnabled(bool enabled) override { base.MutatedGeneralState().enabled = enabled; }
    EInHoop IsInHoop() override { return base.State().inHoop ? InHoop : OutsideHoop; }
    // The state keeps a plain flag, so a value other than InHoop is stored as outside and reads
    // back as OutsideHoop.
    void SetInHoop(EInHoop state) override { base.MutatedGeneralState().inHoop = state == InHoop; }
    Qh4::EmbHoopSide GetHoopSide() const override { return base.GetHoopSide(); }
    void SetHoopSide(Qh4::EmbHoopSide side) override;

    // Drawing.
    bool Draw(IDrawContext& context) override;
    void DrawOverViewDesign(IDrawContext& context) override;
    void InvalidatePreviewImage() override { UpdateElement(); }
    // Gives up this element's hold on the bitmap, and the next Draw() makes a new one. A clone
    // that shares the old bitmap keeps it.
    void UpdateElement() override { cachedImage.reset(); }
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;
    void DrawTracker(IDrawContext& context, float zoom) override;
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum tool) override;
    // True when there was a design to draw, even if cachedImage is null afterwards; test
    // HasImage() for the bitmap itself.
    bool GenerateBitmap(IDrawContext& context);
    bool HasImage() const { return cachedImage != nullptr; }

    // The design.
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() override { return base.GetSourceDesign(); }
    CommonTypes::RectI GetRealSizeDesignRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override;
    // Applique is not offered for this kind of element, so the count is zero and editing is
    // refused.
    uint32_t GetNbOfApplique() override { return 0; }
    bool CanEditApplique() override { return false; }
    // Resets most of the state to defaults. CreateFixedEmbroideryElement() therefore calls it on a
    // clone and not on the element being shown.
    CreateFinishedElementWarnings CreateFinishedElement() override { return base.CreateFinishedElement(); }
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override
    {
        return base.SetRecreationParameters(std::move(record));
    }
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    // A plain embroidery element of the same look that holds no objects; the caller
    // owns it.
    std::unique_ptr<CEmbroidery> CreateFixedEmbroideryElement() const;

    // Texts.
    std::wstring GetDesignNotes() const override;
    std::wstring GetDesignSettings() const override;
    void SetDesignNotes(std::wstring notes) override;
    void SetDesignSettings(std::wstring settings) override;
    void CreateNotesForSaving() override { base.CreateNotesForSaving(); }
    bool IsSettingsEditable() const override { return true; }

    // Colours.
    uint64_t GetStitchCount() override;
    uint64_t GetColourCount() override { return base.GetColourCount(); }
    Qh4::CEmbThread GetColour(unsigned long index) override { return base.GetColour(index); }
    void SetColour(unsigned long index, const Qh4::CEmbThread& thread) override;

    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    // No command is carried out here, including those that BuildContextMenu() offers; false leaves
    // them to the caller.
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }

    // Position.
    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    // The translation alone, without scale or rotation, so it is not a corner or the middle of the
    // stitches.
    CommonTypes::PointF GetPosition() override;

    // Scale and mirroring.
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool aboutCentre) override;
    bool ScaleOperation(float factor) override;
    void ScaleOperation(CommonTypes::PointF centre, float sx, float sy) override;
    // Ends a run of ScaleOperation() calls by placing the rotation centre again and dropping the
    // bitmap made at the old scale.
    void EndScaleOp() override;
    void FlipLeftToRight(bool leftRight) override;
    void SetFlipLeftRight(bool flip) override;
    void SetFlipTopBottom(bool flip) override;
    bool IsFlipLeftRight() override { return base.State().flipLeftRight; }
    bool IsFlipTopBottom() override { return base.State().flipTopBottom; }
    Maths::AffineTransform GetScale() override { return base.State().scaleTransform; }
    void SetScale(float sx, float sy) override;
    // The horizontal and vertical factors may differ.
    bool IsProportionalOnly() override { return false; }

    // Rotation.
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    CommonTypes::PointF GetRotatePoint() override { return base.State().rotatePoint; }
    Maths::AffineTransform GetRotate() const override { return base.GetRotate(); }
    bool CalculateRotation(float angle, CommonTypes::PointF* centre) override;
    // Ends a run of CalculateRotation() calls in the same way as EndScaleOp() does for scaling.
    bool CalculateRotationEnd() override;
    void SetRotateAngle(float angle, CommonTypes::PointF* centre) override;
    // With force, a centre moved by hand is given up as well.
    void ResetRotationPoint(bool force) override;
    void OffsetRotatePoint(float dx, float dy) override;

private:
    CVodElementBase base;
    // Null means that the bitmap has to be made before drawing. It may be shared with clones, so
    // it is replaced and not altered in place.
    std::shared_ptr<ICachedImage> cachedImage;
    // Read by both the drawing and the hit test of the tracker, which keeps hidden handles out of
    // both; clones take it over.
    bool extraHandlesHidden = false;
    // Has no initial value here; a further constructor would have to set it.
    uint64_t uniqueId;
};

} // namespace QorSoftware::EmbroideryEditing
