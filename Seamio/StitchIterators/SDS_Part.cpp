/*
 * Builds a part around its stitch data, keeps its size and needle start, and tells attached
 * observers about changes. The setters store the new value before they notify, so an observer that
 * reads the part back sees the new state. One mutex, handed to the stitch iterator as well, is
 * held while the observer list is changed or walked.
 */
#include "Seamio/StitchIterators/SDS_Part.h"

#include <algorithm>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"

SDS_Part::SDS_Part(unsigned int number, SD_PART_DATA part, RCPtr<SDC_StitchDataContainer> data, unsigned int flags)
    : partData(part), partNumber(number), stitchData(data),
      mutex(new SharedMutex(OMOSFactory::instance()->createOMOSMutex(kMutexPriority), kMutexPriority))
{
    SD_GEOMETRIC_PROPERTIES g = stitchData.get() ? stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    width = SeamioDetail::sub32(g.maxX, g.minX);
    length = SeamioDetail::sub32(g.maxY, g.minY);
    // A static iterator drops its link to the part; a part keeps its iterator linked either way.
    auto* it = new SDS_StitchIteratorNormalPattern(this, mutex, 0, flags & SDS_ITERATOR_DYNAMIC);
    itsSDS_IfcStitchIterator = it;
    if (!(flags & SDS_ITERATOR_DYNAMIC)) it->relink(this);
}

SDS_Part::~SDS_Part()
{
    // The iterator goes first, while the part and the mutex it was built with still exist.
    delete itsSDS_IfcStitchIterator;
    itsSDS_IfcStitchIterator = nullptr;
    {
        // The inner block releases the lock before the members, the mutex among them, are
        // destroyed.
        QORGuard guard(mutex->GetTheMutex());
        // Walks a copy, because an observer detaching itself in the callback would otherwise
        // invalidate the loop.
        for (ifcSDPatternObserver* o : std::vector<ifcSDPatternObserver*>(itsIfcSDPatternObserver)) o->NotifyDelete();
    }
    cleanUpRelations();
}

void SDS_Part::AttachInternalObserver(ifcSDPatternObserver* observer)
{
    QORGuard guard(mutex->GetTheMutex());
    itsIfcSDPatternObserver.push_back(observer);
}

void SDS_Part::DetachInternalObserver(ifcSDPatternObserver* observer)
{
    QORGuard guard(mutex->GetTheMutex());
    // Removes one entry, so an observer attached twice needs two detaches; an unknown one is
    // ignored.
    auto at = std::find(itsIfcSDPatternObserver.begin(), itsIfcSDPatternObserver.end(), observer);
    if (at != itsIfcSDPatternObserver.end()) itsIfcSDPatternObserver.erase(at);
}

void SDS_Part::notifyPropertyStatusChanged(unsigned int status)
{
    QORGuard guard(mutex->GetTheMutex());
    for (ifcSDPatternObserver* o : std::vector<ifcSDPatternObserver*>(itsIfcSDPatternObserver))
        o->NotifyPropertyStatusChanged(status);
}

void SDS_Part::SetNeedleStartPos(int position)
{
    if (position == needleStartPosition) return;
    needleStartPosition = position;
    notifyPropertyStatusChanged(kStatusNeedleStart);
}

void SDS_Part::SetScaleWidth(Fraction scale)
{
    if (partData.scaleXDisabled) return;
    SD_GEOMETRIC_PROPERTIES g = stitchData.get() ? stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    // Scales the data's own extent, not the current width, so calls do not compound: data 400 wide
    // at one half gives 200, and one half again still gives 200 and notifies no one.
    int w = scale * SeamioDetail::sub32(g.maxX, g.minX);
    if (w == width) return;
    width = w;
    notifyPropertyStatusChanged(kStatusWidth);
}

void SDS_Part::SetScaleLength(Fraction scale)
{
    if (partData.scaleYDisabled) return;
    SD_GEOMETRIC_PROPERTIES g = stitchData.get() ? stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    int l = scale * SeamioDetail::sub32(g.maxY, g.minY);
    if (l == length) return;
    length = l;
    notifyPropertyStatusChanged(kStatusLength);
}
