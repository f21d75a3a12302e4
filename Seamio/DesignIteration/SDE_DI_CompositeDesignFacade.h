#pragma once
// The current design of a design iteration as a composite design, while it is
// one (text designs among them). The text view it gives is the design's own.
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

class SDE_DI_CompositeDesignFacade : public ifcSDCompositeDesign, public SDE_DI_FacadeLink {
public:
    explicit SDE_DI_CompositeDesignFacade(RCPtr<SharedMutex> mutex) : SDE_DI_FacadeLink(mutex) {}
    SDE_DI_CompositeDesignFacade(SDE_DI_CompositeDesignFacade const&) = delete;
    SDE_DI_CompositeDesignFacade& operator=(SDE_DI_CompositeDesignFacade const&) = delete;
    ~SDE_DI_CompositeDesignFacade() override { cleanUpRelations(); }

    // The composite a facade argument presents (null when none); anything else
    // comes back as it is.
    static ifcSDCompositeDesign* Resolve(ifcSDCompositeDesign* composite);

    // A facade child is the design it presents.
    int AddChildDesign(ifcSDDesign* child) override;
    void AlignToShape() override;
    // A facade source is the composite it presents.
    int Concatenate(ifcSDCompositeDesign* other, ifcSDEditSelection* selection) override;
    int Contains(unsigned short nodeId) const override;
    void CreateBasting(ifcSDEmbroideryShape const* shape, AffineTransform const& transform, unsigned int index) override;
    ifcSDEditSelection* CreateEditSelection(SD_ITERATOR_MODE mode) override;
    void DeleteBasting() override;
    void DeleteBasting(unsigned int index) override;
    int DeleteChildDesign(unsigned short nodeId) override;
    int DeleteChildDesigns(std::list<unsigned short>& nodeIds) override;
    ifcSDDesign* DetachChildDesign(unsigned short nodeId) override;
    void GetChildNodes(unsigned short* nodes, unsigned int capacity) override;
    void GetChildNodes(std::list<unsigned short>& nodes) override;
    void GetChildNodesIf(std::list<unsigned short>& nodes, DesignPredicate predicate) override;
    unsigned int GetNumChildren() override;
    unsigned int GetNumDesigns() override;
    unsigned int GetNumInTree() override;
    unsigned char GetShape(SD_SHAPE& shape) const override;
    unsigned char GetShape(ifcSDEmbroideryShape*& shape) const override;
    unsigned char GetShapeAlignment(SD_ALIGNMENT_WIDTH& alignment) const override;
    unsigned char GetShapeGap(int& gap) const override;
    ifcSDTextDesign* GetTextDesignIfc() override;
    int IsCompositeDesign(unsigned short nodeId, int& isComposite) override;
    int IsShapeSizeSufficient() override;
    unsigned char SetShape(SD_SHAPE const& shape) override;
    unsigned char SetShape(ifcSDEmbroideryShape const* shape) override;
    unsigned char SetShapeAlignment(SD_ALIGNMENT_WIDTH const& alignment) override;
    unsigned char SetShapeGap(int gap) override;
    // Asked of whatever design is current, composite or not.
    virtual int Contains(unsigned short nodeId, SD_ITERATOR_MODE mode) const;

private:
    ifcSDCompositeDesign* currentComposite() const;
    template <class Result, class Call>
    Result forward(Result fallback, Call&& call) const;
    template <class Call>
    void forward(Call&& call) const;
};
