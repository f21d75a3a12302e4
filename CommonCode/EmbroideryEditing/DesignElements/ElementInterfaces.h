#pragma once
// The facets of a design-list element. Elements are held as IBaseElement; an element
// has a facet when a dynamic cast to it succeeds, and a failed cast only means that
// the element does not offer that operation.
#include "EmbroideryEditing/ContextMenu.h"
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/ExtendedEnum.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

// Element classes keep default symbol visibility, so that a dynamic cast to them or
// to a facet works across shared libraries.
#define QOR_ELEMENT_VISIBLE __attribute__((visibility("default")))

namespace QorSoftware::libQh4 {
class RecreationParameters;
}

namespace QorSoftware::EmbroideryEditing {

// A new id, never handed out before in this process; safe from any thread.
uint64_t GenerateUniqueID();

enum class ECreateFinishedElementWarning : uint32_t {
    // Yarn or pearl lines could only be stitched in the relaxed form.
    LinesNotInNormalForm = 1,
};

// The warnings raised while finishing an element: each value once, ascending.
class CreateFinishedElementWarnings {
public:
    void Add(ECreateFinishedElementWarning warning) { m_warnings.insert(warning); }
    void Add(const CreateFinishedElementWarnings& other) { m_warnings.insert(other.m_warnings.begin(), other.m_warnings.end()); }
    bool Has(ECreateFinishedElementWarning warning) const { return m_warnings.count(warning) != 0; }
    bool Empty() const { return m_warnings.empty(); }
    const std::set<ECreateFinishedElementWarning>& Values() const { return m_warnings; }

private:
    std::set<ECreateFinishedElementWarning> m_warnings;
};

// A deferred drawing step of one element, made on the main thread and run later.
struct BaseElementDrawFunction {
    // Empty when there is nothing to draw.
    std::function<void(IDrawContext&, const Maths::AffineTransform&)> draw;
    // What the drawing covers; all zero when draw is empty.
    CommonTypes::RectI rectangle;
};

enum EIsSelectedGet : int32_t {
    // A group: some member is selected.
    AnySelected = 0,
    // A group: every member is (an empty group answers true).
    AllSelected = 1,
};

class IUniqueID {
public:
    virtual ~IUniqueID() = default;
    virtual uint64_t UniqueID() const = 0;
    // A fresh id, for a copy entering a list that holds its source. Classes whose
    // copies can share an id override it.
    virtual void RenewUniqueID() {}
};

class IBaseElement : public IUniqueID {
public:
    // When states are summed up, OutsideAttachmentArea wins over OutsideHoop.
    enum EInHoop : int32_t { InHoop = 0, OutsideHoop = 1, OutsideAttachmentArea = 2 };

    // The caller owns the clone; what deep means is the element class's own.
    virtual std::unique_ptr<IBaseElement> Clone(bool deep) const = 0;
    virtual CommonTypes::RectI GetDisplayRectangle() = 0;
    virtual Maths::AffineTransform GetTransform() const = 0;
    virtual std::string GroupID() = 0;
    virtual void SetGroupID(std::string id) = 0;
    virtual bool IsSelected(EIsSelectedGet how) = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual EInHoop IsInHoop() = 0;
    virtual bool IsInHoopAndRibbonLimit() const { return const_cast<IBaseElement*>(this)->IsInHoop() == InHoop; }
    virtual void SetInHoop(EInHoop state) = 0;
    virtual Qh4::EmbHoopSide GetHoopSide() const { return Qh4::EmbHoopSide::First; }
    virtual void SetHoopSide(Qh4::EmbHoopSide) {}
    virtual bool Draw(IDrawContext& context) = 0;
    virtual bool DrawSelectedEmbellishmentLines(IDrawContext&, float) { return false; }
    virtual void DrawOverViewDesign(IDrawContext& context) = 0;
    virtual void InvalidatePreviewImage() = 0;
    virtual void UpdateElement() = 0;
    virtual BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) = 0;
    virtual void DrawTracker(IDrawContext& context, float zoom) = 0;
    virtual ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) = 0;
    virtual CommonTypes::PointI GetHitPoint(ExtendedEnum handle) = 0;
    virtual ExtendedEnum AdjustTrackerForCursorDisplay(ExtendedEnum handle, bool, bool) { return handle; }
};

// An element that owns a Qh4 sub-design.
class IDesignElement : public IBaseElement {
public:
    CommonTypes::RectI GetDisplayRectangle() override { return GetDisplayStitchesRectangle(); }
    virtual std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() = 0;
    virtual CommonTypes::RectI GetRealSizeDesignRectangle() = 0;
    virtual CommonTypes::RectI GetDisplayStitchesRectangle() = 0;
    virtual CommonTypes::RectI GetUnderlyingDesignRectangle() = 0;
    // The element as it would be sewn, made afresh; the element does not change.
    virtual std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() = 0;
    virtual uint32_t GetNbOfApplique() = 0;
    virtual bool CanEditApplique() = 0;
    virtual CreateFinishedElementWarnings CreateFinishedElement() = 0;
    virtual CreateFinishedElementWarnings CompleteFinishedElementForSaving() { return {}; }
    // False when the element cannot use the record.
    virtual bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) = 0;
    virtual std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const = 0;
    virtual optional<Qh4::EmbSubDesignType> GetSpecialEmbroiderySubDesignType() const { return {}; }
    virtual CommonTypes::RectI GetRectangleForInHoopTest() { return GetDisplayRectangle(); }
};

