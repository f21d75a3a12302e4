/*
 * Walks colour blocks in either direction while keeping count of the stitches before the current
 * one. The base holds that count and owns the two facades; the single iterator steps an index
 * through one design, and the composite one runs an inner block iterator inside a design iterator.
 * Next brackets the move: a block left forward is counted before it, a block reached backward
 * after it, and then the facade's window is marked dirty. A composite walk starts without a
 * current block and needs First.
 */
#include "Seamio/DesignIteration/SDE_ColourBlockIterators.h"

#include <memory>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_IfcColourBlock.h"
#include "Seamio/DesignElements/SDE_IfcDesignIterator.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/Framework/LogError.h"

namespace {
const char* const kCompositeUnit = "SDE_ColourBlockIteratorComposite";
const char* const kNoDesignIterator = "no valid design iterator";
} // namespace

// Base.

SDE_ColourBlockIteratorBase::SDE_ColourBlockIteratorBase(RCPtr<SharedMutex> mutex) : m_mutex(mutex) { initRelations(); }

SDE_ColourBlockIteratorBase::SDE_ColourBlockIteratorBase(SDE_ColourBlockIteratorBase const* source)
{
    if (source) {
        m_mutex = source->m_mutex;
        m_autoStitchIndex = source->m_autoStitchIndex;
        m_stitchesBeforeCurrent = source->m_stitchesBeforeCurrent;
    }
    // Has to follow the copy of m_mutex, which both facades take when they are made.
    initRelations();
}

void SDE_ColourBlockIteratorBase::initRelations()
{
    itsSDE_CI_ColourBlockFacade = new SDE_CI_ColourBlockFacade(m_mutex);
    itsSDE_CI_ColourBlockFacade->setItsSDE_ColourBlockIterator(this);
    itsSDE_CI_CuttingNeedleTechniqueFacade = new SDE_CI_CuttingNeedleTechniqueFacade(m_mutex);
    itsSDE_CI_CuttingNeedleTechniqueFacade->setItsSDE_ColourBlockIterator(this);
}

// Each facade's link is cut before it is deleted; otherwise its own destructor would call back
// into this iterator, which is already being taken apart.
SDE_ColourBlockIteratorBase::~SDE_ColourBlockIteratorBase()
{
    if (SDE_CI_CuttingNeedleTechniqueFacade* facade = itsSDE_CI_CuttingNeedleTechniqueFacade) {
        facade->_clearItsSDE_ColourBlockIterator();
        itsSDE_CI_CuttingNeedleTechniqueFacade = nullptr;
        delete facade;
    }
    if (SDE_CI_ColourBlockFacade* facade = itsSDE_CI_ColourBlockFacade) {
        facade->_clearItsSDE_ColourBlockIterator();
        itsSDE_CI_ColourBlockFacade = nullptr;
        delete facade;
    }
}

void SDE_ColourBlockIteratorBase::SetUserSpace(AffineTransform const& userSpace)
{
    itsSDE_CI_ColourBlockFacade->SetUserSpace(userSpace);
}

void SDE_ColourBlockIteratorBase::markStaticWindowDirty() { itsSDE_CI_ColourBlockFacade->SetStaticWindowDirty(); }

// Only the two counters travel; the target keeps its own mutex, facades and user space.
unsigned char SDE_ColourBlockIteratorBase::copyTo(SDE_ColourBlockIteratorBase* target) const
{
    if (!target) return 1;
    target->m_autoStitchIndex = m_autoStitchIndex;
    target->m_stitchesBeforeCurrent = m_stitchesBeforeCurrent;
    return 0;
}

void SDE_ColourBlockIteratorBase::stitchesOfCurrent(int sign)
{
    // the block's properties are updated on reading
    QORGuard guard(ModelMutexOf(m_mutex));
    SDE_IfcColourBlock* block = GetCurrentColourBlock();
    if (!block) return;
    const unsigned int stitches = block->GetProperties().NumberOfStitches;
    // The sum is done unsigned, where wrapping is defined. A sign of -1 becomes 4294967295 with a
    // 32-bit unsigned int, and 300 + 4294967295 * 120 wraps to 180, which is 300 - 120.
    m_stitchesBeforeCurrent = static_cast<int>(static_cast<unsigned int>(m_stitchesBeforeCurrent) +
                                               static_cast<unsigned int>(sign) * stitches);
}

