#pragma once
// The leaf of a design tree that carries stitches: an ordered array of colour
// blocks, sewn in array order, which the design owns. Moving the design changes
// its set-up only; readers see the stitches through the blocks' transforms.
#include <vector>

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/Shapes/SDE_IfcNormalDesign.h"

class SDE_ColourBlockDesign;

class SDE_NormalDesign : public SDE_Design, public SDE_IfcNormalDesign {
public:
    explicit SDE_NormalDesign(RCPtr<SharedMutex> mutex);
    // A copy of the source with copies of its blocks, sharing their stitch data.
    explicit SDE_NormalDesign(SDE_NormalDesign const* source);
    ~SDE_NormalDesign() override;

    // Structure.
    SDE_IfcColourBlock* GetColourBlockAt(int index) override;
    SDE_Design* GetDesignAt(unsigned int) override { return this; }
    unsigned int GetNumberOfDesigns() override { return 1; }
    void GetColourBlocks(std::list<unsigned short>& ids) override;
    void GetColourBlocks(std::vector<unsigned short>& ids) override;
    ifcSDNormalDesignCreate* GetNormalDesignCreateIfc() override { return this; }
    ifcSDNormalDesign* GetNormalDesignIfc() override { return this; }
    SDE_IfcNormalDesign* GetSDE_IfcNormalDesign() override { return this; }
    ifcSDAppliqueDesign* GetAppliqueDesignIfc() override { return nullptr; }
    ifcSDCharacterDesign* GetCharacterDesignIfc() override { return nullptr; }
    ifcSDCharacterDesignCreate* GetCharacterDesignCreateIfc() override { return nullptr; }
    bool IsEmpty() override { return itsColourBlock.empty(); }
    // Flat and deep: the design's own id; single: the id of one of its blocks.
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override;
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) override;
    ifcSDDesign* Clone() override;
    unsigned char CopyTo(ifcSDDesign* target) override;

    // Colour blocks.
    // A new block of this design, not yet in the array: the caller adds or deletes it.
    ifcSDColourBlock* CreateColourBlock() override;
    // Takes over a normal-design block of this library that no other design
    // holds; anything else, or a block already here, is refused.
    void AddColourBlock(ifcSDColourBlock* block) override;
    // Gives the block back to the caller.
    void RemoveColourBlock(ifcSDColourBlock* block) override;

    // User options.
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial) override;
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;
    // One entry per block from the front of the list; blocks beyond the entries keep theirs.
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;

    // Geometry and properties.
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    void CalculateStaticWindow() override;
    void updateProperties() override;
    void Recentre() override;
    // A change a colour block reports (its stitches) makes the stored static
    // window stale: it is calculated again rather than moved.
    void SetPropertiesDirty(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope) override;

    // Undo snapshots of the set-up.
    ifcSDDesignMemento* CreateMemento() override;
    int SetMemento(ifcSDDesignMemento const* memento) override;

    // The array.
    int GetNumColourBlocks() const { return static_cast<int>(itsColourBlock.size()); }
    SDE_ColourBlockDesign* getItsColourBlockAt(int index) const { return itsColourBlock[static_cast<std::size_t>(index)]; }
    std::vector<SDE_ColourBlockDesign*>::const_iterator getItsColourBlock() const { return itsColourBlock.begin(); }
    std::vector<SDE_ColourBlockDesign*>::const_iterator getItsColourBlockEnd() const { return itsColourBlock.end(); }
    void addItsColourBlock(SDE_ColourBlockDesign* block) { itsColourBlock.push_back(block); }
    void removeItsColourBlock(SDE_ColourBlockDesign* block);
    void clearItsColourBlock() { itsColourBlock.clear(); }
    void cleanUpRelations() { itsColourBlock.clear(); }

private:
    // The library's normal-design block behind a public colour block, or null.
    static SDE_ColourBlockDesign* designBlockOf(ifcSDColourBlock* block);
    bool holds(SDE_ColourBlockDesign const* block) const;

    std::vector<SDE_ColourBlockDesign*> itsColourBlock;
};
