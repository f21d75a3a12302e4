/*
 * Pairs plain fields with key-value properties of the same names: a read takes the field as it is,
 * while a write by key goes through SetObserved. Describe registers the pairs, and the private
 * Setter template builds the writing half of each from a member pointer and the key to announce.
 * Assigning a field directly in C++ goes round that route, so code that wants bound controls to
 * follow must write through the property.
 */
#pragma once
// The document's Direve settings, every one observable so the Direve tab's controls can
// bind to them; all start at zero or off.
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::Studio {

class DireveData : public QorPlatform::Foundation::Object {
    QOR_OBJECT(DireveData, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<DireveData>& c)
    {
        // Each entry spells its key twice, as the property's name and as the name announced. The
        // two must match, or a control bound to one would miss changes announced under the other.
        c.Property("direveType", &DireveData::direveType, Setter(&DireveData::direveType, "direveType"))
            .Property("direvePosition", &DireveData::direvePosition, Setter(&DireveData::direvePosition, "direvePosition"))
            .Property("colorSort", &DireveData::colorSort, Setter(&DireveData::colorSort, "colorSort"))
            .Property("combine", &DireveData::combine, Setter(&DireveData::combine, "combine"))
            .Property("removeOverlap", &DireveData::removeOverlap, Setter(&DireveData::removeOverlap, "removeOverlap"))
            .Property("groupSimilar", &DireveData::groupSimilar, Setter(&DireveData::groupSimilar, "groupSimilar"))
            .Property("repeats", &DireveData::repeats, Setter(&DireveData::repeats, "repeats"))
            .Property("lineType", &DireveData::lineType, Setter(&DireveData::lineType, "lineType"))
            .Property("shapeID", &DireveData::shapeID, Setter(&DireveData::shapeID, "shapeID"))
            .Property("removeCorners", &DireveData::removeCorners, Setter(&DireveData::removeCorners, "removeCorners"))
            .Property("shapeGap", &DireveData::shapeGap, Setter(&DireveData::shapeGap, "shapeGap"))
            .Property("hoopMargin", &DireveData::hoopMargin, Setter(&DireveData::hoopMargin, "hoopMargin"))
            .Property("groupSimilarCount", &DireveData::groupSimilarCount,
                      Setter(&DireveData::groupSimilarCount, "groupSimilarCount"));
    }

    int32_t direveType = 0;
    int32_t direvePosition = 0;
    bool colorSort = false;
    bool combine = false;
    bool removeOverlap = false;
    bool groupSimilar = false;
    int32_t repeats = 0;
    int32_t lineType = 0;
    int32_t shapeID = 0;
    bool removeCorners = false;
    float shapeGap = 0;
    int32_t hoopMargin = 0;
    int32_t groupSimilarCount = 0;

private:
    // A key-value setter of the field, announcing the change.
    template <class V> static std::function<void(DireveData&, V)> Setter(V DireveData::*field, const char* key)
    {
        // Captures the key's address, not its text, so the key must live as long as the setter;
        // the string literals in Describe do.
        return [field, key](DireveData& d, V v) { QorPlatform::Foundation::SetObserved(d, key, d.*field, v); };
    }
};

} // namespace QorSoftware::Studio
