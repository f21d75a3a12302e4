#pragma once
// The three design iterators: flat (the root's designs by 1-based index, one
// level), deep (depth first into every composite design) and single (the root's
// own design once). Composite roots index their basting designs before their
// child designs. The base owns the facades that present the current design.
#include "Seamio/DesignIteration/SDE_DI_CompositeDesignFacade.h"
#include "Seamio/DesignIteration/SDE_DI_DesignFacade.h"
#include "Seamio/DesignIteration/SDE_DI_NormalDesignFacade.h"
// The pattern design facade.
#include "Seamio/DesignIteration/SDE_DI_PatternDesignFacade.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"

class SDE_DesignIteratorBase : public SDE_IfcDesignIterator {
public:
    SDE_DesignIteratorBase(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex);
    // The source's place and settings, its mutex given to the facades; a null
    // source leaves the start values and no root.
    explicit SDE_DesignIteratorBase(SDE_DesignIteratorBase const* source);
    SDE_DesignIteratorBase(SDE_DesignIteratorBase const&) = delete;
    SDE_DesignIteratorBase& operator=(SDE_DesignIteratorBase const&) = delete;
    ~SDE_DesignIteratorBase() override;

    ifcSDDesign* GetDesignIfc() override { return &itsSDE_DI_DesignFacade; }
    int GetStitchesBeforeCurrent() const override { return m_stitchesBeforeCurrent; }
    void SetAutoStitchIndex(int on) override { m_autoStitchIndex = on; }
    void SetIteratorRoot(SDE_IfcIteratorRoot* root) override { itsSDE_IfcIteratorRoot = root; }
    void SetUserSpace(AffineTransform const& userSpace) override { itsSDE_DI_DesignFacade.SetUserSpace(userSpace); }

    // 0 and the counters copied when both walk the same root; 1 otherwise.
    unsigned char copyTo(SDE_DesignIteratorBase* target) const;

    SDE_IfcIteratorRoot* getItsSDE_IfcIteratorRoot() const { return itsSDE_IfcIteratorRoot; }
    void setItsSDE_IfcIteratorRoot(SDE_IfcIteratorRoot* root) { itsSDE_IfcIteratorRoot = root; }
    SDE_DI_CompositeDesignFacade* getItsSDE_DI_CompositeDesignFacade() { return &itsSDE_DI_CompositeDesignFacade; }
    SDE_DI_DesignFacade* getItsSDE_DI_DesignFacade() { return &itsSDE_DI_DesignFacade; }
    SDE_DI_NormalDesignFacade* getItsSDE_DI_NormalDesignFacade() { return &itsSDE_DI_NormalDesignFacade; }
    // The pattern design facade.
    SDE_DI_PatternDesignFacade* getItsSDE_DI_PatternDesignFacade() { return &itsSDE_DI_PatternDesignFacade; }
    RCPtr<SharedMutex> const& getMutex() const { return m_mutex; }

protected:
    void initRelations();
    void cleanUpRelations() { itsSDE_IfcIteratorRoot = nullptr; }
    // The running count around a step: forward adds the design left behind,
    // backward takes off the design reached.
    void countBeforeMove(SD_DIRECTION direction);
    void countAfterMove(SD_DIRECTION direction);
    void stitchesOfCurrent(int sign);

    int m_autoStitchIndex = 1;
    int m_stitchesBeforeCurrent = 0;
    RCPtr<SharedMutex> m_mutex;
    SDE_DI_CompositeDesignFacade itsSDE_DI_CompositeDesignFacade;
    SDE_DI_DesignFacade itsSDE_DI_DesignFacade;
    SDE_DI_NormalDesignFacade itsSDE_DI_NormalDesignFacade;
    // The pattern design facade.
    SDE_DI_PatternDesignFacade itsSDE_DI_PatternDesignFacade;
    SDE_IfcIteratorRoot* itsSDE_IfcIteratorRoot = nullptr;
};

class SDE_DesignIteratorFlat : public SDE_DesignIteratorBase {
public:
    SDE_DesignIteratorFlat(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex) : SDE_DesignIteratorBase(root, mutex) {}
    explicit SDE_DesignIteratorFlat(SDE_DesignIteratorFlat const* source);

