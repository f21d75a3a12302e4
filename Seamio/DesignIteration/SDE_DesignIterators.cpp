/*
 * Walks the designs under an iterator root in either direction, flat, deep or just the root's own
 * design, and keeps a running count of the stitches passed. A walk begins with First and then
 * alternates IsDone, GetCurrentDesign and Next. The position is an index or a flag, not a design
 * pointer, so the current design is looked up through the root at each request. The base class
 * holds the count, the mutex and the facades, and First and Next mark the design facade's static
 * window dirty because it now shows another design.
 */
#include "Seamio/DesignIteration/SDE_DesignIterators.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Shapes/SDE_IfcCompositeDesign.h"

namespace {
const char* const kDeepUnit = "SDE_DesignIteratorDeep";
const char* const kSingleUnit = "SDE_DesignIteratorSingle";
const char* const kRootDeleted = "Root == NULL (deleted)";
} // namespace

// Base.

SDE_DesignIteratorBase::SDE_DesignIteratorBase(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> mutex)
    : m_mutex(mutex),
      itsSDE_DI_CompositeDesignFacade(mutex),
      itsSDE_DI_DesignFacade(mutex),
      itsSDE_DI_NormalDesignFacade(mutex),
      itsSDE_DI_PatternDesignFacade(mutex)
{
    initRelations();
    itsSDE_IfcIteratorRoot = root;
}

SDE_DesignIteratorBase::SDE_DesignIteratorBase(SDE_DesignIteratorBase const* source)
    : itsSDE_DI_CompositeDesignFacade(RCPtr<SharedMutex>()),
      itsSDE_DI_DesignFacade(RCPtr<SharedMutex>()),
      itsSDE_DI_NormalDesignFacade(RCPtr<SharedMutex>()),
      itsSDE_DI_PatternDesignFacade(RCPtr<SharedMutex>())
{
    initRelations();
    if (!source) return;
    m_mutex = source->m_mutex;
    m_stitchesBeforeCurrent = source->m_stitchesBeforeCurrent;
    m_autoStitchIndex = source->m_autoStitchIndex;
    itsSDE_IfcIteratorRoot = source->itsSDE_IfcIteratorRoot;
    // The facades were built with an empty mutex because the source may be null. Each one has to
    // be handed the shared mutex here, or it would not lock together with the source's facades.
    itsSDE_DI_CompositeDesignFacade.SetMutex(m_mutex);
    itsSDE_DI_DesignFacade.SetMutex(m_mutex);
    itsSDE_DI_NormalDesignFacade.SetMutex(m_mutex);
    itsSDE_DI_PatternDesignFacade.SetMutex(m_mutex);
}

SDE_DesignIteratorBase::~SDE_DesignIteratorBase() { cleanUpRelations(); }

void SDE_DesignIteratorBase::initRelations()
{
    // The facades find the current design through this pointer, so a clone must link its own
    // facades to itself and not to its source.
    itsSDE_DI_CompositeDesignFacade.setItsSDE_DesignIterator(this);
    itsSDE_DI_DesignFacade.setItsSDE_DesignIterator(this);
    itsSDE_DI_NormalDesignFacade.setItsSDE_DesignIterator(this);
    itsSDE_DI_PatternDesignFacade.setItsSDE_DesignIterator(this);
}

unsigned char SDE_DesignIteratorBase::copyTo(SDE_DesignIteratorBase* target) const
{
    // Index and count only have a meaning within one root, so differing roots are refused, and so
    // are two iterators that both have none. The target is left untouched on refusal.
    if (!target || !itsSDE_IfcIteratorRoot || itsSDE_IfcIteratorRoot != target->itsSDE_IfcIteratorRoot) return 1;
    target->m_autoStitchIndex = m_autoStitchIndex;
    target->m_stitchesBeforeCurrent = m_stitchesBeforeCurrent;
    return 0;
}

