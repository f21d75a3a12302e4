/*
 * Steps through a sequence with First, IsDone and Next in a given direction, with a separate trio
 * for length-mirrored order. Test whether the current item is a command or a pattern before asking
 * for its interface.
 */
#pragma once
// Walks the items (patterns and commands) of a pattern sequence.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDCommand;
class ifcSDPattern;

class ifcSDPatternIterator {
public:
    virtual ~ifcSDPatternIterator() = default;
    virtual void First(SD_DIRECTION direction) = 0;
    virtual void FirstLengthMirrored() = 0;
    virtual ifcSDCommand* GetCommandIfc() = 0;
    virtual unsigned short GetCurrentNodeId() const = 0;
    // The caller supplies the array and its capacity; no count is returned.
    virtual void GetNodes(unsigned short* nodes, unsigned int capacity, int option) = 0;
    virtual ifcSDPattern* GetPatternIfc() = 0;
    virtual unsigned int GetPosition() const = 0;
    virtual int GoToNodeId(unsigned short nodeId) = 0;
    virtual int IsCurrentCommand() const = 0;
    virtual int IsCurrentPattern() const = 0;
    virtual int IsDone(SD_DIRECTION direction) const = 0;
    virtual int IsDoneLengthMirrored() const = 0;
    virtual int IsFirst(SD_DIRECTION direction) const = 0;
    virtual void Next(SD_DIRECTION direction) = 0;
    virtual void NextLengthMirrored() = 0;
};