    SDE_IfcDesignIterator* Clone() const override { return new SDE_DesignIteratorFlat(this); }
    void First(SD_DIRECTION direction) override;
    SDE_Design* GetCurrentDesign() override;
    unsigned short GetCurrentDesignIndex() override { return static_cast<unsigned short>(m_index); }
    unsigned char GoTo(SDE_IfcDesignIterator const* other) override { return other ? other->copyTo(this) : 1; }
    int IsDone(SD_DIRECTION direction) override;
    int Next(SD_DIRECTION direction) override;
    unsigned char copyTo(SDE_DesignIteratorDeep*) const override { return 1; }
    unsigned char copyTo(SDE_DesignIteratorFlat* target) const override;
    unsigned char copyTo(SDE_DesignIteratorSingle*) const override { return 1; }

private:
    int m_index = 1;
};

class SDE_DesignIteratorDeep : public SDE_DesignIteratorBase {
public:
    SDE_DesignIteratorDeep(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex) : SDE_DesignIteratorBase(root, mutex) {}
    explicit SDE_DesignIteratorDeep(SDE_DesignIteratorDeep const* source);
    ~SDE_DesignIteratorDeep() override { deleteOldDesignIterator(); }

    SDE_IfcDesignIterator* Clone() const override { return new SDE_DesignIteratorDeep(this); }
    void First(SD_DIRECTION direction) override;
    SDE_Design* GetCurrentDesign() override;
    // The top-level index, not the place inside a descended composite.
    unsigned short GetCurrentDesignIndex() override { return static_cast<unsigned short>(m_topLevelIndex); }
    unsigned char GoTo(SDE_IfcDesignIterator const* other) override { return other ? other->copyTo(this) : 1; }
    int IsDone(SD_DIRECTION direction) override;
    int Next(SD_DIRECTION direction) override;
    unsigned char copyTo(SDE_DesignIteratorDeep*) const override { return 13; }
    unsigned char copyTo(SDE_DesignIteratorFlat*) const override { return 1; }
    unsigned char copyTo(SDE_DesignIteratorSingle*) const override { return 1; }

    SDE_IfcDesignIterator* getItsSDE_IfcDesignIterator() const { return itsSDE_IfcDesignIterator; }
    void setItsSDE_IfcDesignIterator(SDE_IfcDesignIterator* iterator) { itsSDE_IfcDesignIterator = iterator; }
    void deleteOldDesignIterator();

private:
    void createNewDesignIterator(SD_DIRECTION direction);
    void topLevelFirst(SD_DIRECTION direction);
    void topLevelNext(SD_DIRECTION direction);
    bool topLevelIsDone(SD_DIRECTION direction);
    // A composite descended into may have left the root since (deleted through a
    // facade): its iterator is dropped before it is used, and the walk goes down
    // again into what now stands at the index. Node ids are never reused.
    void checkChildRoot();
    bool reportNoRoot(int line) const;

    int m_topLevelIndex = 1;
    SDE_IfcDesignIterator* itsSDE_IfcDesignIterator = nullptr;
    unsigned short m_childRootId = 0;
    SD_DIRECTION m_childDirection = SD_DIRECTION_FORWARD;
};

class SDE_DesignIteratorSingle : public SDE_DesignIteratorBase {
public:
    SDE_DesignIteratorSingle(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex) : SDE_DesignIteratorBase(root, mutex) {}
    explicit SDE_DesignIteratorSingle(SDE_DesignIteratorSingle const* source);

    SDE_IfcDesignIterator* Clone() const override { return new SDE_DesignIteratorSingle(this); }
    void First(SD_DIRECTION direction) override;
    SDE_Design* GetCurrentDesign() override;
    unsigned short GetCurrentDesignIndex() override { return m_valid ? 1 : 0; }
    unsigned char GoTo(SDE_IfcDesignIterator const* other) override { return other ? other->copyTo(this) : 1; }
    int IsDone(SD_DIRECTION) override { return m_valid ? 0 : 1; }
    int Next(SD_DIRECTION direction) override;
    unsigned char copyTo(SDE_DesignIteratorDeep*) const override { return 1; }
    unsigned char copyTo(SDE_DesignIteratorFlat*) const override { return 1; }
    unsigned char copyTo(SDE_DesignIteratorSingle* target) const override;

private:
    bool m_valid = true;
};
