#pragma once
// The basting stitches of a composite: colour blocks like a normal design's,
// kept in the composite's basting list, never among its children. A block it
// takes goes to the front, so the newest basting is sewn first; it has no undo
// snapshot of its own.
#include "Seamio/DesignElements/SDE_ColourBlocksDesign.h"
#include "Seamio/Interfaces/ifcSDBastingDesign.h"

class SDE_BastingDesign : public SDE_ColourBlocksDesign, public ifcSDBastingDesign {
public:
    explicit SDE_BastingDesign(RCPtr<SharedMutex> mutex);
    // A copy of the source with copies of its blocks in the source's order.
    explicit SDE_BastingDesign(SDE_BastingDesign const* source);
    ~SDE_BastingDesign() override;

    ifcSDBastingDesign* GetBastingDesignIfc() override { return this; }
    ifcSDDesign* Clone() override;
    // The base copy; into another basting design the blocks follow, ahead of
    // those it had.
    unsigned char CopyTo(ifcSDDesign* target) override;

    // A new block of this design, not yet in the array.
    ifcSDColourBlock* CreateColourBlock() override { return createBlock(); }
    // At the front. Refused as the normal design refuses: a foreign block, one
    // already here or one another design holds.
    void AddColourBlock(ifcSDColourBlock* block) override;
    // Out of the array, not deleted, without notice.
    void RemoveColourBlock(ifcSDColourBlock* block) override;

    // Joining a composite, an empty basting design takes the composite's mutex, so
    // commands on either lock the same one (its blocks keep the mutex they were made with).
    void SetParent(SDE_CompositeDesign* parent) override;

    ifcSDDesignMemento* CreateMemento() override { return nullptr; }
    int SetMemento(ifcSDDesignMemento const*) override { return 1; }

protected:
    // Its stitches count as its own, not as basting below it.
    bool keepsBastingStitchCount() const override { return false; }
};
