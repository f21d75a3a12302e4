#pragma once
// The iterators and edit selections that designs create come from the design
// iteration part of the library, which installs its makers at start; until then
// (and with a maker cleared) a design creates none. Each maker shares the given
// mutex with what it makes. Where the made object observes the design, the maker
// also answers its observer face, which the design attaches.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/RCObject.h"

class SDE_CompositeDesign;
class SDE_Design;
class SDE_IfcColourBlockIterator;
class SDE_IfcDesignIterator;
class SDE_IfcDesignObserver;
class SDE_IfcIteratorRoot;
class ifcSDDesignObserver;
class ifcSDEditSelection;
class ifcSDEmbroideryIterator;

// Flat, deep or single design iterator rooted at the composite.
using SDE_DesignIteratorMaker = SDE_IfcDesignIterator* (*)(SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex,
                                                           SD_ITERATOR_MODE mode);
using SDE_ColourBlockIteratorMaker = SDE_IfcColourBlockIterator* (*)(SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex);
using SDE_EditSelectionMaker = ifcSDEditSelection* (*)(SDE_CompositeDesign* root, RCPtr<SharedMutex> const& mutex,
                                                       SD_ITERATOR_MODE mode, SDE_IfcDesignObserver*& observer);
using SDE_EmbroideryIteratorMaker = ifcSDEmbroideryIterator* (*)(SDE_IfcIteratorRoot* root, RCPtr<SharedMutex> const& mutex,
                                                                 SD_ITERATOR_MODE mode, ifcSDDesignObserver*& observer);

// Design and colour-block iterators over one design alone.
using SDE_SingleDesignIteratorMaker = SDE_IfcDesignIterator* (*)(SDE_Design* design, RCPtr<SharedMutex> const& mutex);
using SDE_SingleColourBlockIteratorMaker = SDE_IfcColourBlockIterator* (*)(SDE_Design* design,
                                                                           RCPtr<SharedMutex> const& mutex);

struct SDE_IteratorMakers {
    SDE_DesignIteratorMaker designIterator = nullptr;
    SDE_ColourBlockIteratorMaker colourBlockIterator = nullptr;
    SDE_EditSelectionMaker editSelection = nullptr;
    SDE_EmbroideryIteratorMaker embroideryIterator = nullptr;
    SDE_SingleDesignIteratorMaker singleDesignIterator = nullptr;
    SDE_SingleColourBlockIteratorMaker singleColourBlockIterator = nullptr;
};

void SDE_InstallIteratorMakers(SDE_IteratorMakers const& makers);
SDE_IteratorMakers const& SDE_GetIteratorMakers();
