#pragma once
// The needle points of a stitch-editor design as density control and global morphing
// see them: the visible stitches in sewing order as float coordinates that can be
// written back, and the removal of chosen points.
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::StitchEditing {

struct GlobalMorphingCoordinate {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t type = 0; // the stitch's EmbStitchType
    int32_t index = 0; // in the sub-design
};

using GlobalMorphingCoordinateIteratorBase = QorSoftware::IIterator<GlobalMorphingCoordinate>;
using GlobalMorphingCoordinateIteratorPtr = std::shared_ptr<GlobalMorphingCoordinateIteratorBase>;

void Releaser(GlobalMorphingCoordinateIteratorBase* iterator);

class IGlobalMorphingIterator {
public:
    virtual ~IGlobalMorphingIterator() = default;
    virtual CommonTypes::RectI GetDesignRectangle() = 0;
    // Owned by the caller; destroy it with Releaser.
    virtual GlobalMorphingCoordinateIteratorBase* MakeIterator() = 0;
    virtual void RemoveNeedlePoints(const GlobalMorphingCoordinate* coordinates, size_t count) = 0;
};

// MakeIterator wrapped in a shared pointer whose deleter is Releaser.
GlobalMorphingCoordinateIteratorPtr MakeSharedIterator(IGlobalMorphingIterator& adapter);

class GlobalMorphingIterator final : public IGlobalMorphingIterator {
public:
    explicit GlobalMorphingIterator(CZudizoRuzodeDesign& design) : m_design(design) {}
    // (floor min x, floor min y, ceil max x, ceil max y); (0, 0, 1, 1) with no point.
    CommonTypes::RectI GetDesignRectangle() override;
    GlobalMorphingCoordinateIteratorBase* MakeIterator() override;
    // Each end of the draw range moves down by the stitches removed before it, so the
    // range still ends on the same stitch.
    void RemoveNeedlePoints(const GlobalMorphingCoordinate* coordinates, size_t count) override;

private:
    CZudizoRuzodeDesign& m_design;
};

// Walks the visible stitches. Block -1 stands before the first colour change and is
// never visible here, unlike the design's own block count.
class GlobalMorphingCoordinateIterator final : public GlobalMorphingCoordinateIteratorBase {
public:
    explicit GlobalMorphingCoordinateIterator(CZudizoRuzodeDesign& design);
    void First() override;
    void Next() override;
    bool IsDone() const override;
    GlobalMorphingCoordinate GetCurrentItem() const override;
    // Rounds half away from zero; the stitch keeps its flags and data.
    void SetCurrentItem(const GlobalMorphingCoordinate& item) override;

private:
    void Load();
    void Advance();
    void SkipHidden();
    bool CurrentVisible() const;

    CZudizoRuzodeDesign& m_design;
    std::shared_ptr<Qh4::IIterator<Qh4::CEmbStitch>> m_reader;
    int32_t m_stitchIndex = 0;
    int32_t m_colourIndex = -1;
    Qh4::CEmbStitch m_current; // the reader's current stitch, read once per step
};

} // namespace QorSoftware::StitchEditing