void SDE_DesignIteratorBase::stitchesOfCurrent(int sign)
{
    // Reading the properties may update the design's cached record, which a
    // facade on another thread may be changing.
    QORGuard guard(ModelMutexOf(m_mutex));
    // This call is virtual: the derived class's position at this moment decides whose stitches are
    // counted. With no current design the count stays as it is.
    SDE_Design* design = GetCurrentDesign();
    if (!design) return;
    const int stitches = static_cast<int>(design->GetProperties().NumberOfStitches);
    // wraps as the 32-bit count does, never overflowing
    m_stitchesBeforeCurrent = static_cast<int>(static_cast<unsigned int>(m_stitchesBeforeCurrent) +
                                               static_cast<unsigned int>(sign) * static_cast<unsigned int>(stitches));
}

// Forward steps must be counted while the old design is still current, backward steps once the new
// one is. With designs of 100 and 50 stitches, two forward steps give 100 and then 150; a backward
// step reaches the second design and gives 100 again.
void SDE_DesignIteratorBase::countBeforeMove(SD_DIRECTION direction)
{
    if (m_autoStitchIndex && direction == SD_DIRECTION_FORWARD) stitchesOfCurrent(1);
}

void SDE_DesignIteratorBase::countAfterMove(SD_DIRECTION direction)
{
    if (m_autoStitchIndex && direction == SD_DIRECTION_BACKWARD) stitchesOfCurrent(-1);
}

// Flat.

SDE_DesignIteratorFlat::SDE_DesignIteratorFlat(SDE_DesignIteratorFlat const* source) : SDE_DesignIteratorBase(source)
{
    if (source) m_index = source->m_index;
}

// An empty root gives index 0 backward and 1 forward, and IsDone reports either as finished at
// once. Without a root the index keeps its old value.
void SDE_DesignIteratorFlat::First(SD_DIRECTION direction)
{
    m_stitchesBeforeCurrent = 0;
    if (itsSDE_IfcIteratorRoot)
        m_index = direction == SD_DIRECTION_BACKWARD ? static_cast<int>(itsSDE_IfcIteratorRoot->GetNumberOfDesigns()) : 1;
    itsSDE_DI_DesignFacade.SetStaticWindowDirty();
}

// Only the end that lies in the given direction is tested. Index 0 is done backward but not
// forward, and index 4 of 3 designs is done forward but not backward, so a walk that has run out
// can turn round.
int SDE_DesignIteratorFlat::IsDone(SD_DIRECTION direction)
{
    if (!itsSDE_IfcIteratorRoot) return 1;
    if (direction == SD_DIRECTION_BACKWARD) return m_index < 1;
    return m_index > 0 && static_cast<unsigned int>(m_index) > itsSDE_IfcIteratorRoot->GetNumberOfDesigns();
}

int SDE_DesignIteratorFlat::Next(SD_DIRECTION direction)
{
    countBeforeMove(direction);
    if (direction == SD_DIRECTION_BACKWARD) {
        // Stops at 0, one place before the first design, so a single forward step comes back to
        // index 1. No design is current at 0, so further backward steps take nothing off the
        // count.
        if (m_index > 0) --m_index;
    } else if (m_index < 0x7FFFFFFF) {
        ++m_index;
    }
    countAfterMove(direction);
    itsSDE_DI_DesignFacade.SetStaticWindowDirty();
    return !IsDone(direction);
}

SDE_Design* SDE_DesignIteratorFlat::GetCurrentDesign()
{
    if (!itsSDE_IfcIteratorRoot || m_index < 1) return nullptr;
    return itsSDE_IfcIteratorRoot->GetDesignAt(static_cast<unsigned int>(m_index));
}

unsigned char SDE_DesignIteratorFlat::copyTo(SDE_DesignIteratorFlat* target) const
{
    // The base call also rejects a null target, so it has to come before the write to the target's
    // index.
    if (unsigned char status = SDE_DesignIteratorBase::copyTo(target)) return status;
    target->m_index = m_index;
    return 0;
}

// Deep.

