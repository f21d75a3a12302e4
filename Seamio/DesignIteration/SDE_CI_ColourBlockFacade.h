#pragma once
// The colour block a colour-block iteration stands on, as a public colour block:
// every call is passed on to the block that is current at that moment, or does
// nothing without one. Properties are reported in the caller's user space.
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"

class SDE_IfcColourBlock;
class SDE_StitchIteratorColourBlock;

class SDE_CI_ColourBlockFacade : public ifcSDColourBlockCreate, public SDE_CI_FacadeLink {
public:
    explicit SDE_CI_ColourBlockFacade(RCPtr<SharedMutex> mutex) : SDE_CI_FacadeLink(mutex) {}
    SDE_CI_ColourBlockFacade(SDE_CI_ColourBlockFacade const&) = delete;
    SDE_CI_ColourBlockFacade& operator=(SDE_CI_ColourBlockFacade const&) = delete;
    ~SDE_CI_ColourBlockFacade() override { cleanUpRelations(); }

    unsigned int AddStitchData(SD_STITCH_DATA data, SD_STITCH_DATA_TYPE encoding) override;
    void CalculateStaticWindow() override;
    ifcSDColourEffect* CreateColourEffectClone() override;
    void CreateThread() override;
    ifcSDThread* CreateThreadClone() override;
    void DeleteThread() override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    // The iterator's technique facade while the block has a technique.
    ifcSDCuttingNeedleTechniqueColourBlock* GetCuttingNeedleTechniqueColourBlockIfc() override;
    unsigned short GetIndexInDesign(unsigned short option) override;
    unsigned short GetNodeId() override;
    Coordinate_T<int> GetOffset() override;
    void GetParentShapeNodeId(unsigned short& first, unsigned short& second) override;
    SD_DESIGN_PROPERTIES GetProperties() override;
    SD_STITCH_DATA GetStitchdata(SD_STITCH_DATA_TYPE encoding) override;
    ifcSDThread* GetThread() override;
    void GetThreadLength(int& length) override;
    void GetThreadPortioning(int& portion) override;
    void GetUserOptions(SD_DESIGN_OPTIONS& options) override;
    int HasColourEffect() const override;
    int IsPartOfBasting() const override;
    void SerializeColourEffect(unsigned char*& buffer, unsigned int& length) override;
    void SetColourEffect(ifcSDColourEffect const* effect) override;
    void SetOffset(Coordinate_T<int> const& offset) override;
    void SetThread(ifcSDThread const* thread) override;
    void SetUserOptions(SD_DESIGN_OPTIONS const& options) override;
    void SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type) override;
    // A new stitch iterator over the current block; the caller's.
    virtual SDE_StitchIteratorColourBlock* CreateStitchIterator();
    virtual void SetUserSpace(AffineTransform const& userSpace);

    void SetStaticWindowDirty() { m_staticWindowDirty = true; }
    AffineTransform const& getItsUserSpace() const { return m_userSpace; }

    void cleanUpRelations();

private:
    SDE_IfcColourBlock* current() const;
    template <class Result, class Call>
    Result forward(Result fallback, Call&& call) const;
    template <class Call>
    void forward(Call&& call) const;

    bool m_staticWindowDirty = true;
    Rect_T<int> m_staticWindow;
    AffineTransform m_userSpace;
};
