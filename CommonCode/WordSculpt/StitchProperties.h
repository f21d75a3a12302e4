#pragma once
// The border stitch types of a word sculpt and the stitch object each one sews the
// outline with.
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <map>
#include <memory>

namespace QorSoftware::WordSculpt {

enum class EStitchType : int32_t {
    None = 0,
    Satin = 1,
    Motif = 2,
    Running = 3,
    Triple = 4,
};

struct StitchProperties {
    // Copies share the objects, which are never changed once stored.
    std::map<EStitchType, std::shared_ptr<const ShapeListObjects::MyObject>> objects;

    // None without an object; a 3 mm satin line and the default motif, running and
    // triple lines.
    StitchProperties();

    void Set(EStitchType type, std::shared_ptr<const ShapeListObjects::MyObject> object);
};

} // namespace QorSoftware::WordSculpt