SDE_DesignIteratorDeep::SDE_DesignIteratorDeep(SDE_DesignIteratorDeep const* source) : SDE_DesignIteratorBase(source)
{
    if (!source) return;
    m_topLevelIndex = source->m_topLevelIndex;
    m_childRootId = source->m_childRootId;
    m_childDirection = source->m_childDirection;
    // The child is cloned, not shared, because each deep iterator deletes its own child; the clone
    // also stays at the same place inside the composite.
    if (source->itsSDE_IfcDesignIterator) itsSDE_IfcDesignIterator = source->itsSDE_IfcDesignIterator->Clone();
}

void SDE_DesignIteratorDeep::deleteOldDesignIterator()
{
    delete itsSDE_IfcDesignIterator;
    // A null child means that the walk stands on the top-level design itself, so the pointer must
    // not outlive the object.
    itsSDE_IfcDesignIterator = nullptr;
}

// True means there is no root and the caller must stop. The top-level helpers below use the root
// without testing it and rely on this check having been made.
bool SDE_DesignIteratorDeep::reportNoRoot(int line) const
{
    if (itsSDE_IfcIteratorRoot) return false;
    LogError(kDeepUnit, line, kRootDeleted);
    return true;
}

void SDE_DesignIteratorDeep::topLevelFirst(SD_DIRECTION direction)
{
    m_topLevelIndex = direction == SD_DIRECTION_BACKWARD ? static_cast<int>(itsSDE_IfcIteratorRoot->GetNumberOfDesigns()) : 1;
}

void SDE_DesignIteratorDeep::topLevelNext(SD_DIRECTION direction)
{
    if (direction == SD_DIRECTION_BACKWARD) {
        if (m_topLevelIndex > 0) --m_topLevelIndex;
    } else if (m_topLevelIndex < 0x7FFFFFFF) {
        ++m_topLevelIndex;
    }
}

bool SDE_DesignIteratorDeep::topLevelIsDone(SD_DIRECTION direction)
{
    if (direction == SD_DIRECTION_BACKWARD) return m_topLevelIndex <= 0;
    return m_topLevelIndex > 0 && static_cast<unsigned int>(m_topLevelIndex) > itsSDE_IfcIteratorRoot->GetNumberOfDesigns();
}

// Goes down into the design at the top-level index if it is a composite. Past the end, at a plain
// design or when no iterator is made, the child stays null and the design counts as a leaf. An
// existing child is not deleted here, so callers must have dropped it before.
void SDE_DesignIteratorDeep::createNewDesignIterator(SD_DIRECTION direction)
{
    if (topLevelIsDone(direction)) return;
    SDE_Design* design = itsSDE_IfcIteratorRoot->GetDesignAt(static_cast<unsigned int>(m_topLevelIndex));
    SDE_IfcCompositeDesign* composite = design ? design->GetSDE_IfcCompositeDesign() : nullptr;
    if (!composite) return;
    // Deep mode makes the child descend in the same way, so nesting is handled by a chain of
    // iterators, one for each level.
    SDE_IfcDesignIterator* child = composite->CreateDesignIterator(SD_ITERATOR_MODE_DEEP);
    if (!child) return;
    child->First(direction);
    itsSDE_IfcDesignIterator = child;
    m_childRootId = design->GetNodeId();
    m_childDirection = direction;
}

void SDE_DesignIteratorDeep::checkChildRoot()
{
    if (!itsSDE_IfcDesignIterator || !itsSDE_IfcIteratorRoot) return;
    SDE_Design* design = m_topLevelIndex > 0 ? itsSDE_IfcIteratorRoot->GetDesignAt(static_cast<unsigned int>(m_topLevelIndex)) : nullptr;
    // Index and id must both still match: after a removal another design may have moved up to the
    // same index.
    if (design && design->GetNodeId() == m_childRootId && design->GetSDE_IfcCompositeDesign()) return;
    deleteOldDesignIterator();
    // The new child starts from its first design in the remembered direction; the place reached in
    // the old child is not restored.
    createNewDesignIterator(m_childDirection);
}

