#pragma once
// The couched yarn and pearl string elements: lines kept in local coordinates in a
// copy-on-write state, placed by a rotation and a move; scaling and mirroring rewrite
// the points. One implementation serves both kinds; the kind part answers what
// differs (stitch generator, thread, record, drawing).
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CYarnPearlElementBase;

// What a line tool hands over for a new line: colour and width (0.1 mm; for pearls the
// bead size).
struct CYarnPearlProperties {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint16_t width = 0;
};

class IYarnPearlElementBaseDelegate {
public:
    virtual ~IYarnPearlElementBaseDelegate() = default;
    virtual std::unique_ptr<CYarnPearlElementBase> CloneInParent(bool deep) const = 0;
    virtual bool IsYarnNotPearl() const = 0;
};

class QOR_ELEMENT_VISIBLE CYarnPearlElementBase : public IDesignElement,
                                                  public IEmbTextElement,
                                                  public IRotatableDesignElement,
                                                  public IResizableDesignElement,
                                                  public IMovableDesignElement,
                                                  public IContextMenuSupport,
                                                  public IDesignInfoElement {
public:
    using Line = Qh4::RecreationParams::YarnOrPearlObject;
    using Lines = std::vector<Line>;

    // Never changed once an element holds it: every change goes to a copy, so clones,
    // undo snapshots and deferred drawings keep what they saw.
    struct State {
        EInHoop inHoop = OutsideHoop;
        std::string groupId;
        bool selected = false;
        bool enabled = false;
        Maths::AffineTransform rotation;
        Maths::AffineTransform placement;
        uint64_t uniqueId = GenerateUniqueID();
        std::wstring notes;
        std::wstring settings;
        std::shared_ptr<Qh4::IEmbSubDesign> finishedDesign;
        CommonTypes::PointF rotationPoint{0.0f, 0.0f};
        std::shared_ptr<const Lines> lines;
        bool flippedLeftRight = false;
        bool flippedTopBottom = false;
        bool rotationPointMoved = false;
        bool rotateHandlesHidden = false;
    };

    CYarnPearlElementBase();
    CYarnPearlElementBase(const CYarnPearlElementBase&) = default;
    CYarnPearlElementBase& operator=(const CYarnPearlElementBase&) = default;
    ~CYarnPearlElementBase() override = default;

    const std::shared_ptr<const State>& GetState() const { return state; }
    // Yarn also when no kind part is attached.
    bool IsYarn() const;
    const Lines& GetLines() const;
    size_t LineCount() const { return GetLines().size(); }
    struct SelectedLineCount {
        uint32_t selectedCount = 0;
        uint32_t unselectedCount = 0;
    };
    SelectedLineCount GetSelectedLineCount() const
    {
        SelectedLineCount count;
        for (const auto& line : GetLines())
            ++(line.selected ? count.selectedCount : count.unselectedCount);
        return count;
    }

    // A private copy of the state to write into.
    State& MutatedState();
    // A private state and a private copy of its lines, both to write into; no other
    // element sees either.
    std::pair<std::shared_ptr<State>, std::shared_ptr<Lines>> MutatedStateWithEditableObjects();

    // ---- identity and editing state -------------------------------------------------
    uint64_t UniqueID() const override { return state->uniqueId; }
    void RenewUniqueID() override { MutatedState().uniqueId = GenerateUniqueID(); }
    // A clone is a separate element: it shares the lines and the cached design until
    // either side changes, but has an id of its own.
    std::unique_ptr<IBaseElement> Clone(bool deep) const override;
    std::string GroupID() override { return state->groupId; }
    void SetGroupID(std::string id) override { MutatedState().groupId = std::move(id); }
    bool IsSelected(EIsSelectedGet) override { return state->selected; }
    // Selecting also enables the element.
    void SetSelected(bool value) override;
    bool IsEnabled() override { return state->enabled; }
    void SetEnabled(bool value) override { MutatedState().enabled = value; }
    EInHoop IsInHoop() override { return state->inHoop; }
    void SetInHoop(EInHoop value) override { MutatedState().inHoop = value; }
    Qh4::EmbHoopSide GetHoopSide() const override { return hoopSide; }
    void SetHoopSide(Qh4::EmbHoopSide side) override { hoopSide = side; }
    void UpdateElement() override {}
    void InvalidatePreviewImage() override {}
    uint32_t GetNbOfApplique() override { return 0; }
    bool CanEditApplique() override { return false; }

    // ---- finished design ------------------------------------------------------------
    // The lines' stitches in design coordinates, one colour block per line, with group
    // and texts. With stopOnPearlProblem, crossing pearl lines give an empty design and a
    // pearl line that cannot be placed ends it; otherwise such a line is marked in red.
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesignC(bool stopOnPearlProblem) const;
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override
    {
        return GetTemporaryFinishedDesignC(true);
    }
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() override;
    // Warning 1 when the lines give no stitches in the normal form and the relaxed one
    // is stored instead.
    CreateFinishedElementWarnings CreateFinishedElement() override;
    CreateFinishedElementWarnings CompleteFinishedElementForSaving() override { return {}; }

    // ---- recreation record: the lines in design coordinates -------------------------
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;

    // The other element's lines after this element's, in design coordinates; with
    // mergeNotes the merged designs' notes become this element's. False when the other
    // element has no lines.
    bool Merge(const CYarnPearlElementBase* other, bool mergeNotes);

    // ---- notes and settings ---------------------------------------------------------
    std::wstring GetDesignNotes() const override { return state->notes; }
    std::wstring GetDesignSettings() const override { return state->settings; }
    void SetDesignNotes(std::wstring value) override { MutatedState().notes = std::move(value); }
    void SetDesignSettings(std::wstring value) override { MutatedState().settings = std::move(value); }
    void CreateNotesForSaving() override;
    bool IsSettingsEditable() const override { return true; }

    // ---- design information ---------------------------------------------------------
    uint64_t GetStitchCount() override;
    uint64_t GetColourCount() override { return GetLines().size(); }
    Qh4::CEmbThread GetColour(unsigned long index) override;
    // A line's colour changes only through its properties.
    void SetColour(unsigned long, const Qh4::CEmbThread&) override {}

    // ---- context menu ---------------------------------------------------------------
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }

    // ---- placement ------------------------------------------------------------------
    // The rotation first, then the move.
    Maths::AffineTransform GetTransform() const override;
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    CommonTypes::RectI GetDisplayRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetRealSizeDesignRectangle() override { return GetDisplayStitchesRectangle(); }
    CommonTypes::RectI GetRectangleForInHoopTest() override { return GetDisplayStitchesRectangle(); }

    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    CommonTypes::PointF GetPosition() override;

    CommonTypes::PointF GetRotatePoint() override { return state->rotationPoint; }
    Maths::AffineTransform GetRotate() const override { return state->rotation; }
    bool CalculateRotation(float angle, CommonTypes::PointF* centre) override;
    bool CalculateRotationEnd() override;
    void SetRotateAngle(float angle, CommonTypes::PointF* centre) override;
    void ResetRotationPoint(bool force) override;
    void OffsetRotatePoint(float dx, float dy) override;

    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre) override;
    bool ScaleOperation(float factor) override;
    void ScaleOperation(CommonTypes::PointF centre, float sx, float sy) override;
    void EndScaleOp() override;
    void SetScale(float sx, float sy) override;
    // No scale is kept: scaling rewrites the points.
    Maths::AffineTransform GetScale() override { return Maths::AffineTransform{}; }
    bool IsProportionalOnly() override { return false; }
    void FlipLeftToRight(bool leftRight) override;
    void SetFlipLeftRight(bool flip) override;
    void SetFlipTopBottom(bool flip) override;
    bool IsFlipLeftRight() override { return state->flippedLeftRight; }
    bool IsFlipTopBottom() override { return state->flippedTopBottom; }

    // A new line through design points; corners holds one entry per point (non-zero: a
    // corner point).
    void AddLine(const CYarnPearlProperties& properties, const std::vector<CommonTypes::PointI>& points,
                 const std::vector<int>& corners);
    // Handle editing of the selection tool: points move by design units. An index
    // outside the lines changes nothing, as does an element without a selected line.
    void OffsetHandle(int line, int handle, float dx, float dy, bool corner);
    void OffsetSelectedLines(float dx, float dy);

    // ---- drawing, trackers and hit tests --------------------------------------------
    bool Draw(IDrawContext& context) override;
    void DrawOverViewDesign(IDrawContext&) override {}
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;
    bool DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom) override;
    // Records whether the context left out the rotate handles; while they are hidden the
    // hit test offers only the corners and the body.
    void DrawTracker(IDrawContext& context, float zoom) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool withHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum tool) override;
    // The line and point under a design point, from the last line to the first: a point
    // handle gives its index, the line's body -1.
    bool LineHitTest(CommonTypes::PointI point, int& line, int& pointIndex, float zoom) const;