// Going forward, the block being left will lie before the new one, and it has to be read while it
// is still current. With blocks of 100, 50 and 70 stitches the count goes 0, 100, 150, and 220
// past the end.
void SDE_ColourBlockIteratorBase::countBeforeMove(SD_DIRECTION direction)
{
    if (m_autoStitchIndex && direction == SD_DIRECTION_FORWARD) stitchesOfCurrent(1);
}

// Going backward, the block arrived at no longer lies before the position, so it is subtracted
// after the step: from 150 on the third block to 100 on the second, whose 50 stitches come off.
void SDE_ColourBlockIteratorBase::countAfterMove(SD_DIRECTION direction)
{
    if (m_autoStitchIndex && direction == SD_DIRECTION_BACKWARD) stitchesOfCurrent(-1);
}

// Single.

SDE_ColourBlockIteratorSingle::SDE_ColourBlockIteratorSingle(SDE_Design* design, RCPtr<SharedMutex> mutex)
    : SDE_ColourBlockIteratorBase(mutex), itsSDE_Design(design)
{
    if (itsSDE_Design) itsSDE_Design->AttachInternalObserver(this);
}

SDE_ColourBlockIteratorSingle::SDE_ColourBlockIteratorSingle(SDE_ColourBlockIteratorSingle const* source)
    : SDE_ColourBlockIteratorBase(source)
{
    if (!source) return;
    m_index = source->m_index;
    itsSDE_Design = source->itsSDE_Design;
    // A clone attaches itself, because the notice to the source would not clear the clone's
    // pointer.
    if (itsSDE_Design) itsSDE_Design->AttachInternalObserver(this);
}

SDE_ColourBlockIteratorSingle::~SDE_ColourBlockIteratorSingle()
{
    if (itsSDE_Design) itsSDE_Design->DetachInternalObserver(this);
    itsSDE_Design = nullptr;
}

// Needs a design; First and IsDone test for one and hold the guard before calling.
int SDE_ColourBlockIteratorSingle::numberOfBlocks()
{
    return static_cast<int>(itsSDE_Design->GetProperties().NumberOfColourBlocks);
}

void SDE_ColourBlockIteratorSingle::First(SD_DIRECTION direction)
{
    QORGuard guard(ModelMutexOf(m_mutex));
    m_stitchesBeforeCurrent = 0;
    // Three blocks start at index 2 backward; an empty design gives -1 backward and 0 forward,
    // both done at once.
    if (itsSDE_Design) m_index = direction == SD_DIRECTION_BACKWARD ? numberOfBlocks() - 1 : 0;
    markStaticWindowDirty();
}

// Tests just the end in the given direction: index -1 is done backward but not forward, so the
// walk can turn round.
int SDE_ColourBlockIteratorSingle::IsDone(SD_DIRECTION direction)
{
    QORGuard guard(ModelMutexOf(m_mutex));
    if (!itsSDE_Design) return 1;
    if (direction == SD_DIRECTION_BACKWARD) return m_index < 0;
    return m_index >= numberOfBlocks();
}

int SDE_ColourBlockIteratorSingle::Next(SD_DIRECTION direction)
{
    countBeforeMove(direction);
    if (direction == SD_DIRECTION_BACKWARD) {
        // Stops at -1, so one forward step returns to block 0. Forward has no stop at the block
        // count: in a design of three, index 4 takes two backward steps to reach block 2.
        if (m_index > -1) --m_index;
    } else if (m_index < 0x7FFFFFFF) {
        ++m_index;
    }
    countAfterMove(direction);
    markStaticWindowDirty();
    return !IsDone(direction);
}

