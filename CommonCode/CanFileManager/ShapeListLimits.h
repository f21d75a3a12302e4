#pragma once
// The most objects a shape list stored inside a design record may hold, and the read
// that refuses a longer one: a count beyond the limit is a damaged record, not a list to
// cut short, since the bytes after a shortened list would be read as the next fields.
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/BaseArchiver.h"

#include <cstdint>
#include <stdexcept>

namespace ShapeListObjects {

inline constexpr uint32_t kMaxRecordObjects = 65536;

// Throws std::length_error for a count beyond the limit (nothing read), and what
// SerializeReadV1 throws for a list the bytes cannot hold.
inline void SerializeReadV1Bounded(QorSoftware::CBaseArchiver& ar, CShapeList& list)
{
    const uint64_t start = ar.GetPos();
    uint32_t count = 0;
    ar.Rui32(count, true);
    if (count > kMaxRecordObjects)
        throw std::length_error("shape list with more objects than a record may hold");
    ar.SetPos(start);
    list.SerializeReadV1(ar, kMaxRecordObjects);
}

} // namespace ShapeListObjects
