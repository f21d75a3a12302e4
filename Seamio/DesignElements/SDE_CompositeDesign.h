#pragma once
// The inner node of a design tree: two ordered lists of owned designs, the
// basting designs and the children, walked in that order. It has no stitches or
// colour blocks of its own; what it answers is gathered from its entries.
#include <list>
#include <vector>

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/Shapes/SDE_IfcCompositeDesign.h"

class SDE_CompositeDesign : public SDE_Design, public SDE_IfcCompositeDesign {
public:
    explicit SDE_CompositeDesign(RCPtr<SharedMutex> mutex);
    // Clones the source's children, not its basting designs.
    explicit SDE_CompositeDesign(SDE_CompositeDesign const* source);
    ~SDE_CompositeDesign() override;

    // Editing the child list. A design is refused when it is not a living
    // element of this library, is this composite or one of its ancestors, or
    // already belongs to a composite (this one included): a tree has no cycles
    // and every design one owner.
    int AddChildDesign(ifcSDDesign* design) override;
    virtual void InsertNewDesigns(std::list<ifcSDDesign*> const& designs);
    ifcSDDesign* DetachChildDesign(unsigned short nodeId) override;
    int DeleteChildDesign(unsigned short nodeId) override;
    int DeleteChildDesigns(std::list<unsigned short>& nodeIds) override;
    virtual unsigned short Duplicate(unsigned short nodeId);
    virtual ifcSDDesign* DuplicateChildDesign(unsigned short nodeId);
    virtual int removeChildDesign(SDE_Design* design);

    // Look-ups and counts.
    int Contains(unsigned short nodeId) const override { return Contains(nodeId, SD_ITERATOR_MODE_FLAT); }
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    SDE_Design* GetChildDesign(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    SDE_Design* GetDesignAt(unsigned int index) override;
    SDE_IfcColourBlock* GetColourBlockAt(int) override { return nullptr; }
    unsigned int GetNumChildren() override;
    unsigned int GetNumberOfDesigns() override { return GetNumChildren(); }
    unsigned int GetNumDesigns() override;
    unsigned int GetNumInTree() override;
    ifcSDCompositeDesign* GetCompositeDesignIfc() override { return this; }
    ifcSDCompositeDesignCreate* GetCompositeDesignCreateIfc() override { return this; }
    SDE_IfcCompositeDesign* GetSDE_IfcCompositeDesign() override { return this; }
    ifcSDTextDesign* GetTextDesignIfc() override { return nullptr; }
    ifcSDTextDesignCreate* GetTextDesignCreateIfc() override { return nullptr; }

    // Undo snapshots of the composite and, one each, of its children.
    ifcSDDesignMemento* CreateMemento() override;
    int SetMemento(ifcSDDesignMemento const* memento) override;

    void SetPropertiesDirty(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope) override;

    // Relations, without notification or locking.
    std::vector<SDE_Design*>::const_iterator getItsChildDesign() const { return itsChildDesign.begin(); }
    std::vector<SDE_Design*>::const_iterator getItsChildDesignEnd() const { return itsChildDesign.end(); }
    void addItsChildDesign(SDE_Design* design) { itsChildDesign.push_back(design); }
    void removeItsChildDesign(SDE_Design* design);
    void clearItsChildDesign() { itsChildDesign.clear(); }
    void deleteChildDesign();
    std::vector<SDE_Design*>::const_iterator getItsBasting() const { return itsBasting.begin(); }
    std::vector<SDE_Design*>::const_iterator getItsBastingEnd() const { return itsBasting.end(); }
    void cleanUpRelations();

protected:
    // Whether a design may join this composite (see AddChildDesign).
    SDE_Design* acceptableChild(ifcSDDesign* design) const;
    void adopt(SDE_Design* design);
    // Deletes every basting design; the basting operations build on it.
    void deleteBastings();

    int autoPosition = 1;
    int shapeSizeSufficient = 0;
    bool numInTreeDirty = true;
    unsigned int numInTree = 0;
    // Owned, walked before the children.
    std::vector<SDE_Design*> itsBasting;
    // Owned, in stitching order.
    std::vector<SDE_Design*> itsChildDesign;
};