void SDE_DesignIteratorDeep::First(SD_DIRECTION direction)
{
    m_stitchesBeforeCurrent = 0;
    // Done before the root check, so that a child from an earlier walk goes even when there is no
    // root left.
    deleteOldDesignIterator();
    if (reportNoRoot(84)) return;
    topLevelFirst(direction);
    createNewDesignIterator(direction);
    itsSDE_DI_DesignFacade.SetStaticWindowDirty();
}

// The child moves first, and the top level moves on only when the child has run out. For a root
// holding A, a composite B with b1 and b2, and C, the forward walk gives A, b1, b2, C; the
// top-level index stays 2 during b1 and b2.
int SDE_DesignIteratorDeep::Next(SD_DIRECTION direction)
{
    if (reportNoRoot(170)) return 0;
    checkChildRoot();
    countBeforeMove(direction);
    if (itsSDE_IfcDesignIterator) {
        itsSDE_IfcDesignIterator->Next(direction);
        if (itsSDE_IfcDesignIterator->IsDone(direction)) {
            deleteOldDesignIterator();
            topLevelNext(direction);
            createNewDesignIterator(direction);
        }
    } else {
        topLevelNext(direction);
        createNewDesignIterator(direction);
    }
    countAfterMove(direction);
    itsSDE_DI_DesignFacade.SetStaticWindowDirty();
    return !IsDone(direction);
}

int SDE_DesignIteratorDeep::IsDone(SD_DIRECTION direction)
{
    if (reportNoRoot(153)) return 1;
    // The child need not be asked, since Next replaces an exhausted child within the same step.
    return topLevelIsDone(direction) ? 1 : 0;
}

SDE_Design* SDE_DesignIteratorDeep::GetCurrentDesign()
{
    if (reportNoRoot(104)) return nullptr;
    checkChildRoot();
    SDE_Design* design = nullptr;
    if (itsSDE_IfcDesignIterator) design = itsSDE_IfcDesignIterator->GetCurrentDesign();
    // Reached for a plain design, and also when the child has no design to give; the composite
    // itself is then reported.
    if (!design && m_topLevelIndex > 0) design = itsSDE_IfcIteratorRoot->GetDesignAt(static_cast<unsigned int>(m_topLevelIndex));
    return design;
}

// Single.

SDE_DesignIteratorSingle::SDE_DesignIteratorSingle(SDE_DesignIteratorSingle const* source) : SDE_DesignIteratorBase(source)
{
    if (source) m_valid = source->m_valid;
}

void SDE_DesignIteratorSingle::First(SD_DIRECTION)
{
    m_stitchesBeforeCurrent = 0;
    m_valid = true;
    itsSDE_DI_DesignFacade.SetStaticWindowDirty();
}

int SDE_DesignIteratorSingle::Next(SD_DIRECTION direction)
{
    countBeforeMove(direction);
    m_valid = false;
    // Nothing is current after the step, so countAfterMove found no design to take off. The count
    // is set directly instead, since no stitches lie before the only design.
    if (m_autoStitchIndex && direction == SD_DIRECTION_BACKWARD) m_stitchesBeforeCurrent = 0;
    itsSDE_DI_DesignFacade.SetStaticWindowDirty();
    return !IsDone(direction);
}

SDE_Design* SDE_DesignIteratorSingle::GetCurrentDesign()
{
    if (!itsSDE_IfcIteratorRoot) {
        LogError(kSingleUnit, 70, kRootDeleted);
        return nullptr;
    }
    // The flag stands in for an index: First sets it, and a step in either direction clears it.
    return m_valid ? itsSDE_IfcIteratorRoot->GetBaseDesign() : nullptr;
}

unsigned char SDE_DesignIteratorSingle::copyTo(SDE_DesignIteratorSingle* target) const
{
    if (unsigned char status = SDE_DesignIteratorBase::copyTo(target)) return status;
    target->m_valid = m_valid;
    return 0;
}
