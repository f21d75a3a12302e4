/*
 * Builds the concrete design, colour-block and embroidery iterators and the edit selections, and
 * registers the functions that do so with the design elements. SDE_InstallDesignIteration puts the
 * functions into the shared maker table, and code that uses the table then sees only the
 * interfaces. The functions return raw pointers from new, so releasing an object falls to whoever
 * receives it.
 */
#include "Seamio/DesignIteration/SDE_DesignIterationMakers.h"

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_IteratorMakers.h"
#include "Seamio/DesignIteration/SDE_ColourBlockIterators.h"
#include "Seamio/DesignIteration/SDE_DesignIterators.h"
#include "Seamio/DesignIteration/SDE_EmbroideryIterator.h"
// edit selections
#include "Seamio/DesignIteration/SDE_Selection.h"

namespace {
SDE_IfcDesignIterator* MakeDesignIterator(SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex, SD_ITERATOR_MODE mode)
{
    switch (mode) {
    case SD_ITERATOR_MODE_FLAT: return new SDE_DesignIteratorFlat(root, mutex);
    case SD_ITERATOR_MODE_DEEP: return new SDE_DesignIteratorDeep(root, mutex);
    case SD_ITERATOR_MODE_SINGLE: return new SDE_DesignIteratorSingle(root, mutex);
    }
    // A mode outside the three cases ends here with null, so the user of this maker has to cope
    // with getting no iterator.
    return nullptr;
}

SDE_IfcColourBlockIterator* MakeColourBlockIterator(SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex)
{
    return new SDE_ColourBlockIteratorComposite(root, mutex);
}

ifcSDEmbroideryIterator* MakeEmbroideryIterator(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> const& mutex,
    SD_ITERATOR_MODE mode, ifcSDDesignObserver*& observer)
{
    auto* iterator = new SDE_EmbroideryIterator(root, mutex, mode);
    // Observer and iterator are one object seen through two interfaces; deleting the iterator ends
    // the observer as well.
    observer = iterator;
    return iterator;
}

SDE_IfcDesignIterator* MakeSingleDesignIterator(SDE_Design* design, RCPtr<SharedMutex> const& mutex)
{
    return new SDE_DesignIteratorSingle(design, mutex);
}

SDE_IfcColourBlockIterator* MakeSingleColourBlockIterator(SDE_Design* design, RCPtr<SharedMutex> const& mutex)
{
    return new SDE_ColourBlockIteratorSingle(design, mutex);
}

// Edit selections: the composite attaches what the maker hands back as observer.
ifcSDEditSelection* MakeEditSelection(SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex, SD_ITERATOR_MODE mode,
    SDE_IfcDesignObserver*& observer)
{
    auto* selection = new SDE_Selection(mutex, root, mode);
    observer = selection;
    return selection;
}
} // namespace

void SDE_InstallDesignIteration()
{
    // Starts from the table already installed and writes the whole of it back, so an entry not set
    // here keeps its present maker.
    SDE_IteratorMakers makers = SDE_GetIteratorMakers();
    makers.designIterator = MakeDesignIterator;
    makers.colourBlockIterator = MakeColourBlockIterator;
    makers.embroideryIterator = MakeEmbroideryIterator;
    makers.singleDesignIterator = MakeSingleDesignIterator;
    makers.singleColourBlockIterator = MakeSingleColourBlockIterator;
    // edit selections
    makers.editSelection = MakeEditSelection;
    SDE_InstallIteratorMakers(makers);
}