protected:
    // Set by the kind part; null only in a bare base.
    const IYarnPearlElementBaseDelegate* delegate = nullptr;

private:
    // Every point of every line through t, in a private copy.
    void TransformLines(const Maths::AffineTransform& t);
    // The lines mapped by the element transform.
    Lines LinesInDesignCoordinates() const;

    std::shared_ptr<const State> state;
    Qh4::EmbHoopSide hoopSide = Qh4::EmbHoopSide::First;
};

// The kind part; Kind is the final class, yarn tells the kind.
template <class Kind, bool yarn>
class QOR_ELEMENT_VISIBLE CYarnPearlElementT : public CYarnPearlElementBase, public IYarnPearlElementBaseDelegate {
public:
    CYarnPearlElementT() { delegate = this; }
    CYarnPearlElementT(const CYarnPearlElementT& other) : CYarnPearlElementBase(other), IYarnPearlElementBaseDelegate()
    {
        delegate = this;
    }
    CYarnPearlElementT& operator=(const CYarnPearlElementT& other)
    {
        CYarnPearlElementBase::operator=(other);
        delegate = this;
        return *this;
    }

    bool IsYarnNotPearl() const override { return yarn; }
    std::unique_ptr<CYarnPearlElementBase> CloneInParent(bool) const override
    {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }
};

class QOR_ELEMENT_VISIBLE CYarnElement : public CYarnPearlElementT<CYarnElement, true> {
};

class QOR_ELEMENT_VISIBLE CPearlElement : public CYarnPearlElementT<CPearlElement, false> {
};

} // namespace QorSoftware::EmbroideryEditing
