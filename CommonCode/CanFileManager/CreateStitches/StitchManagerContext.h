#pragma once
// The stitch generators' scratch record. It must stay valid when zero-filled: the
// stitch-creation context only allocates it zeroed, resets it and hands it out.
#include <cstdint>

namespace ShapeListObjects {

struct CStitchManagerContext {
    // Placeholder until the generators add their fields.
    uint32_t reserved = 0;
};

// Allocates a zero-filled record into the pointer; Destroy frees one (null is ignored).
void Make(CStitchManagerContext*& record);
void Destroy(CStitchManagerContext* record);

} // namespace ShapeListObjects