class IMovableDesignElement {
public:
    virtual ~IMovableDesignElement() = default;
    virtual void Offset(float dx, float dy, bool flag) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual CommonTypes::PointF GetPosition() = 0;
};

// Angles in radians.
class IRotatableDesignElement {
public:
    virtual ~IRotatableDesignElement() = default;
    virtual void DrawRotateTracker(IDrawContext&, float) {}
    virtual CommonTypes::PointF GetRotatePoint() = 0;
    virtual Maths::AffineTransform GetRotate() const = 0;
    // A null pivot turns about the rotation point; true when anything changed.
    virtual bool CalculateRotation(float angle, CommonTypes::PointF* pivot) = 0;
    virtual bool CalculateRotationEnd() = 0;
    virtual void SetRotateAngle(float angle, CommonTypes::PointF* pivot) = 0;
    // Without force a rotation point the user moved stays.
    virtual void ResetRotationPoint(bool force) = 0;
    virtual void OffsetRotatePoint(float dx, float dy) = 0;

    float GetRotationRadians() const
    {
        const Maths::AffineTransform r = GetRotate();
        return std::atan2(r.m1, r.m0);
    }
};

class IResizableDesignElement {
public:
    enum ESizeMode : int32_t { Resize = 0, Rescale = 1, NoSizeMode = 2 };

    virtual ~IResizableDesignElement() = default;
    // The dragged corner is to reach (x, y).
    virtual void ScaleOperation(int x, int y, ExtendedEnum handle, bool proportional, bool fromCentre) = 0;
    virtual bool ScaleOperation(float) { return false; }
    virtual void ScaleOperation(CommonTypes::PointF anchor, float sx, float sy) = 0;
    virtual void EndScaleOp() = 0;
    virtual bool IsFlipLeftRight() = 0;
    virtual bool IsFlipTopBottom() = 0;
    virtual void FlipLeftToRight(bool leftToRight) = 0;
    virtual void SetFlipLeftRight(bool flip) = 0;
    virtual void SetFlipTopBottom(bool flip) = 0;
    virtual Maths::AffineTransform GetScale() = 0;
    virtual void SetScale(float sx, float sy) = 0;
    virtual bool IsProportionalOnly() = 0;
    virtual ESizeMode GetSizeMode() const { return NoSizeMode; }
    virtual void SetSizeMode(ESizeMode) {}
};

// The notes and settings texts stored with a design. Never used to delete an element.
class IEmbTextElement {
public:
    virtual std::wstring GetDesignNotes() const = 0;
    virtual std::wstring GetDesignSettings() const = 0;
    virtual void SetDesignNotes(std::wstring notes) = 0;
    virtual void SetDesignSettings(std::wstring settings) = 0;
    // Writes notes and settings into the sub-design before saving.
    virtual void CreateNotesForSaving() = 0;
    virtual bool IsSettingsEditable() const = 0;

protected:
    ~IEmbTextElement() = default;
};

class IDesignInfoElement {
public:
    virtual ~IDesignInfoElement() = default;
    virtual uint64_t GetStitchCount() = 0;
    virtual uint64_t GetColourCount() = 0;
    virtual Qh4::CEmbThread GetColour(unsigned long index) = 0;
    virtual void SetColour(unsigned long index, const Qh4::CEmbThread& thread) = 0;
};

// Never used to delete an element.
class IDesignColourHighlight {
public:
    virtual bool DesignColourHighLightOn(IDrawContext& context, int colourIndex) = 0;
    virtual bool DesignColourHighLightOff() = 0;
    virtual bool IsHighLightOn() = 0;

protected:
    ~IDesignColourHighlight() = default;
};

// The list's side of the operations that reach elements only through it.
class IDesignElementListDelegate {
public:
    virtual ~IDesignElementListDelegate() = default;
    virtual void EnumerateLeafNodes(std::function<bool(std::shared_ptr<IBaseElement>)> fn) const = 0;
    virtual void EnumerateLeafNodesReverse(std::function<bool(std::shared_ptr<IBaseElement>)> fn) const = 0;

    // Selection, deletion and grouping of the list.
    virtual bool HasDesigns() const = 0;
    virtual bool DeleteSubdesign(IBaseElement* element) = 0;
    virtual int DesignsSelected() const = 0;
    virtual std::shared_ptr<IBaseElement> GetFirstSelectedDesign() const = 0;
    virtual void SetAllDesignsSelected(bool selected) = 0;
    virtual void GroupSelectedDesigns() = 0;
    virtual bool IsBeadElement(IBaseElement* element) const = 0;
    virtual bool IsRibbonElement(IBaseElement* element) const = 0;
};

} // namespace QorSoftware::EmbroideryEditing
