#pragma once
// The element of a ribbon decoration: ribbon lines kept in a shared, copy-on-write
// record in local coordinates, placed by a rotation and a move. The stitches are made
// from the record on demand.
#include "EmbroideryEditing/DesignElements/DecorationElement.h"
#include "Qh4/Emb/RecreationParams/DrawRibbonParams.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/RibbonHitTest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// Editing handle of one line of a ribbon element, found by the line hit test. It
// refers to the line by index. Assignable, so that a search can hand one on.
struct RibbonObjectProxy {
    std::reference_wrapper<IDesignElement> element;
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

class QOR_ELEMENT_VISIBLE CRibbonElement : public CDecorationElement {
public:
    using Record = Qh4::RecreationParams::CEmbRibbonParam;

    CRibbonElement();
    CRibbonElement(const CRibbonElement&) = default;
    CRibbonElement& operator=(const CRibbonElement&) = default;
    ~CRibbonElement() override = default;
    static std::unique_ptr<CRibbonElement> CreateElement();

    std::unique_ptr<IBaseElement> Clone(bool deep) const override;

    // Lines, given in design coordinates; corners holds one entry per point.
    void AddRibbonLine(uint8_t red, uint8_t green, uint8_t blue, unsigned width,
                       const std::vector<CommonTypes::PointI>& points, const std::vector<int>& corners);
    // False, with index the line count, when no line is selected.
    bool GetFirstSelectedRibbonsElement(unsigned long& index) const;
    // Installs a private copy of the record and hands it out for editing.
    std::shared_ptr<Record> MutateRibbonData();
    const Record& Ribbons() const { return *ribbons; }

    // Recreation record, in design coordinates.
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;

    uint32_t GetRibbonStitchesCount(bool selectedOnly) const;
    bool CheckStitchesWithinBounds(const CommonTypes::RectI& bounds, bool recreate);

    // Rectangles.
    CommonTypes::RectI GetDisplayRectangle() override;
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetRealSizeDesignRectangle() override { return GetDisplayStitchesRectangle(); }
    CommonTypes::RectI GetRectangleForInHoopTest() override { return GetDisplayStitchesRectangle(); }

    // Colours: one ribbon thread per line.
    uint64_t GetColourCount() override { return ribbons->ribbons.size(); }
    Qh4::CEmbThread GetColour(unsigned long index) override;
    void SetColour(unsigned long, const Qh4::CEmbThread&) override {}

    // Merging: the other lines follow this element's, in design coordinates.
    void MergeInRibbons(Qh4::IEmbSubDesign* other, bool mergeTexts);
    virtual void MergeInRibbons(CRibbonElement* other, bool mergeTexts);

    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }

    // Mirroring rewrites the record.
    void FlipLeftToRight(bool leftRight) override;

    // The editing handle of one line; an index past the end reads false and writes
    // nothing.
    RibbonObjectProxy MakeLineProxy(uint32_t index);
    optional<RibbonObjectProxy> RibbonsLineHitTest(CommonTypes::PointI point, int& lineIndex, int& pointIndex,
                                                   float zoom);

    // Drawing.
    bool Draw(IDrawContext& context) override;
    bool DrawSelectedEmbellishmentLines(IDrawContext& context, float zoom) override;
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;

protected:
    std::shared_ptr<Qh4::IEmbSubDesign> StitchesOf(const libQh4::RecreationParameters& record) const override;
    void TransformRecord(const Maths::AffineTransform& t) override;

private:

    std::shared_ptr<const Record> ribbons;
    // The hit test's stitch positions for one record object (never changed while held)
    // under one exact transform.
    struct HitPositionsCache {
        std::shared_ptr<const Record> record;
        Maths::AffineTransform transform;
        Qh4::RecreationParams::RibbonHitPositions positions;
    };
    std::shared_ptr<const HitPositionsCache> hitPositions;
};

} // namespace QorSoftware::EmbroideryEditing
