#pragma once
// The library's face of a colour block beyond the public building interface:
// its transform, owning design, stitch data and stitch iterators, thread feed
// and static window.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"

class SDE_ColourBlockDesign;
class SDE_StitchIteratorColourBlock;
class ThreadPortionCalculatorEmb;
class ifcSDDesign;

class SDE_IfcColourBlock : public ifcSDColourBlockCreate {
public:
    // The library's colour block behind a public colour block when it is one
    // itself (asked of the node registry, never cast); null otherwise.
    static SDE_IfcColourBlock* FromInterface(ifcSDColourBlock* block);

    // Maps the stitches and the offset through the transform's linear part.
    virtual void ApplyTransform(AffineTransform const& transform) = 0;
    virtual void Attach(SDE_StitchIteratorColourBlock* iterator) = 0;
    // A new iterator over this block, attached to it; the caller owns it.
    virtual SDE_StitchIteratorColourBlock* CreateStitchIterator() = 0;
    virtual void Detach(SDE_StitchIteratorColourBlock* iterator) = 0;
    virtual ifcSDDesign* GetOwningDesign() const = 0;
    // The stored container of the type, shared; null when there is none.
    virtual RCPtr<SDC_StitchDataContainer> GetStitchData(SD_STITCH_DATA_TYPE type) = 0;
    virtual void GetThreadFeed(AffineTransform const& transform, ThreadPortionCalculatorEmb* calculator, int& feed,
        int mode) = 0;
    // The owning design's transform with the block's offset appended.
    virtual void GetTransform(AffineTransform& transform) = 0;
    virtual bool IsPatternColourBlock() = 0;
    // The block as the colour block of a normal design; null for another kind.
    virtual SDE_ColourBlockDesign* GetColourBlockDesign() { return nullptr; }
    virtual void ReportStaticWindow(Rect_T<int>& window) = 0;
};
