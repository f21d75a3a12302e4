#pragma once
// The design-element model other parts of the engine reach: the element facets, the
// element container and the design list.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
