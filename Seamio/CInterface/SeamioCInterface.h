/* The C entry points of the stitch-pattern library: a caller hands a record of
 * callbacks over a stream it owns and gets an SPx pattern back as a list of
 * points, which it frees through the library. Plain C, so the engine's readers
 * can include it in place of a declaration of their own. */
#ifndef SEAMIO_C_INTERFACE_H
#define SEAMIO_C_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>
extern "C" {
#else
#include <stdbool.h>
#include <wchar.h>
#endif

#define SEAMIO_EXPORT __attribute__((visibility("default")))

/* 72 bytes; every callback takes the context first. */
typedef struct Seamio_Stream {
    uint64_t size; /* must be sizeof(Seamio_Stream) */
    void* context;
    bool (*Flush)(void* context);
    bool (*IsEOF)(void* context);
    uint32_t (*GetSize)(void* context);
    uint32_t (*Read)(void* context, uint8_t* buffer, uint32_t count);
    uint32_t (*Write)(void* context, const uint8_t* buffer, uint32_t count);
    uint32_t (*Tell)(void* context);
    void (*SetPos)(void* context, uint32_t position);
} Seamio_Stream;

/* A point of a returned array: x then y. */
typedef struct Seamio_PointI {
    int32_t x;
    int32_t y;
} Seamio_PointI;

/* Bits of the brands a load accepts: 0x1 brand 1, 0x2 brand 2. */
typedef unsigned int QorSpxBrandsAllow;

/* 0 loaded, with *points a new array of *count points; -1 bad stream or the
 * library did not start; -2 no pattern in the stream; -3 not a plain or outline
 * pattern; -4 brand not allowed. On failure the outputs are left alone; with
 * throwOnError (C++ callers only) the failure is thrown as a runtime error. */
SEAMIO_EXPORT int QorSpxLoad(const Seamio_Stream* stream, Seamio_PointI** points, int* count,
                             QorSpxBrandsAllow allowed, bool throwOnError);
/* Saves points (x along the seam, y across, in tenths of a millimetre) as an SPx
 * pattern of the brand the bits choose (exactly 2: brand 2, else brand 1),
 * sewn from the first point or from the middle of the needle band: 0 saved;
 * -1 bad stream or the library did not start; -2 no pattern could be built
 * (also for fewer than two points or no foot name); -3 writing failed. */
SEAMIO_EXPORT int QorSpxSave(const Seamio_Stream* stream, bool startAtFirstPoint, QorSpxBrandsAllow brands,
                             const Seamio_PointI* points, uint32_t count, const wchar_t* footName, int tension);
/* The stitches of the SPx pattern a VP3 design carries, centred on the pattern:
 * 0, -1, -2 as above; -3 the pattern has no stitch iterator. */
SEAMIO_EXPORT int LoadSpxInVp3(const Seamio_Stream* stream, Seamio_PointI** points, int* count);
/* Frees an array the library returned; null is ignored. */
SEAMIO_EXPORT void QorSpxDeletePoints(Seamio_PointI* points);

#ifdef __cplusplus
}
static_assert(sizeof(Seamio_Stream) == 72, "the stream record is 72 bytes");
static_assert(sizeof(Seamio_PointI) == 8, "a point is two 32-bit ints");
static_assert(offsetof(Seamio_Stream, SetPos) == 64, "the callbacks follow size and context");

namespace QorSoftware::Spx {
using PointI = Seamio_PointI;
}
#endif

#endif
