#pragma once
// The library's own face of a stitch iterator: cloning, stepping without the end
// test, kerning, its lock and the copyTo family through which an iterator hands
// its position to another of its kind (GoToStitch with another iterator).
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/Containers/SDS_PatternProperties.h"

class SDS_StitchIteratorPatternSequence;
class SDS_StitchIteratorNormalPattern;
class SDS_StitchIteratorPartPattern;
class SDS_StitchIteratorCommand;

class SDS_IfcKerningIterator {
public:
    virtual ~SDS_IfcKerningIterator() = default;
    virtual void SetKerning(int kerning) = 0;
};

class SDS_IfcStitchIterator : public ifcSDStitchIterator {
public:
    using ifcSDStitchIterator::GetGeometricProperties;
    virtual SDS_IfcStitchIterator* Clone() const = 0;
    // One step without the end test: true also when already done; false only
    // without a position to move from.
    virtual bool FastNextStitch(SD_DIRECTION direction) = 0;
    // offset: the needle offset still to come in the next stitches.
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties(int& offset) const = 0;
    virtual SDS_IfcKerningIterator* GetSDS_IfcKerningIterator() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void copyTo(SDS_StitchIteratorPatternSequence* target) const = 0;
    virtual void copyTo(SDS_StitchIteratorNormalPattern* target) const = 0;
    virtual void copyTo(SDS_StitchIteratorPartPattern* target) const = 0;
    virtual void copyTo(SDS_StitchIteratorCommand* target) const = 0;
};

// The stitch iterator behind a public face made by this library, or null.
inline SDS_IfcStitchIterator* SDS_StitchIteratorOf(ifcSDStitchIterator* face)
{
    return dynamic_cast<SDS_IfcStitchIterator*>(face);
}
