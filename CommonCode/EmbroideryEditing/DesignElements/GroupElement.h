#pragma once
// Group elements: several entries of the design list that are selected, coloured,
// drawn, moved, turned and scaled as one. CBaseGroupElement hands every operation on
// to its children; CGroupElement is the list's persistent group, named by the group
// id that each of its children carries.
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/EmbroiderySettings.h"

#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

class QOR_ELEMENT_VISIBLE CBaseGroupElement : public IBaseElement,
                          public IMovableDesignElement,
                          public IRotatableDesignElement,
                          public IResizableDesignElement,
                          public IDesignInfoElement,
                          public CElementsContainer,
                          public IContextMenuSupport,
                          public IDesignColourHighlight,
                          public CWithEmbroiderySettings {
public:
    CBaseGroupElement();

    uint64_t UniqueID() const override { return uniqueId; }
    void RenewUniqueID() override { uniqueId = GenerateUniqueID(); }
    CommonTypes::RectI GetDisplayRectangle() override;
    Maths::AffineTransform GetTransform() const override;
    bool IsSelected(EIsSelectedGet how) override;
    void SetSelected(bool selected) override;
    bool IsEnabled() override { return enabled && !IsIndividualEditMode(); }
    void SetEnabled(bool value) override { enabled = value; }
    EInHoop IsInHoop() override;
    void SetInHoop(EInHoop) override {}
    bool Draw(IDrawContext&) override { return true; }
    void DrawOverViewDesign(IDrawContext&) override {}
    void InvalidatePreviewImage() override;
    void UpdateElement() override;
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext&) override { return {}; }
    void DrawTracker(IDrawContext& context, float zoom) override;
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum tool) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;

    // Appends the child (a null child is ignored) and resets the group.
    virtual void Add(std::shared_ptr<IBaseElement> child);
    void RemoveAt(unsigned long index) override;
    // Empty frame, identity transforms and a new rotation point.
    void ResetBoundingBox();
    // The children's united rectangle as it was at the last reset.
    CommonTypes::RectI GetUnderlyingRectangle();

    uint64_t GetColourCount() override;
    uint64_t GetStitchCount() override;
    Qh4::CEmbThread GetColour(unsigned long index) override;
    void SetColour(unsigned long index, const Qh4::CEmbThread& thread) override;
    bool DesignColourHighLightOn(IDrawContext& context, int colourIndex) override;
    bool DesignColourHighLightOff() override;
    bool IsHighLightOn() override;

    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    CommonTypes::PointF GetPosition() override;
    CommonTypes::PointF GetRotatePoint() override { return rotatePoint; }
    Maths::AffineTransform GetRotate() const override { return rotationTransform; }
    bool CalculateRotation(float angle, CommonTypes::PointF* centre) override;
    bool CalculateRotationEnd() override;
    void SetRotateAngle(float angle, CommonTypes::PointF* centre) override;
    void ResetRotationPoint(bool force) override;
    void OffsetRotatePoint(float dx, float dy) override;
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool aboutCentre) override;
    bool ScaleOperation(float factor) override;
    void ScaleOperation(CommonTypes::PointF centre, float sx, float sy) override;
    void EndScaleOp() override;
    void FlipLeftToRight(bool) override {}
    void SetFlipLeftRight(bool) override {}
    void SetFlipTopBottom(bool) override {}
    bool IsFlipLeftRight() override { return false; }
    bool IsFlipTopBottom() override { return false; }
    Maths::AffineTransform GetScale() override { return {}; }
    void SetScale(float sx, float sy) override;
    bool IsProportionalOnly() override { return true; }
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }
    // Folds a scale about the centre into the group's own transforms.
    void UpdateTransformationForScaleOperation(CommonTypes::PointF centre, float sx, float sy);

protected:
    // The menu entries; testSameGroup decides between "Ungroup" and "Group".
    bool BuildMenu(CContextMenuBuilder& builder, bool testSameGroup);
    // Hands the group's settings to a child that holds settings.
    void ShareSettingsWith(const std::shared_ptr<IBaseElement>& child) const;
    void DrawFrame(IDrawContext& context, float zoom, bool handleStyle, IDrawContext::TrackerParamsType kind);
    template <class Facet, class F>
    void ForEachChild(F f)
    {
        for (auto& child : m_elements)
            if (auto* facet = dynamic_cast<Facet*>(child.get()))
                f(*facet);
    }

    uint64_t uniqueId;
    CommonTypes::RectI underlyingRectangle;
    bool enabled = true;
    CommonTypes::PointF rotatePoint;
    bool rotatePointMoved = false;
    Maths::AffineTransform rotationTransform;
    Maths::AffineTransform scaleTransform;
    Maths::AffineTransform translationTransform;
};

class QOR_ELEMENT_VISIBLE CGroupElement : public CBaseGroupElement {
public:
    // Null settings keep the group's own.
    CGroupElement(std::string groupId, std::shared_ptr<CEmbroiderySettings> settings);

    uint64_t UniqueID() const override { return groupUniqueId; }
    void RenewUniqueID() override { groupUniqueId = GenerateUniqueID(); }
    // A new group with a fresh group id and clones of the children.
    std::unique_ptr<IBaseElement> Clone(bool deep) const override;
    std::string GroupID() override { return groupId; }
    // The group and every child take the id.
    void SetGroupID(std::string id) override;
    bool Draw(IDrawContext& context) override;
    void DrawOverViewDesign(IDrawContext& context) override;
    void UpdateElement() override;
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;
    void DrawTracker(IDrawContext& context, float zoom) override;
    // The child takes the group's settings and id.
    void Add(std::shared_ptr<IBaseElement> child) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    // The group and its direct children; nested groups keep theirs.
    void SetEmbroiderySettings(std::shared_ptr<CEmbroiderySettings> settings);

private:
    std::string groupId;
    uint64_t groupUniqueId;
};

// A new group id: lower-case 8-4-4-4-12 hexadecimal text of a random UUID.
std::string NewGroupID();

} // namespace QorSoftware::EmbroideryEditing
