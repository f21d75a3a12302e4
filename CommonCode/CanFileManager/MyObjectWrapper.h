#pragma once
// The shared holder of one object: an entry of the shape list and a member of a group,
// so that a group and the list can hold the same object.
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ShapeListObjects {

class MyObjectWrapper_Lock {
protected:
    MyObjectWrapper_Lock() = default;
};

// Cannot be derived from: the virtual base's constructor is reachable only from here.
class MyObjectWrapper final : virtual MyObjectWrapper_Lock {
public:
    MyObjectWrapper() = default;
    explicit MyObjectWrapper(std::shared_ptr<MyObject> o, uint32_t f = 0, std::string g = {})
        : flags(f), object(std::move(o)), group(std::move(g))
    {
    }
    // Same flags and group, a deep copy of the object (none when there is none).
    std::shared_ptr<MyObjectWrapper> Clone() const;

    uint32_t flags = 0; // the editor's; carried and copied, never written to files
    std::shared_ptr<MyObject> object;
    std::string group; // empty outside any group
};

} // namespace ShapeListObjects
