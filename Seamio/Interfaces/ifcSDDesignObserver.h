#pragma once
// Receives a design's notifications.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDDesignObserver {
public:
    virtual ~ifcSDDesignObserver() = default;
    virtual void NotifyDelete() = 0;
    virtual void NotifyPropertyStatusChanged(unsigned int changed, unsigned short nodeId) = 0;
};
