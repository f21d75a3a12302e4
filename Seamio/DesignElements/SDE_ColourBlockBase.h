#pragma once
// What every colour block shares: the leaf node of a design tree holding the
// stitches of one thread, with that thread or a colour effect, the user's
// options, a cutwork-needle technique, an offset inside the owning design and
// cached properties. It observes its design and refreshes its stitch iterators
// when the design moves or changes. The kinds store the stitch data.
#include <list>

#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/Interfaces/SDDesignOptions.h"
#include "Seamio/Interfaces/ifcSDDesignObserver.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

class SDC_Thread;
class SDE_CuttingNeedleTechnique;
class SDE_Design;
class ifcSDColourEffect;

class SDE_ColourBlockBase : public SDE_IfcColourBlock, public ifcSDDesignObserver, public SDE_IfcNode {
public:
    // The id a block holds once its destruction has begun.
    static constexpr unsigned short kDestroyingNodeId = 0xFFFF;

    // Owned by design (may be null), sharing the model's mutex.
    SDE_ColourBlockBase(SDE_Design* design, RCPtr<SharedMutex> mutex);
    SDE_ColourBlockBase(const SDE_ColourBlockBase&) = delete;
    SDE_ColourBlockBase& operator=(const SDE_ColourBlockBase&) = delete;
    ~SDE_ColourBlockBase() override;

    // False when every node id was out: such a block must not be handed out.
    bool HasNodeId() const { return m_registration.HasId(); }

    // Node.
    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return const_cast<SDE_ColourBlockBase*>(this); }
    SDE_Design* GetNodeDesignIfc() const override { return nullptr; }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override { return nullptr; }
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return nullptr; }
    unsigned short GetNodeId() override { return m_nodeId; }

    // Public colour block.
    void CalculateStaticWindow() override;
    ifcSDColourEffect* CreateColourEffectClone() override;
    void CreateThread() override;
    ifcSDThread* CreateThreadClone() override;
    void DeleteThread() override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    ifcSDCuttingNeedleTechniqueColourBlock* GetCuttingNeedleTechniqueColourBlockIfc() override;
    unsigned short GetIndexInDesign(unsigned short topNodeId) override;
    Coordinate_T<int> GetOffset() override { return m_offset; }
    void GetParentShapeNodeId(unsigned short& first, unsigned short& second) override;
    SD_DESIGN_PROPERTIES GetProperties() override;
    ifcSDThread* GetThread() override;
    void GetThreadLength(int& length) override;
    void GetThreadPortioning(int& portion) override { portion = m_threadFeedValid ? m_threadFeed : 0; }
    void GetUserOptions(SD_DESIGN_OPTIONS& options) override { options = m_userOptions; }
    int HasColourEffect() const override { return itsIfcSDColourEffect != nullptr; }
    int IsPartOfBasting() const override;
    void SerializeColourEffect(unsigned char*& buffer, unsigned int& size) override;
    void SetColourEffect(ifcSDColourEffect const* effect) override;
    void SetOffset(Coordinate_T<int> const& offset) override;
    void SetThread(ifcSDThread const* thread) override;
    void SetUserOptions(SD_DESIGN_OPTIONS const& options) override;
    // With checkMaterial, byte 0 is refused for the thread materials 1, 2, 3 and 9.
    void SetUserOptions(SD_DESIGN_OPTIONS const& options, int checkMaterial);
    void SetCuttingNeedleTechniqueType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type) override;

    // Library colour block.
    void Attach(SDE_StitchIteratorColourBlock* iterator) override;
    void Detach(SDE_StitchIteratorColourBlock* iterator) override;
    ifcSDDesign* GetOwningDesign() const override;
    void GetThreadFeed(AffineTransform const& transform, ThreadPortionCalculatorEmb* calculator, int& feed,
        int mode) override;
    void GetTransform(AffineTransform& transform) override { transform = m_transform; }
    bool IsPatternColourBlock() override { return false; }
    void ReportStaticWindow(Rect_T<int>& window) override;

    // Observer of the owning design.
    void NotifyDelete() override { itsSDE_Design = nullptr; }
    void NotifyPropertyStatusChanged(unsigned int status, unsigned short nodeId) override;

    // Offset, options, thread, colour effect and technique into target.
    virtual void Copy(SDE_ColourBlockBase* target);
    virtual void deleteColourEffect();
    // The stitch data that properties, lengths and areas are taken from.
    virtual RCPtr<SDC_StitchDataContainer> getPresentStitchData() = 0;
    virtual void setPropertiesDirty();
    virtual void updateProperties() = 0;

    void resetStaticWindow();
    void sendRefresh();
    void sendNotifyDelete();

    SDE_Design* getItsSDE_Design() const { return itsSDE_Design; }
    void setItsSDE_Design(SDE_Design* design) { itsSDE_Design = design; }
    SDE_DesignProperties* getItsSDE_DesignProperties() { return &itsSDE_DesignProperties; }
    ThreadPortionCalculatorEmb* getItsThreadPortionCalculatorEmb() const { return itsThreadPortionCalculatorEmb; }
    std::list<SDE_StitchIteratorColourBlock*> const& getItsSDE_StitchIteratorColourBlock() const
    {
        return itsSDE_StitchIteratorColourBlock;
    }
    RCPtr<SharedMutex> const& GetSharedMutex() const { return m_mutex; }

    // The technique link (the technique's side keeps the other end).
    SDE_CuttingNeedleTechnique* getItsSDE_CuttingNeedleTechnique() const { return itsSDE_CuttingNeedleTechnique; }
    SDE_CuttingNeedleTechnique* newItsSDE_CuttingNeedleTechnique();
    void _setItsSDE_CuttingNeedleTechnique(SDE_CuttingNeedleTechnique* technique);
    void __setItsSDE_CuttingNeedleTechnique(SDE_CuttingNeedleTechnique* technique)
    {
        itsSDE_CuttingNeedleTechnique = technique;
    }
    void deleteItsSDE_CuttingNeedleTechnique();

protected:
    OMOSMutex* modelMutex() const { return m_mutex.get() ? m_mutex->GetTheMutex() : nullptr; }
    void calculateTransform();
    // The material that decides the options: the effect's, else the thread's, else 0.
    unsigned char threadMaterial() const;

    unsigned short m_nodeId = 0;
    Coordinate_T<int> m_offset;
    RCPtr<SharedMutex> m_mutex;
    bool m_threadFeedValid = false;
    int m_threadFeed = 0;
    AffineTransform m_transform;
    SD_DESIGN_OPTIONS m_userOptions;
    ifcSDColourEffect* itsIfcSDColourEffect = nullptr;
    SDC_Thread* itsSDC_Thread = nullptr;
    SDE_CuttingNeedleTechnique* itsSDE_CuttingNeedleTechnique = nullptr;
    SDE_Design* itsSDE_Design = nullptr;
    SDE_DesignProperties itsSDE_DesignProperties;
    std::list<SDE_StitchIteratorColourBlock*> itsSDE_StitchIteratorColourBlock;
    ThreadPortionCalculatorEmb* itsThreadPortionCalculatorEmb = nullptr;

private:
    SDE_NodeRegistration m_registration;
};
