#pragma once
// An edit selection presented as one design: its position and transform are the
// selection frame, its properties the merge of the selected nodes', and moving,
// scaling, rotating or mirroring it does the same to every selected design about
// the frame's position, then to the frame. It holds no stitches and is never a
// child of a composite.
#include "Seamio/DesignElements/SDE_Design.h"

class SDE_Selection;

class SDE_SelectionDesignFacade : public SDE_Design {
public:
    explicit SDE_SelectionDesignFacade(RCPtr<SharedMutex> mutex);
    ~SDE_SelectionDesignFacade() override;

    // Nothing of its own to present.
    SDE_IfcColourBlock* GetColourBlockAt(int) override { return nullptr; }
    SDE_Design* GetDesignAt(unsigned int) override { return nullptr; }
    unsigned int GetNumberOfDesigns() override { return 0; }
    void GetColourBlocks(std::list<unsigned short>&) override {}
    void GetColourBlocks(std::vector<unsigned short>&) override {}
    ifcSDDesign* Clone() override { return nullptr; }
    ifcSDDesignMemento* CreateMemento() override { return nullptr; }
    int SetMemento(ifcSDDesignMemento const*) override { return 0; }
    void Recentre() override {}

    // Over the selection or each selected design.
    unsigned char CheckScale(float sx, float sy) override;
    SDE_IfcColourBlockIterator* CreateColourBlockIterator() override;
    SDE_IfcDesignIterator* CreateDesignIterator(SD_ITERATOR_MODE mode) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIterator(SD_ITERATOR_MODE mode) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorFor(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    ifcSDEmbroideryIterator* CreateEmbroideryIteratorSetAt(unsigned short nodeId, SD_ITERATOR_MODE mode) override;
    int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const override;
    bool IsEmpty() override;
    unsigned char SetUserOptions(SD_DESIGN_OPTIONS const& options, int value) override;
    unsigned char SetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;
    unsigned char GetUserOptionsContainer(std::list<SD_DESIGN_OPTIONS>& options) override;

    // The frame transforms, applied to the selected designs about the frame's position.
    int Mirror(int length, int width) override;
    unsigned char Rotate(short angle) override;
    unsigned char Scale(float sx, float sy) override;
    void SetPosition(Coordinate_T<int> position) override;
    unsigned char Translate(int dx, int dy) override;

    // Only marks the merged properties for recomputation; tells nobody.
    void SetPropertiesDirty(unsigned int flags, unsigned short nodeId, SDE_NOTIFICATION_SCOPE const& scope) override;
    void updateProperties() override;
    // Unions of the selected designs'; nothing changes for an empty selection.
    void CalculateStaticWindow() override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;

    SDE_Selection* getItsSDE_Selection() const { return itsSDE_Selection; }
    void __setItsSDE_Selection(SDE_Selection* selection) { itsSDE_Selection = selection; }
    void _clearItsSDE_Selection() { itsSDE_Selection = nullptr; }

private:
    // The i-th selected design, 1-based; null when missing.
    SDE_Design* selected(unsigned int index) const;
    unsigned int count() const;
    // One frame operation: each selected design's own step under a silencer of
    // the parent, its position carried through the transform about the frame.
    template <class Step>
    void placeSelected(AffineTransform const& aboutFrame, Step step);

    SDE_Selection* itsSDE_Selection = nullptr;
};
