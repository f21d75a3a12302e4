#pragma once
// One result of stitch-to-object conversion: what kind of command or object a run of
// stitches became, and which stitches of the sub-design it stands for.
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::StitchToCan {

enum class ES2CObjectKind : int32_t {
    Object = 0,
    Trim = 1,
    Stop = 2,
    ColourChange = 3,
    SpecialCommand = 4,
};

struct S2CObject {
    // A stitch index of -1 marks a record for removal before the conversion returns.
    static constexpr int32_t kRemoved = -1;

    int32_t kind = int32_t(ES2CObjectKind::Object);
    std::shared_ptr<ShapeListObjects::MyObject> object;
    int32_t firstStitch = 0;
    int32_t lastStitch = 0;
};

using S2CObjects = std::vector<S2CObject>;

inline S2CObject MakeRecord(ES2CObjectKind kind, std::shared_ptr<ShapeListObjects::MyObject> object, int32_t first,
                            int32_t last)
{
    S2CObject r;
    r.kind = int32_t(kind);
    r.object = std::move(object);
    r.firstStitch = first;
    r.lastStitch = last;
    return r;
}

} // namespace QorSoftware::StitchToCan
