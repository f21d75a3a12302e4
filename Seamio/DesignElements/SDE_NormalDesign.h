#pragma once
// The leaf of a design tree that carries stitches: an ordered array of colour
// blocks, sewn in array order, which the design owns. Moving the design changes
// its set-up only; readers see the stitches through the blocks' transforms.
#include "Seamio/DesignElements/SDE_ColourBlocksDesign.h"
#include "Seamio/Shapes/SDE_IfcNormalDesign.h"

class SDE_NormalDesign : public SDE_ColourBlocksDesign, public SDE_IfcNormalDesign {
public:
    explicit SDE_NormalDesign(RCPtr<SharedMutex> mutex);
    // A copy of the source with copies of its blocks, sharing their stitch data.
    explicit SDE_NormalDesign(SDE_NormalDesign const* source);
    ~SDE_NormalDesign() override;

    // Structure.
    SDE_IfcColourBlock* GetColourBlockAt(int index) override { return SDE_ColourBlocksDesign::GetColourBlockAt(index); }
    ifcSDNormalDesignCreate* GetNormalDesignCreateIfc() override { return this; }
    ifcSDNormalDesign* GetNormalDesignIfc() override { return this; }
    SDE_IfcNormalDesign* GetSDE_IfcNormalDesign() override { return this; }
    ifcSDAppliqueDesign* GetAppliqueDesignIfc() override { return nullptr; }
    ifcSDCharacterDesign* GetCharacterDesignIfc() override { return nullptr; }
    ifcSDCharacterDesignCreate* GetCharacterDesignCreateIfc() override { return nullptr; }
    ifcSDDesign* Clone() override;
    unsigned char CopyTo(ifcSDDesign* target) override;

    // Colour blocks.
    // A new block of this design, not yet in the array: the caller adds or deletes it.
    ifcSDColourBlock* CreateColourBlock() override { return createBlock(); }
    // Takes over a normal-design block of this library that no other design
    // holds, at the end; anything else, or a block already here, is refused.
    void AddColourBlock(ifcSDColourBlock* block) override;
    // Gives the block back to the caller.
    void RemoveColourBlock(ifcSDColourBlock* block) override;

    // Undo snapshots of the set-up.
    ifcSDDesignMemento* CreateMemento() override;
    int SetMemento(ifcSDDesignMemento const* memento) override;
};
