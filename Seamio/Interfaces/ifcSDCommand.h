#pragma once
// A command item (fix, stop or cut) of a pattern sequence.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDCommandObserver;
class ifcSDSewingIterator;
class ifcSDStitchIterator;

class ifcSDCommand {
public:
    virtual ~ifcSDCommand() = default;
    virtual void Attach(ifcSDCommandObserver* observer) = 0;
    virtual ifcSDSewingIterator* CreateSewingIterator() = 0;
    virtual ifcSDStitchIterator* CreateStitchIterator() = 0;
    virtual void Detach(ifcSDCommandObserver* observer) = 0;
    virtual SD_CMD_PATTERN GetCommandType() const = 0;
    virtual unsigned short GetNodeId() const = 0;
};
