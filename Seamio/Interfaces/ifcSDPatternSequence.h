#pragma once
// An ordered list of patterns and commands; editing results are 0 when done.

#include "Seamio/Interfaces/SDTypes.h"

// Where an item of a sequence stands (micrometres), written by the property update.
struct SD_RELATIVE_PROPERTIES {
    int x = 0;
    int y = 0;
    int z = 0;
};

class ifcSDPattern;
class ifcSDPatternIterator;
class ifcSDPatternSelection;

class ifcSDPatternSequence {
public:
    virtual ~ifcSDPatternSequence() = default;
    virtual void Clear() = 0;
    virtual ifcSDPatternIterator* CreatePatternIterator(unsigned int options) const = 0;
    virtual ifcSDPatternIterator* CreatePatternIteratorSetAt(unsigned int options, unsigned short nodeId) const = 0;
    virtual ifcSDPatternSelection* CreatePatternSelection() const = 0;
    // The editing operations return 0 when done and 1 when refused.
    virtual int Delete(ifcSDPatternIterator* at) = 0;
    virtual int Duplicate(ifcSDPatternIterator* at, unsigned int count) = 0;
    virtual unsigned int GetNumberOfItems() const = 0;
    virtual SD_RELATIVE_PROPERTIES GetRelativeProperties(ifcSDPatternIterator* at) const = 0;
    virtual int InsertCommand(SD_CMD_PATTERN command, ifcSDPatternIterator* at) = 0;
    virtual int InsertCommand(SD_CMD_PATTERN command, unsigned int index) = 0;
    virtual int InsertPattern(ifcSDPattern* pattern, ifcSDPatternIterator* at) = 0;
    virtual int InsertPattern(ifcSDPattern* pattern, unsigned int index) = 0;
    virtual void PushBack(ifcSDPattern* pattern) = 0;
    virtual void PushBack(SD_CMD_PATTERN command) = 0;
};