SDE_IfcColourBlock* SDE_ColourBlockIteratorSingle::GetCurrentColourBlock()
{
    return itsSDE_Design ? itsSDE_Design->GetColourBlockAt(m_index) : nullptr;
}

unsigned char SDE_ColourBlockIteratorSingle::copyTo(SDE_ColourBlockIteratorSingle* target) const
{
    if (unsigned char status = SDE_ColourBlockIteratorBase::copyTo(target)) return status;
    // The target's observation moves with its pointer, so the delete notice comes from the design
    // it now walks. With the same design it is left as it is, which avoids attaching twice.
    if (target->itsSDE_Design != itsSDE_Design) {
        if (target->itsSDE_Design) target->itsSDE_Design->DetachInternalObserver(target);
        target->itsSDE_Design = itsSDE_Design;
        if (itsSDE_Design) itsSDE_Design->AttachInternalObserver(target);
    }
    target->m_index = m_index;
    return 0;
}

// Composite.

SDE_ColourBlockIteratorComposite::SDE_ColourBlockIteratorComposite(SDE_CompositeDesign* composite, RCPtr<SharedMutex> mutex)
    : SDE_ColourBlockIteratorBase(mutex), itsSDE_CompositeDesign(composite)
{
    if (!itsSDE_CompositeDesign) return;
    itsSDE_CompositeDesign->AttachInternalObserver(this);
    itsSDE_IfcDesignIterator = itsSDE_CompositeDesign->CreateDesignIterator(SD_ITERATOR_MODE_FLAT);
}

SDE_ColourBlockIteratorComposite::SDE_ColourBlockIteratorComposite(SDE_ColourBlockIteratorComposite const* source)
    : SDE_ColourBlockIteratorBase(source)
{
    if (!source) return;
    itsSDE_CompositeDesign = source->itsSDE_CompositeDesign;
    if (itsSDE_CompositeDesign) itsSDE_CompositeDesign->AttachInternalObserver(this);
    // Both iterators are cloned, not shared, because each composite iterator moves and deletes its
    // own.
    if (source->itsSDE_IfcDesignIterator) itsSDE_IfcDesignIterator = source->itsSDE_IfcDesignIterator->Clone();
    if (source->itsSDE_IfcColourBlockIterator) itsSDE_IfcColourBlockIterator = source->itsSDE_IfcColourBlockIterator->Clone();
}

SDE_ColourBlockIteratorComposite::~SDE_ColourBlockIteratorComposite()
{
    if (itsSDE_CompositeDesign) itsSDE_CompositeDesign->DetachInternalObserver(this);
    itsSDE_CompositeDesign = nullptr;
    deleteInner();
    delete itsSDE_IfcDesignIterator;
    itsSDE_IfcDesignIterator = nullptr;
}

void SDE_ColourBlockIteratorComposite::deleteInner()
{
    delete itsSDE_IfcColourBlockIterator;
    itsSDE_IfcColourBlockIterator = nullptr;
}

void SDE_ColourBlockIteratorComposite::NotifyDelete()
{
    itsSDE_CompositeDesign = nullptr;
    deleteInner();
    delete itsSDE_IfcDesignIterator;
    itsSDE_IfcDesignIterator = nullptr;
}

// Opens the first non-empty design from the current one on, without stepping off it first; Next
// steps beforehand. With designs of 2, 0 and 3 blocks, leaving the first reaches the empty one,
// whose iterator is done at once and deleted, and then settles on the third. If none is left there
// is no inner iterator and the design iterator is done.
void SDE_ColourBlockIteratorComposite::createNewColourBlockIterator(SD_DIRECTION direction)
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kCompositeUnit, 319, kNoDesignIterator);
        return;
    }
    while (!itsSDE_IfcDesignIterator->IsDone(direction)) {
        deleteInner();
        if (SDE_Design* design = itsSDE_IfcDesignIterator->GetCurrentDesign()) {
            if (SDE_IfcColourBlockIterator* inner = design->CreateColourBlockIterator()) {
                inner->First(direction);
                if (!inner->IsDone(direction)) {
                    itsSDE_IfcColourBlockIterator = inner;
                    return;
                }
                delete inner;
            }
        }
        itsSDE_IfcDesignIterator->Next(direction);
    }
}

