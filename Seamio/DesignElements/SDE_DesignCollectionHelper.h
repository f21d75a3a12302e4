#pragma once
// Places a collection of designs: where the root of an iteration lies, taken
// from the designs it holds.
#include "Seamio/Services/Coordinate.h"

class SDE_IfcIteratorRoot;

class SDE_DesignCollectionHelper {
public:
    explicit SDE_DesignCollectionHelper(SDE_IfcIteratorRoot* root) : itsSDE_IfcIteratorRoot(root) {}
    virtual ~SDE_DesignCollectionHelper() = default;

    // The origin without designs, the one design's position, or the centre of
    // the designs' merged boundary window.
    void GetNewPosition(Coordinate_T<int>& position);

private:
    SDE_IfcIteratorRoot* itsSDE_IfcIteratorRoot;
};
