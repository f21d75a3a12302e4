/*
 * Gives callers one public block object that stays the same while First and Next change the block
 * beneath it. GoTo works in two steps: the iterator passes itself to the other's copyTo, and the
 * overload for its own type either copies the position or returns a non-zero status. The designs
 * walked are observed and not owned, while the facades and nested iterators are owned through raw
 * pointers and deleted by the destructors.
 */
#pragma once
// The colour-block iterators of one design (single) and of a whole composite
// design (composite: the blocks of its designs in flat order, basting designs
// first, design after design). Each observes what it walks and is done, with no
// current block, once that is deleted. The base owns the two facades.
#include "Seamio/DesignIteration/SDE_CI_ColourBlockFacade.h"
#include "Seamio/DesignIteration/SDE_CI_CuttingNeedleTechniqueFacade.h"
#include "Seamio/DesignIteration/SDE_IfcColourBlockIterator.h"
#include "Seamio/Shapes/SDE_IfcDesignObserver.h"

class SDE_CompositeDesign;
class SDE_Design;
class SDE_IfcDesignIterator;

// Derived classes supply the current block and the steps, and their Next calls the protected
// helpers in a fixed order: countBeforeMove, the step, countAfterMove, markStaticWindowDirty.
class SDE_ColourBlockIteratorBase : public SDE_IfcColourBlockIterator {
public:
    explicit SDE_ColourBlockIteratorBase(RCPtr<SharedMutex> mutex);
    // The source's mutex and counters; new facades (identity user space, dirty window).
    explicit SDE_ColourBlockIteratorBase(SDE_ColourBlockIteratorBase const* source);
    SDE_ColourBlockIteratorBase(SDE_ColourBlockIteratorBase const&) = delete;
    SDE_ColourBlockIteratorBase& operator=(SDE_ColourBlockIteratorBase const&) = delete;
    ~SDE_ColourBlockIteratorBase() override;

    // The same object on each call, owned by the iterator: it follows the moves and must not be
    // used after the iterator is gone.
    ifcSDColourBlockCreate* GetColourBlockIfc() override { return itsSDE_CI_ColourBlockFacade; }
    int GetStitchesBeforeCurrent() const override { return m_stitchesBeforeCurrent; }
    // Zero stops the counting in Next; the count reached so far stays, and blocks passed meanwhile
    // are not made up for when it is turned on again.
    void SetAutoStitchIndex(int on) override { m_autoStitchIndex = on; }
    void SetUserSpace(AffineTransform const& userSpace) override;
    // The counters into target: 0, or 1 without a target.
    unsigned char copyTo(SDE_ColourBlockIteratorBase* target) const;

    SDE_CI_ColourBlockFacade* getItsSDE_CI_ColourBlockFacade() const { return itsSDE_CI_ColourBlockFacade; }
    void _clearItsSDE_CI_ColourBlockFacade() { itsSDE_CI_ColourBlockFacade = nullptr; }
    SDE_CI_CuttingNeedleTechniqueFacade* getItsSDE_CI_CuttingNeedleTechniqueFacade() const
    {
        return itsSDE_CI_CuttingNeedleTechniqueFacade;
    }
    void _clearItsSDE_CI_CuttingNeedleTechniqueFacade() { itsSDE_CI_CuttingNeedleTechniqueFacade = nullptr; }
    RCPtr<SharedMutex> const& getMutex() const { return m_mutex; }

protected:
    void countBeforeMove(SD_DIRECTION direction);
    void countAfterMove(SD_DIRECTION direction);
    void markStaticWindowDirty();

    int m_autoStitchIndex = 1;
    // First sets it to 0 in both directions, so after a backward start it goes below 0 as the
    // blocks reached are subtracted.
    int m_stitchesBeforeCurrent = 0;
    RCPtr<SharedMutex> m_mutex;

private:
    void stitchesOfCurrent(int sign);
    void initRelations();

    SDE_CI_ColourBlockFacade* itsSDE_CI_ColourBlockFacade = nullptr;
    SDE_CI_CuttingNeedleTechniqueFacade* itsSDE_CI_CuttingNeedleTechniqueFacade = nullptr;
};

