#pragma once
// The element of a ribbon decoration: ribbon lines kept in a shared, copy-on-write
// record in local coordinates, placed by a rotation and a move. The stitches are made
// from the record on demand.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Qh4/Emb/RecreationParams/DrawRibbonParams.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// Editing handle of one line of a ribbon element, found by the line hit test. It
// refers to the line by index.
struct RibbonObjectProxy {
    IDesignElement& element;
    uint32_t index = 0;
    std::function<bool()> isSelected;
    std::function<void(bool)> select;

    static RibbonObjectProxy Make(IDesignElement& element, uint32_t index, std::function<bool()> query,
                                  std::function<void(bool)> select);
};

// The drawing record through which the decoration drawing reaches a draw context;
// view maps the drawing coordinates onto the context.
Qh4::RecreationParams::DrawRibbonParams MakeDrawRibbonParams(IDrawContext& context,
                                                             const Maths::AffineTransform& elementTransform,
                                                             const Maths::AffineTransform& view);

class QOR_ELEMENT_VISIBLE CRibbonElement : public IDesignElement,
                                           public IRotatableDesignElement,
                                           public IResizableDesignElement,
                                           public IMovableDesignElement,
                                           public IEmbTextElement,
                                           public IContextMenuSupport,
                                           public IDesignInfoElement {
public:
    using Record = Qh4::RecreationParams::CEmbRibbonParam;

    CRibbonElement();
    CRibbonElement(const CRibbonElement&) = default;
    CRibbonElement& operator=(const CRibbonElement&) = default;
    ~CRibbonElement() override = default;
    static std::unique_ptr<CRibbonElement> CreateElement();

    // Identity and state.
    uint64_t UniqueID() const override { return uniqueId; }
    std::unique_ptr<IBaseElement> Clone(bool deep) const override;
    std::string GroupID() override { return groupId; }
    void SetGroupID(std::string id) override { groupId = std::move(id); }
    bool IsSelected(EIsSelectedGet) override { return selected; }
    void SetSelected(bool value) override;
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    EInHoop IsInHoop() override { return inHoop; }
    void SetInHoop(EInHoop state) override { inHoop = state; }
    Maths::AffineTransform GetTransform() const override;
    void InvalidatePreviewImage() override {}
    void UpdateElement() override {}
    uint32_t GetNbOfApplique() override { return 0; }
    bool CanEditApplique() override { return false; }

    // Lines, given in design coordinates; corners holds one entry per point.
    void AddRibbonLine(uint8_t red, uint8_t green, uint8_t blue, unsigned width,
                       const std::vector<CommonTypes::PointI>& points, const std::vector<int>& corners);
    // False, with index the line count, when no line is selected.
    bool GetFirstSelectedRibbonsElement(unsigned long& index) const;
    // Installs a private copy of the record and hands it out for editing.
    std::shared_ptr<Record> MutateRibbonData();
    void ClearCache() { cachedDesign.reset(); }
    const Record& Ribbons() const { return *ribbons; }

    // Recreation record, in design coordinates.
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;

    // Finished design and counts.
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override;
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() override;
    CreateFinishedElementWarnings CreateFinishedElement() override;
    uint64_t GetStitchCount() override;
    uint32_t GetRibbonStitchesCount(bool selectedOnly) const;
    bool CheckStitchesWithinBounds(const CommonTypes::RectI& bounds, bool recreate);

    // Rectangles.
    CommonTypes::RectI GetDisplayRectangle() override;
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetRealSizeDesignRectangle() override { return GetDisplayStitchesRectangle(); }
    CommonTypes::RectI GetRectangleForInHoopTest() override { return GetDisplayStitchesRectangle(); }

    // Notes and settings.
    std::wstring GetDesignNotes() const override { return notes; }
    std::wstring GetDesignSettings() const override { return settings; }
    void SetDesignNotes(std::wstring value) override { notes = std::move(value); }
    void SetDesignSettings(std::wstring value) override { settings = std::move(value); }
    void CreateNotesForSaving() override;
    bool IsSettingsEditable() const override { return false; }

    // Colours: one ribbon thread per line.
    uint64_t GetColourCount() override { return ribbons->ribbons.size(); }
    Qh4::CEmbThread GetColour(unsigned long index) override;
    void SetColour(unsigned long, const Qh4::CEmbThread&) override {}

    // Merging: the other lines follow this element's, in design coordinates.
    void MergeInRibbons(Qh4::IEmbSubDesign* other, bool mergeTexts);
    virtual void MergeInRibbons(CRibbonElement* other, bool mergeTexts);

    // Context menu.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }

    // Moving.
    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    CommonTypes::PointF GetPosition() override { return CommonTypes::PointF{base.m4, base.m5}; }

    // Rotation.
    Maths::AffineTransform GetRotate() const override { return rotation; }
    CommonTypes::PointF GetRotatePoint() override { return rotationPoint; }
    void OffsetRotatePoint(float dx, float dy) override;
    void ResetRotationPoint(bool force) override;
    bool CalculateRotation(float angle, CommonTypes::PointF* centre) override;
    bool CalculateRotationEnd() override;
    void SetRotateAngle(float angle, CommonTypes::PointF* centre) override;

    // Scaling and mirroring rewrite the lines.
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre) override;
    bool ScaleOperation(float factor) override;
    void ScaleOperation(CommonTypes::PointF centre, float sx, float sy) override;
    void SetScale(float sx, float sy) override;
    void EndScaleOp() override;
    Maths::AffineTransform GetScale() override { return Maths::AffineTransform{}; }
    bool IsProportionalOnly() override { return false; }
    void FlipLeftToRight(bool leftRight) override;
    void SetFlipLeftRight(bool flip) override;
    void SetFlipTopBottom(bool flip) override;
    bool IsFlipLeftRight() override { return flippedLeftRight; }
    bool IsFlipTopBottom() override { return flippedTopBottom; }

    // Handles.
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum tool) override;
    optional<RibbonObjectProxy> RibbonsLineHitTest(CommonTypes::PointI point, int& lineIndex, int& pointIndex,
                                                   float zoom);

    // Drawing.
    bool Draw(IDrawContext& context) override;
    bool DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom) override;
    void DrawOverViewDesign(IDrawContext&) override {}
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;
    void DrawTracker(IDrawContext& context, float zoom) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;

private:
    void SetupNotesAndSettings();
    // Every line through t, in a private copy of the record.
    void TransformLines(const Maths::AffineTransform& t);

    uint64_t uniqueId;
    CommonTypes::PointF rotationPoint;
    bool rotationPointSetByUser = false;
    std::wstring notes;
    std::wstring settings;
    bool selected = false;
    bool enabled = true;
    EInHoop inHoop = OutsideHoop;
    std::shared_ptr<Qh4::IEmbSubDesign> cachedDesign;
    Maths::AffineTransform base;
    Maths::AffineTransform rotation;
    bool flippedLeftRight = false;
    bool flippedTopBottom = false;
    std::string groupId;
    std::shared_ptr<const Record> ribbons;
};

} // namespace QorSoftware::EmbroideryEditing
