/*
 * Keeps the outline objects in order and answers for the whole list: the start comes from the
 * first object, the end from the last, the boundary from all. Each AddObject builds a heap object
 * from a record and links it only when it is usable. The destructor deletes what is still linked,
 * so an object unlinked earlier has to be deleted by whoever removed it.
 */
#include "Seamio/OutlinePatterns/SDC_OutlineDataContainer.h"

#include <algorithm>

SDC_OutlineDataContainer::SDC_OutlineDataContainer(SDC_OutlineDataContainer const* source)
{
    if (!source) return;
    for (SDC_OutlineObject* object : source->itsSDC_OutlineObject) {
        if (!object) continue;
        // The type code chooses the concrete class, so the casts rely on it matching the object's
        // real class. Null entries are skipped.
        if (object->GetType() == SD_OUTLINE_OBJECT_OUTLINE)
            addItsSDC_OutlineObject(new SDC_OutlineObjectOutline(static_cast<SDC_OutlineObjectOutline*>(object)));
        else if (object->GetType() == SD_OUTLINE_OBJECT_STITCH)
            addItsSDC_OutlineObject(new SDC_OutlineObjectStitch(static_cast<SDC_OutlineObjectStitch*>(object)));
    }
}

SDC_OutlineDataContainer::~SDC_OutlineDataContainer()
{
    // Each pointer leaves the list before its object is deleted, so the list never holds a
    // dangling one.
    while (!itsSDC_OutlineObject.empty()) {
        SDC_OutlineObject* last = itsSDC_OutlineObject.back();
        itsSDC_OutlineObject.pop_back();
        delete last;
    }
}

int SDC_OutlineDataContainer::AddObject(SD_OUTLINE_OBJECT_DATA const& data)
{
    // The generator evaluates both lines at every feeding.
    if (data.left.empty() || data.right.empty()) return 0;
    addItsSDC_OutlineObject(new SDC_OutlineObjectOutline(data));
    return 1;
}

int SDC_OutlineDataContainer::AddObject(SD_OUTLINE_STITCH_DATA data)
{
    auto* object = new SDC_OutlineObjectStitch(data);
    // The constructor cannot report failure, so an empty stitch container is the sign that the run
    // was not built.
    if (!object->getM_stitchData().get()) {
        delete object;
        return 0;
    }
    addItsSDC_OutlineObject(object);
    return 1;
}

void SDC_OutlineDataContainer::removeItsSDC_OutlineObject(SDC_OutlineObject* object)
{
    // An object that is not in the list is ignored, and only the first match is unlinked.
    auto it = std::find(itsSDC_OutlineObject.begin(), itsSDC_OutlineObject.end(), object);
    if (it != itsSDC_OutlineObject.end()) itsSDC_OutlineObject.erase(it);
}

void SDC_OutlineDataContainer::GetStartPos(SD_OUTLINE_POINT& point) const
{
    point = SD_OUTLINE_POINT();
    if (!itsSDC_OutlineObject.empty() && itsSDC_OutlineObject.front()) itsSDC_OutlineObject.front()->GetStartPos(point);
}

void SDC_OutlineDataContainer::GetEndPos(SD_OUTLINE_POINT& point) const
{
    point = SD_OUTLINE_POINT();
    if (!itsSDC_OutlineObject.empty() && itsSDC_OutlineObject.back()) itsSDC_OutlineObject.back()->GetEndPos(point);
}

void SDC_OutlineDataContainer::GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const
{
    // The inverted start lets the first object set every value: with a minimum x of 500,
    // min(10000000, 500) gives 500.
    minX = minY = kEmptyBoundaryMin;
    maxX = maxY = kEmptyBoundaryMax;
    for (SDC_OutlineObject* object : itsSDC_OutlineObject) {
        if (!object) continue;
        int a = 0, b = 0, c = 0, d = 0;
        object->GetBoundary(a, b, c, d);
        minX = std::min(minX, a);
        maxX = std::max(maxX, b);
        minY = std::min(minY, c);
        maxY = std::max(maxY, d);
    }
}
