#pragma once
// A receiver of an object's point groups that keeps its own copies of them, filtered
// by group-name prefix.
#include "CanFileManager/MyObject.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::VodApp {

class EnumPointDataHelperRO : public ShapeListObjects::MyObject::IEnumData {
public:
    struct SomePoints {
        SomePoints() = default;
        SomePoints(const SomePoints&) = delete; // data points into this record
        SomePoints& operator=(const SomePoints&) = delete;

        // Copies the group; data is re-aimed at the own vectors, the integer types
        // become curve types.
        void assign(const std::string& groupName, const ShapeListObjects::EnumData& group,
                    const ShapeListObjects::MyObject* sender);

        std::string name;
        ShapeListObjects::EnumData data;
        const ShapeListObjects::MyObject* object = nullptr; // not owned
        std::vector<ShapeListObjects::PointI> points;
        std::vector<ShapeListObjects::ECurvePointType> types;
    };

    // With include prefixes only they decide; else a group with an exclude prefix goes.
    bool Enum(const std::string& group, ShapeListObjects::EnumData& data,
              const ShapeListObjects::MyObject* owner) override;
    // Takes the object's groups (all for a null or empty name) without letting it take points back.
    void CollectFrom(const ShapeListObjects::MyObject& object, const ShapeListObjects::EnumPointParameters& parameters,
                     const char* group = nullptr);

    std::vector<std::string> excludePrefixes;
    std::vector<std::string> includePrefixes;
    std::vector<std::shared_ptr<SomePoints>> groups;
};

bool HasNamePrefix(const std::string& name, const std::string& prefix);

} // namespace QorSoftware::VodApp
