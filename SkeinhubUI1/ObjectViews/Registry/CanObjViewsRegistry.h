#pragma once
// The registry of property views: for each object type id with a view, how to make the
// view filled from an object and how to write a view back into one. Lookups go by the
// object's effective type (a wrapper as what it wraps, an area as its used part, a
// speciality fill by its kind).
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class BaseCanVC;

namespace QorSoftware::CanObjViews {

class Map {
public:
    Map();
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    std::shared_ptr<BaseCanVC> MakeCanObjectViewController(const ShapeListObjects::MyObject* object,
                                                           const CanObjViewsFlags& flags,
                                                           const std::weak_ptr<CanObjViewsDelegate>& delegate) const;
    // The object, or null when the view is not exactly the class registered for the
    // object's effective type.
    ShapeListObjects::MyObject* UpdateCanObject(BaseCanVC* view, ShapeListObjects::MyObject* object, bool flag) const;
    // The registered type ids, in order.
    std::vector<int> RegisteredTypes() const;
    // The layout name of a registered type; empty for none.
    std::string LayoutNameOfType(int type) const;

    struct Impl;

private:
    Impl* m_impl;
};

class MapSingleton {
public:
    // Built on first use and kept until the program ends.
    static const Map* getInstance();
};

} // namespace QorSoftware::CanObjViews
