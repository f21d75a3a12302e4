#pragma once
// The outline data of a pattern: an ordered list of outline objects it owns.
#include <vector>

#include "Seamio/OutlinePatterns/SDC_OutlineObject.h"

class SDC_OutlineDataContainer {
public:
    // The boundary of no objects: every minimum above every maximum.
    static constexpr int kEmptyBoundaryMin = 10000000;
    static constexpr int kEmptyBoundaryMax = -10000000;

    SDC_OutlineDataContainer() = default;
    // A deep copy: outline and stitch objects copied, stitch data cloned.
    explicit SDC_OutlineDataContainer(SDC_OutlineDataContainer const* source);
    SDC_OutlineDataContainer(const SDC_OutlineDataContainer&) = delete;
    SDC_OutlineDataContainer& operator=(const SDC_OutlineDataContainer&) = delete;
    // Deletes the objects from the last to the first.
    virtual ~SDC_OutlineDataContainer();

    // 0 when the object is refused: an outline without a left or a right point, or a
    // run whose chunk no container takes (its buffer then stays with the caller).
    int AddObject(SD_OUTLINE_OBJECT_DATA const& data);
    int AddObject(SD_OUTLINE_STITCH_DATA data);

    // Start of the first object, end of the last; the origin without objects.
    virtual void GetStartPos(SD_OUTLINE_POINT& point) const;
    virtual void GetEndPos(SD_OUTLINE_POINT& point) const;
    void GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const;
    bool empty() const { return itsSDC_OutlineObject.empty(); }
    std::size_t size() const { return itsSDC_OutlineObject.size(); }

    // The container owns what is added; remove and clear only unlink.
    void addItsSDC_OutlineObject(SDC_OutlineObject* object) { itsSDC_OutlineObject.push_back(object); }
    void removeItsSDC_OutlineObject(SDC_OutlineObject* object);
    void clearItsSDC_OutlineObject() { itsSDC_OutlineObject.clear(); }
    void cleanUpRelations() { clearItsSDC_OutlineObject(); }
    std::vector<SDC_OutlineObject*>::const_iterator getItsSDC_OutlineObject() const { return itsSDC_OutlineObject.begin(); }
    std::vector<SDC_OutlineObject*>::const_iterator getItsSDC_OutlineObjectEnd() const { return itsSDC_OutlineObject.end(); }
    const std::vector<SDC_OutlineObject*>& objects() const { return itsSDC_OutlineObject; }

private:
    std::vector<SDC_OutlineObject*> itsSDC_OutlineObject;
};
