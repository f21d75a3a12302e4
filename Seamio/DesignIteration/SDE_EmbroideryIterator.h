#pragma once
// Walks a design tree one design, one colour block and one stitch at a time,
// forward or backward, with the stitch's index in its block, its design and the
// whole embroidery, and a jump stitch from the end of one design or block to the
// start of the next. It stacks a design iterator (made once, from the root), a
// colour-block iterator over the current design and a stitch iterator over the
// current block; the lower two are made when first needed and dropped whenever a
// level above moves. It observes its root and survives the root's deletion.
#include "Seamio/Containers/SDS_ThreadPortionCalculator.h"
#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/Interfaces/ifcSDDesignObserver.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXy.h"
#include "Seamio/Services/RCObject.h"

class SDE_IfcColourBlock;
class SDE_IfcColourBlockIterator;
class SDE_IfcDesignIterator;
class SDE_IfcIteratorRoot;
class SDE_IfcStitchIterator;

class SDE_EmbroideryIterator : public ifcSDEmbroideryIterator, public ifcSDDesignObserver {
public:
    SDE_EmbroideryIterator(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex, SD_ITERATOR_MODE mode);
    SDE_EmbroideryIterator(SDE_EmbroideryIterator const&) = delete;
    SDE_EmbroideryIterator& operator=(SDE_EmbroideryIterator const&) = delete;
    ~SDE_EmbroideryIterator() override;

    void FirstColourBlock(SD_DIRECTION direction) override;
    void FirstDesign(SD_DIRECTION direction) override;
    void FirstStitch(SD_DIRECTION direction) override;
    ifcSDColourBlock* GetCurrentColourBlock() override;
    unsigned short GetCurrentColourBlockInDesignIndex() override;
    ifcSDDesign* GetCurrentDesign() override;
    unsigned short GetCurrentDesignIndex() override;
    void GetCurrentStitch(ifcSDStitchXy& stitch) override;
    void GetCurrentStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info) override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) override;
    unsigned int GetCurrentStitchInColourBlockIndex() override;
    unsigned int GetCurrentStitchInDesignIndex() override;
    unsigned int GetCurrentStitchInEmbroideryIndex() override;
    Coordinate_T<int> GetCurrentStitchPosition(int inUserSpace) override;
    // Each hands a pending jump out once: the command reads 0 afterwards.
    void GetJumpStitch(ifcSDStitchXy& stitch) override;
    void GetJumpStitch(ifcSDStitchXy& stitch, SD_STITCH_INFO& info) override;
    void GetJumpStitch(SD_STITCH_UM& stitch) override;
    int GoToNodeId(unsigned short nodeId) override;
    // A null other, or one that is not an embroidery iterator of this library, is refused (1).
    unsigned char GoToStitch(ifcSDEmbroideryIterator const* other) override;
    int GoToStitchInColourBlock(unsigned int index) override;
    int GoToStitchInDesign(unsigned int index) override;
    int GoToStitchInEmbroidery(unsigned int index) override;
    int IsCurrentColourBlockPartOfPattern() override;
    int IsDoneColourBlock(SD_DIRECTION direction) override;
    int IsDoneDesign(SD_DIRECTION direction) override;
    int IsDoneStitch(SD_DIRECTION direction) override;
    int NextColourBlock(SD_DIRECTION direction) override;
    int NextDesign(SD_DIRECTION direction) override;
    int NextStitch(SD_DIRECTION direction) override;
    void SetAutoJumpStitch(int on) override { m_autoJumpStitch = on; }
    void SetAutoRefresh(int on) override;
    void SetAutoReset(int on) override { m_autoReset = on; }
    void SetAutoStitchIndex(int on) override;
    void SetThreadPortionCalculation(int on) override { m_threadPortionCalculation = on; }
    void SetUserSpace(AffineTransform const& userSpace) override;

    // Observer of the root.
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int flags, unsigned short nodeId) override;

    Coordinate_T<int> getCurrentStitchPositionInColourBlock(int inUserSpace);
    Coordinate_T<int> getCurrentStitchPositionInDesign(int inUserSpace);

    SDE_IfcDesignIterator* getItsSDE_IfcBastingDesignIterator() const { return itsSDE_IfcBastingDesignIterator; }
    SDE_IfcDesignIterator* getItsSDE_IfcChildDesignIterator() const { return itsSDE_IfcChildDesignIterator; }
    SDE_IfcColourBlockIterator* getItsSDE_IfcColourBlockIterator() const { return itsSDE_IfcColourBlockIterator; }
    SDE_IfcDesignIterator* getItsSDE_IfcDesignIterator() const { return itsSDE_IfcDesignIterator; }
    SDE_IfcIteratorRoot* getItsSDE_IfcIteratorRoot() const { return itsSDE_IfcIteratorRoot; }
    SDE_IfcStitchIterator* getItsSDE_IfcStitchIterator() const { return itsSDE_IfcStitchIterator; }
    ThreadPortionCalculatorEmb* getItsThreadPortionCalculatorEmb() const { return itsThreadPortionCalculatorEmb; }
    AffineTransform const& getItsUserSpace() const { return m_userSpace; }

private:
    OMOSMutex* modelMutex() const { return ModelMutexOf(m_mutex); }
    bool isTPCEnabled() const { return m_threadPortionCalculation != 0 && itsThreadPortionCalculatorEmb != nullptr; }
    void deleteOldColourBlockIterator();
    void deleteOldStitchIterator();
    void createNewColourBlockIterator();
    void createNewStitchIterator();
    void validateColourBlockIterator();
    void validateStitchIterator();
    SDE_IfcColourBlock* GetCurrentSDE_IfcColourBlock();
    void bastingHandlingFirst() { itsSDE_IfcDesignIterator = itsSDE_IfcChildDesignIterator; }
    int bastingHandlingNext(SD_DIRECTION direction);
    int bastingHandlingIsDone(SD_DIRECTION direction);
    void setJump(Coordinate_T<int> const& vector);
    void calculateJumpStitchInfo();

    int m_autoJumpStitch = 1;
    int m_autoRefresh = 1;
    int m_autoReset = 1;
    int m_autoStitchIndex = 1;
    int m_threadPortionCalculation = 0;
    SD_DIRECTION m_colourBlockDirection = SD_DIRECTION_FORWARD;
    ifcSDStitchXy m_jumpStitch;
    SD_STITCH_INFO m_jumpStitchInfo;
    SD_ITERATOR_MODE m_mode;
    SD_DIRECTION m_stitchDirection = SD_DIRECTION_FORWARD;
    RCPtr<SharedMutex> m_mutex;
    SDE_IfcDesignIterator* itsSDE_IfcBastingDesignIterator = nullptr;
    SDE_IfcDesignIterator* itsSDE_IfcChildDesignIterator = nullptr;
    SDE_IfcColourBlockIterator* itsSDE_IfcColourBlockIterator = nullptr;
    SDE_IfcDesignIterator* itsSDE_IfcDesignIterator = nullptr;
    SDE_IfcIteratorRoot* itsSDE_IfcIteratorRoot = nullptr;
    SDE_IfcStitchIterator* itsSDE_IfcStitchIterator = nullptr;
    ThreadPortionCalculatorEmb* itsThreadPortionCalculatorEmb = nullptr;
    ThreadPortionCalculatorInputParams itsThreadPortionCalculatorInputParams;
    ThreadPortionCalculatorOutputParamsEmb itsThreadPortionCalculatorOutputParamsEmb;
    AffineTransform m_userSpace;
};
