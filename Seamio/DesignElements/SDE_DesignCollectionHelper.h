#pragma once
// Places a collection of designs: where the root of an iteration lies, taken
// from the designs it holds.
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Services/Coordinate.h"

class AffineTransform;
class SDE_IfcIteratorRoot;

class SDE_DesignCollectionHelper {
public:
    explicit SDE_DesignCollectionHelper(SDE_IfcIteratorRoot* root) : itsSDE_IfcIteratorRoot(root) {}
    virtual ~SDE_DesignCollectionHelper() = default;

    // The origin without designs, the one design's position, or the centre of
    // the designs' merged boundary window.
    void GetNewPosition(Coordinate_T<int>& position);
    // The frame the collection presents: one design's own set-up and transform,
    // or a plain frame at the new position. Without a root, reported and left.
    void GetNewSetUp(SD_DESIGN_SETTING& setting, AffineTransform& transform);

    SDE_IfcIteratorRoot* getItsSDE_IfcIteratorRoot() const { return itsSDE_IfcIteratorRoot; }
    void setItsSDE_IfcIteratorRoot(SDE_IfcIteratorRoot* root) { itsSDE_IfcIteratorRoot = root; }
    void cleanUpRelations() { itsSDE_IfcIteratorRoot = nullptr; }

private:
    SDE_IfcIteratorRoot* itsSDE_IfcIteratorRoot;
};
