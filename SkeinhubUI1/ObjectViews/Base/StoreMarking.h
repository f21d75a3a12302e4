#pragma once
// Writing a view's value into an object field and marking the object changed.
#include "CanFileManager/MyObject.h"

namespace QorSoftware::CanObjViews {

// Stores the value and marks the object when it differs.
template <class T> void StoreMarking(const ShapeListObjects::MyObject& object, T& field, T value)
{
    if (field == value)
        return;
    field = value;
    object.SetDirty(true);
}

// Stores the value and marks the object every time.
template <class T> void StoreAlwaysMarking(const ShapeListObjects::MyObject& object, T& field, T value)
{
    field = value;
    object.SetDirty(true);
}

} // namespace QorSoftware::CanObjViews
