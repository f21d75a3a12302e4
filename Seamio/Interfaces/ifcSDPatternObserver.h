/*
 * Gets a deletion call and a property-change call from patterns it is attached to.
 */
#pragma once
// Receives a pattern's notifications.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDPatternObserver {
public:
    virtual ~ifcSDPatternObserver() = default;
    virtual void NotifyDelete() = 0;
    virtual void NotifyPropertyStatusChanged(unsigned int changed) = 0;
};
