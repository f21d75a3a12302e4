#pragma once
// What the designs made of colour blocks of stitches share: the normal design
// and the basting design. An ordered array of colour blocks, sewn in array
// order and owned by the design; the summary, static window, covered area,
// options and recentring come from the blocks. The kinds differ only in where a
// block they take stands and what taking and giving back a block tells.
#include <vector>

#include "Seamio/DesignElements/SDE_Design.h"

class SDE_ColourBlockDesign;
class SDE_IfcColourBlock;
class ifcSDColourBlock;

class SDE_ColourBlocksDesign : public SDE_Design {
public:
    explicit SDE_ColourBlocksDesign(RCPtr<SharedMutex> mutex);
    // A copy of the source with copies of its blocks in the source's order,
    // sharing their stitch data.
    explicit SDE_ColourBlocksDesign(SDE_ColourBlocksDesign const* source);
    ~SDE_ColourBlocksDesign() override;

    // Structure.
    SDE_IfcColourBlock* GetColourBlockAt(int index) override;
    SDE_Design* GetDesignAt(unsigned int) override { return this; }
    unsigned int GetNumberOfDesigns() override { return 1; }
    void GetColourBlocks(std::list<unsigned short>& ids) override;
    void GetColourBlocks(std::vector<unsigned short>& ids) override;
    bool IsEmpty() override { return itsColourBlock.empty(); }
    // Flat and deep: the design's own id; single: the id of one of its blocks.
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override;
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) override;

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

    // The array.
    int GetNumColourBlocks() const { return static_cast<int>(itsColourBlock.size()); }
    SDE_ColourBlockDesign* getItsColourBlockAt(int index) const { return itsColourBlock[static_cast<std::size_t>(index)]; }
    std::vector<SDE_ColourBlockDesign*>::const_iterator getItsColourBlock() const { return itsColourBlock.begin(); }
    std::vector<SDE_ColourBlockDesign*>::const_iterator getItsColourBlockEnd() const { return itsColourBlock.end(); }
    void addItsColourBlock(SDE_ColourBlockDesign* block) { itsColourBlock.push_back(block); }
    void removeItsColourBlock(SDE_ColourBlockDesign* block);
    void clearItsColourBlock() { itsColourBlock.clear(); }
    void cleanUpRelations() { itsColourBlock.clear(); }

protected:
    // The library's design block behind a public colour block, or null.
    static SDE_ColourBlockDesign* designBlockOf(ifcSDColourBlock* block);
    bool holds(SDE_ColourBlockDesign const* block) const;
    // A new block of this design, not yet in the array; null when no id was left.
    ifcSDColourBlock* createBlock();
    // Takes over a design block of this library that no other design holds, at
    // the front or the back of the array; anything else, or a block already
    // here, is refused (false).
    bool takeBlock(ifcSDColourBlock* block, bool atFront);
    // Copies every block into blocks the face makes and adds: into another
    // design of the same face, or into this one (the copies are not copied again).
    template <class Face>
    void copyBlocksInto(Face* face, bool frontInserting);
    // Whether the summary keeps the merged stitches in basting.
    virtual bool keepsBastingStitchCount() const { return true; }

    std::vector<SDE_ColourBlockDesign*> itsColourBlock;
};
