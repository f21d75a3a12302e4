#pragma once
// The library's own face of a sewing iterator: cloning, stepping without the end
// test, locking along the chain and the copyTo family through which an iterator
// hands its position to another of its kind (GoToStitch with another iterator).
#include "Seamio/Interfaces/ifcSDSewingIterator.h"

class SDS_SewingIteratorTaperingDecorator;
class SDS_SewingIteratorCommon;
class SDS_SewingIteratorPatternSequence;
class SDS_SewingIteratorPrefetchDecorator;

class SDS_IfcSewingIterator : public ifcSDSewingIterator {
public:
    virtual SDS_IfcSewingIterator* Clone() const = 0;
    virtual int FastNextStitch(SD_DIRECTION direction) = 0;
    // Outside in along the chain; Unlock inside out.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void copyTo(SDS_SewingIteratorTaperingDecorator* target) const = 0;
    virtual void copyTo(SDS_SewingIteratorCommon* target) const = 0;
    virtual void copyTo(SDS_SewingIteratorPatternSequence* target) const = 0;
    virtual void copyTo(SDS_SewingIteratorPrefetchDecorator* target) const = 0;
};

// The sewing iterator behind a public face made by this library, or null.
inline SDS_IfcSewingIterator* SDS_SewingIteratorOf(ifcSDSewingIterator* face)
{
    return dynamic_cast<SDS_IfcSewingIterator*>(face);
}
