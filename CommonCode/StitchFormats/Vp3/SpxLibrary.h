#pragma once
// The stitch-pattern library, loaded by name at run time on first use: it reads the
// sewing-machine patterns embedded in VP3 files through a record of stream callbacks.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace QorSoftware {

class IArchiverStream;

// The callback record the library reads (72 bytes); every callback takes the context.
struct Seamio_Stream {
    std::uint64_t size = sizeof(Seamio_Stream);
    void* context = nullptr;
    int (*Flush)(void* context) = nullptr;
    int (*IsEOF)(void* context) = nullptr;
    std::uint64_t (*GetSize)(void* context) = nullptr;
    std::uint32_t (*Read)(void* context, std::uint8_t* buffer, std::uint32_t count) = nullptr;
    std::uint32_t (*Write)(void* context, const std::uint8_t* buffer, std::uint32_t count) = nullptr;
    std::uint64_t (*Tell)(void* context) = nullptr;
    void (*SetPos)(void* context, std::uint32_t position) = nullptr;
};
static_assert(sizeof(Seamio_Stream) == 72);

// The record over a stream, its callbacks forwarding to it.
Seamio_Stream MakeSeamioStream(IArchiverStream& stream);

// -1 when the library or its entry point is missing; otherwise the library's answer:
// 0 with *points a new array of *count points, or non-zero and no array.
int LoadSpxInVp3(Seamio_Stream* stream, CommonTypes::PointI** points, int* count);
// Releases an array from LoadSpxInVp3; nothing without the library.
void QorSpxDeletePoints(CommonTypes::PointI* points);

} // namespace QorSoftware