void SDE_ColourBlockIteratorComposite::First(SD_DIRECTION direction)
{
    if (!itsSDE_IfcDesignIterator) {
        LogError(kCompositeUnit, 118, kNoDesignIterator);
        return;
    }
    m_stitchesBeforeCurrent = 0;
    itsSDE_IfcDesignIterator->First(direction);
    deleteInner();
    createNewColourBlockIterator(direction);
    markStaticWindowDirty();
}

int SDE_ColourBlockIteratorComposite::Next(SD_DIRECTION direction)
{
    if (!itsSDE_IfcDesignIterator) return 0;
    // Runs before the inner iterator moves or is deleted, since the current block is read through
    // it.
    countBeforeMove(direction);
    if (itsSDE_IfcColourBlockIterator) {
        itsSDE_IfcColourBlockIterator->Next(direction);
        if (itsSDE_IfcColourBlockIterator->IsDone(direction)) {
            itsSDE_IfcDesignIterator->Next(direction);
            deleteInner();
            if (!itsSDE_IfcDesignIterator->IsDone(direction)) createNewColourBlockIterator(direction);
        }
    } else {
        itsSDE_IfcDesignIterator->Next(direction);
        if (!itsSDE_IfcDesignIterator->IsDone(direction)) createNewColourBlockIterator(direction);
    }
    countAfterMove(direction);
    markStaticWindowDirty();
    return !IsDone(direction);
}

int SDE_ColourBlockIteratorComposite::IsDone(SD_DIRECTION direction)
{
    const bool designsDone = !itsSDE_IfcDesignIterator || itsSDE_IfcDesignIterator->IsDone(direction);
    const bool blocksDone = !itsSDE_IfcColourBlockIterator || itsSDE_IfcColourBlockIterator->IsDone(direction);
    // Both levels have to be done. A missing inner iterator counts as done, but as long as the
    // design iterator stands on a design the walk goes on.
    return designsDone && blocksDone;
}

SDE_IfcColourBlock* SDE_ColourBlockIteratorComposite::GetCurrentColourBlock()
{
    return itsSDE_IfcColourBlockIterator ? itsSDE_IfcColourBlockIterator->GetCurrentColourBlock() : nullptr;
}

unsigned short SDE_ColourBlockIteratorComposite::GetCurrentColourBlockInDesignIndex()
{
    if (!itsSDE_IfcDesignIterator || !itsSDE_CompositeDesign) return 0;
    QORGuard guard(ModelMutexOf(m_mutex));
    unsigned short number = 0;
    // The position is the blocks in the designs before the current one plus the position inside
    // it: with 2, 0 and 3 blocks, the second block of the third design gives 2 + 0 + 2 = 4. A
    // separate iterator does the counting so that the walk itself is not moved.
    const unsigned short current = itsSDE_IfcDesignIterator->GetCurrentDesignIndex();
    std::unique_ptr<SDE_IfcDesignIterator> counter(itsSDE_CompositeDesign->CreateDesignIterator(SD_ITERATOR_MODE_FLAT));
    if (counter) {
        counter->SetAutoStitchIndex(0);
        for (counter->First(SD_DIRECTION_FORWARD); !counter->IsDone(SD_DIRECTION_FORWARD); counter->Next(SD_DIRECTION_FORWARD)) {
            if (counter->GetCurrentDesignIndex() == current) break;
            if (SDE_Design* design = counter->GetCurrentDesign())
                number = static_cast<unsigned short>(number + design->GetProperties().NumberOfColourBlocks);
        }
    }
    if (itsSDE_IfcColourBlockIterator)
        number = static_cast<unsigned short>(number + itsSDE_IfcColourBlockIterator->GetCurrentColourBlockInDesignIndex());
    return number;
}
