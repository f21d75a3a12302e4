#pragma once
// The design-element model other parts of the engine reach: the element facets, the
// element container and the design list.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList : public CElementsContainer {
public:
    // The displayed stitches of all elements, in design units (0.1 mm).
    virtual CommonTypes::RectI GetDisplayStitchesRectangle(bool selectedOnly) const = 0;
};

} // namespace QorSoftware::EmbroideryEditing