class SDE_ColourBlockIteratorSingle : public SDE_ColourBlockIteratorBase, public SDE_IfcDesignObserver {
public:
    SDE_ColourBlockIteratorSingle(SDE_Design* design, RCPtr<SharedMutex> mutex);
    explicit SDE_ColourBlockIteratorSingle(SDE_ColourBlockIteratorSingle const* source);
    ~SDE_ColourBlockIteratorSingle() override;

    SDE_IfcColourBlockIterator* Clone() const override { return new SDE_ColourBlockIteratorSingle(this); }
    void First(SD_DIRECTION direction) override;
    SDE_IfcColourBlock* GetCurrentColourBlock() override;
    // Turns the 0-based index into a 1-based position: index 0 gives 1, and the place before the
    // first block gives 0.
    unsigned short GetCurrentColourBlockInDesignIndex() override { return static_cast<unsigned short>(m_index + 1); }
    unsigned char GoTo(SDE_IfcColourBlockIterator const* other) override { return other ? other->copyTo(this) : 1; }
    int IsDone(SD_DIRECTION direction) override;
    int Next(SD_DIRECTION direction) override;
    unsigned char copyTo(SDE_ColourBlockIteratorComposite*) const override { return 1; }
    unsigned char copyTo(SDE_ColourBlockIteratorSelection*) const override { return 1; }
    unsigned char copyTo(SDE_ColourBlockIteratorSingle* target) const override;
    void NotifyDelete() override { itsSDE_Design = nullptr; }
    void NotifyPropertyStatusChanged(unsigned int, unsigned short) override {}

    SDE_Design* getItsSDE_Design() const { return itsSDE_Design; }
    void setItsSDE_Design(SDE_Design* design) { itsSDE_Design = design; }

private:
    int numberOfBlocks();

    // 0-based; -1 is the place before the first block and the lowest Next can reach.
    int m_index = 0;
    SDE_Design* itsSDE_Design = nullptr;
};

class SDE_ColourBlockIteratorComposite : public SDE_ColourBlockIteratorBase, public SDE_IfcDesignObserver {
public:
    SDE_ColourBlockIteratorComposite(SDE_CompositeDesign* composite, RCPtr<SharedMutex> mutex);
    explicit SDE_ColourBlockIteratorComposite(SDE_ColourBlockIteratorComposite const* source);
    ~SDE_ColourBlockIteratorComposite() override;

    SDE_IfcColourBlockIterator* Clone() const override { return new SDE_ColourBlockIteratorComposite(this); }
    void First(SD_DIRECTION direction) override;
    SDE_IfcColourBlock* GetCurrentColourBlock() override;
    unsigned short GetCurrentColourBlockInDesignIndex() override;
    unsigned char GoTo(SDE_IfcColourBlockIterator const* other) override { return other ? other->copyTo(this) : 1; }
    int IsDone(SD_DIRECTION direction) override;
    int Next(SD_DIRECTION direction) override;
    // Nothing is copied between two composites; the status goes back through GoTo, and Clone is
    // the way to a second walk at the same place.
    unsigned char copyTo(SDE_ColourBlockIteratorComposite*) const override { return 13; }
    unsigned char copyTo(SDE_ColourBlockIteratorSelection*) const override { return 1; }
    unsigned char copyTo(SDE_ColourBlockIteratorSingle*) const override { return 1; }
    // The composite is going: its design iterator, which observes nothing and
    // would walk the freed composite, goes too, and the walk is done.
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int, unsigned short) override {}

    SDE_CompositeDesign* getItsSDE_CompositeDesign() const { return itsSDE_CompositeDesign; }
    SDE_IfcColourBlockIterator* getItsSDE_IfcColourBlockIterator() const { return itsSDE_IfcColourBlockIterator; }
    SDE_IfcDesignIterator* getItsSDE_IfcDesignIterator() const { return itsSDE_IfcDesignIterator; }

private:
    void createNewColourBlockIterator(SD_DIRECTION direction);
    void deleteInner();

    // Observed and not owned; null once NotifyDelete has run.
    SDE_CompositeDesign* itsSDE_CompositeDesign = nullptr;
    // Owned; null while no design's blocks are open, as before First.
    SDE_IfcColourBlockIterator* itsSDE_IfcColourBlockIterator = nullptr;
    // Owned; it stays on the design whose blocks the inner iterator walks and steps on when those
    // run out.
    SDE_IfcDesignIterator* itsSDE_IfcDesignIterator = nullptr;
};
