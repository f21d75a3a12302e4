#pragma once
// The samples a lettering offers for editing (one object per kind and distinct property
// set of the font's property template glyph) and the copying of edited samples onto
// the objects of a letter.
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware {

// The kind order of the samples: satin columns first, outlines last; kinds outside the
// order come after it, by type id.
bool CompareFontVodObjectTypes(ShapeListObjects::ObjectTypes a, ShapeListObjects::ObjectTypes b);

// The bytes samples are told apart by: the effective type id, then the object's record.
std::vector<uint8_t> VodPropsBytes(const ShapeListObjects::MyObject& object);
// Byte by byte as unsigned values, a proper prefix first.
bool VodPropsLess(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Numbers the distinct property sets of each kind in the order they are met.
class ObjectCounter {
public:
    // Throws std::runtime_error when no property comparer can be made.
    ObjectCounter();
    // (type, index): areas count as areas, everything else by its effective type; the
    // index is that of the first equal property set met, a new one joining at the end.
    std::pair<ShapeListObjects::ObjectTypes, uint32_t> GetTypeAndOccurrenceCount(const ShapeListObjects::MyObject& object);

private:
    std::unique_ptr<ShapeListObjects::IPropertyComparer> m_comparer;
    std::map<ShapeListObjects::ObjectTypes, std::vector<std::unique_ptr<ShapeListObjects::MyObject>>> m_prototypes;
};

} // namespace QorSoftware
