/*
 * Steps a 1-based position through an edit selection and asks the selection for the block at that
 * position on each read. First, Next and IsDone share the position, while the base keeps the
 * stitch count and the facades. Each instance, clones included, attaches itself to the selection's
 * base design if there is one, and the delete notice nulls the selection pointer and so ends the
 * walk.
 */
#include "Seamio/DesignIteration/SDE_ColourBlockIteratorSelection.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignIteration/SDE_Selection.h"

SDE_ColourBlockIteratorSelection::SDE_ColourBlockIteratorSelection(SDE_Selection* selection, RCPtr<SharedMutex> mutex)
    : SDE_ColourBlockIteratorBase(mutex), itsSDE_Selection(selection)
{
    attach();
}

SDE_ColourBlockIteratorSelection::SDE_ColourBlockIteratorSelection(SDE_ColourBlockIteratorSelection const* source)
    : SDE_ColourBlockIteratorBase(source)
{
    if (!source) return;
    m_position = source->m_position;
    itsSDE_Selection = source->itsSDE_Selection;
    attach();
}

void SDE_ColourBlockIteratorSelection::attach()
{
    // the facade goes with the selection and tells its observers
    if (itsSDE_Selection)
        if (SDE_Design* facade = itsSDE_Selection->GetBaseDesign()) facade->AttachInternalObserver(this);
}

SDE_ColourBlockIteratorSelection::~SDE_ColourBlockIteratorSelection()
{
    // After NotifyDelete the pointer is null, so nothing is detached from a design already going.
    if (itsSDE_Selection)
        if (SDE_Design* facade = itsSDE_Selection->GetBaseDesign()) facade->DetachInternalObserver(this);
    itsSDE_Selection = nullptr;
}

void SDE_ColourBlockIteratorSelection::First(SD_DIRECTION direction)
{
    m_stitchesBeforeCurrent = 0;
    if (itsSDE_Selection)
        m_position = direction == SD_DIRECTION_BACKWARD ? static_cast<int>(itsSDE_Selection->GetNumSelected()) : 1;
    markStaticWindowDirty();
}

int SDE_ColourBlockIteratorSelection::IsDone(SD_DIRECTION direction)
{
    if (!itsSDE_Selection) return 1;
    if (direction == SD_DIRECTION_BACKWARD) return m_position < 1;
    // Widened so that count and position compare as signed numbers: with three selected, position
    // 3 is not done and 4 is.
    return static_cast<long long>(itsSDE_Selection->GetNumSelected()) < m_position;
}

int SDE_ColourBlockIteratorSelection::Next(SD_DIRECTION direction)
{
    countBeforeMove(direction);
    // held at one step outside the positions, so stepping on never wraps
    if (direction == SD_DIRECTION_BACKWARD) {
        if (m_position > 0) --m_position;
    } else if (m_position < 0x7FFFFFFF) {
        ++m_position;
    }
    countAfterMove(direction);
    markStaticWindowDirty();
    return !IsDone(direction);
}

SDE_IfcColourBlock* SDE_ColourBlockIteratorSelection::GetCurrentColourBlock()
{
    return itsSDE_Selection ? itsSDE_Selection->GetColourBlockAt(m_position) : nullptr;
}
