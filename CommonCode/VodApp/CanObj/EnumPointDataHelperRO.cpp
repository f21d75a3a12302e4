/*
 * Copies the point groups an object reports and keeps those whose names pass the prefix filters.
 * CollectFrom feeds each reported group to Enum, which filters it and stores a SomePoints record
 * that no longer depends on the sender's arrays. Records are appended to groups, so a second
 * CollectFrom adds to the first one's result.
 */
#include "VodApp/CanObj/EnumPointDataHelperRO.h"

#include <algorithm>

namespace QorSoftware::VodApp {

using ShapeListObjects::ECurvePointType;

// An empty prefix matches every name; a name shorter than the prefix never matches.
bool HasNamePrefix(const std::string& name, const std::string& prefix) { return name.compare(0, prefix.size(), prefix) == 0; }

void EnumPointDataHelperRO::SomePoints::assign(const std::string& groupName, const ShapeListObjects::EnumData& group,
                                               const ShapeListObjects::MyObject* sender)
{
    name = groupName;
    object = sender;
    points.clear();
    types.clear();
    if (group.points && group.count > 0)
        points.assign(group.points, group.points + group.count);
    if (group.count > 0) {
        if (group.curveTypes)
            types.assign(group.curveTypes, group.curveTypes + group.count);
        else if (group.intTypes)
            std::transform(group.intTypes, group.intTypes + group.count, std::back_inserter(types),
                           [](int32_t t) { return ECurvePointType(t); });
    }
    // This copies the sender's pointers too, so each one has to be replaced below. The count stays
    // the sender's even when it gave no points, so test the pointer before using the count.
    data = group;
    data.points = points.empty() ? nullptr : points.data();
    data.intTypes = nullptr;
    data.curveTypes = types.empty() ? nullptr : types.data();
}

bool EnumPointDataHelperRO::Enum(const std::string& group, ShapeListObjects::EnumData& data,
                                 const ShapeListObjects::MyObject* owner)
{
    const auto hasPrefix = [&group](const std::string& prefix) { return HasNamePrefix(group, prefix); };
    // Exclude prefixes are not looked at once there is an include prefix.
    const bool keep = includePrefixes.empty()
                          ? std::none_of(excludePrefixes.begin(), excludePrefixes.end(), hasPrefix)
                          : std::any_of(includePrefixes.begin(), includePrefixes.end(), hasPrefix);
    if (keep) {
        auto copy = std::make_shared<SomePoints>();
        copy->assign(group, data, owner);
        groups.push_back(std::move(copy));
    }
    return false;
}

void EnumPointDataHelperRO::CollectFrom(const ShapeListObjects::MyObject& object,
                                        const ShapeListObjects::EnumPointParameters& parameters, const char* group)
{
    object.EnumPointDataRO(
        [this](const std::string& name, const ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject* owner) {
            // Enum needs a non-const EnumData. The copy is shallow: its pointers still lead to the
            // object's arrays until assign copies them.
            ShapeListObjects::EnumData copy = data;
            Enum(name, copy, owner);
        },
        group, parameters);
}

} // namespace QorSoftware::VodApp
