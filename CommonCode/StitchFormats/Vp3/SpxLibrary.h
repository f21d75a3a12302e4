#pragma once
// The stitch-pattern library, loaded by name at run time on first use: it reads the
// sewing-machine patterns embedded in VP3 files through a record of stream callbacks.
// The record and the entry points are the library's own C declarations.
#include "Fundamentals/CommonTypes.h"
#include "Seamio/CInterface/SeamioCInterface.h"

#include <cstddef>
#include <type_traits>

namespace QorSoftware {

// The library's points are copied into the engine's as they are.
static_assert(sizeof(Seamio_PointI) == sizeof(CommonTypes::PointI) &&
                  offsetof(Seamio_PointI, x) == offsetof(CommonTypes::PointI, x) &&
                  offsetof(Seamio_PointI, y) == offsetof(CommonTypes::PointI, y) &&
                  std::is_same_v<decltype(Seamio_PointI::x), decltype(CommonTypes::PointI::x)> &&
                  std::is_same_v<decltype(Seamio_PointI::y), decltype(CommonTypes::PointI::y)> &&
                  std::is_trivially_copyable_v<CommonTypes::PointI>,
              "the library's point and the engine's have one layout");

class IArchiverStream;

// The record over a stream, its callbacks forwarding to it.
Seamio_Stream MakeSeamioStream(IArchiverStream& stream);

namespace SpxLibrary {

// -1 when the library or its entry point is missing; otherwise the library's answer:
// 0 with *points a new array of *count points, or non-zero and no array.
int LoadSpxInVp3(const Seamio_Stream* stream, Seamio_PointI** points, int* count);
// Releases an array from LoadSpxInVp3; nothing without the library.
void QorSpxDeletePoints(Seamio_PointI* points);

} // namespace SpxLibrary

} // namespace QorSoftware
