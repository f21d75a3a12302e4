/*
 * Common base of patterns and sewing iterators; both property structures are returned by value.
 */
#pragma once
// Anything with computed stitch properties.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDPatternProperty {
public:
    virtual ~ifcSDPatternProperty() = default;
    virtual SD_DYNAMIC_PROPERTIES GetDynamicProperties() const = 0;
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const = 0;
};
