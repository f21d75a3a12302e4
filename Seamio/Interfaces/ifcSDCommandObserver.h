#pragma once
// Receives a command item's notifications.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDCommand;

class ifcSDCommandObserver {
public:
    virtual ~ifcSDCommandObserver() = default;
    virtual void NotifyDelete(ifcSDCommand* command) = 0;
};
