#pragma once
// Declared for the interfaces; the library provides no implementation.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDResizeParameters {
public:
    virtual ~ifcSDResizeParameters() = default;
};
