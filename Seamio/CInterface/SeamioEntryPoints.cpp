// The C entry points. Each holds the library mutex for its whole call: the
// format state, the brand lock and the service configuration are the process's.
#include <cstring>
#include <mutex>
#include <new>

#include "Seamio/CInterface/CSpxReadWrite.h"
#include "Seamio/CInterface/SeamioCInterface.h"
#include "Seamio/Spx/SDF_SPxFormat.h"

using QorSoftware::Spx::CSpxReadWrite;

namespace {
// The point count is passed on as a signed int.
constexpr std::uint32_t kMaxSavedPoints = 0x7FFFFFFF;

bool goodStream(const Seamio_Stream* stream) { return stream && stream->size == sizeof(Seamio_Stream); }

// The caller's own array of the points read.
void handOver(CSpxReadWrite& state, Seamio_PointI** points, int* count)
{
    Seamio_PointI* read = nullptr;
    const unsigned int n = state.GetPoints(read);
    auto* out = new Seamio_PointI[n]();
    if (n) std::memcpy(out, read, n * sizeof(Seamio_PointI));
    if (count) *count = static_cast<int>(n);
    if (points) *points = out;
    else delete[] out;
}
} // namespace

extern "C" int QorSpxLoad(const Seamio_Stream* stream, Seamio_PointI** points, int* count, QorSpxBrandsAllow allowed,
                          bool throwOnError)
{
    if (!goodStream(stream)) return -1;
    const Seamio_Stream copy = *stream;
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    CSpxReadWrite state;
    const int result = state.Load(copy, allowed, throwOnError);
    if (result != 0) return result;
    handOver(state, points, count);
    return 0;
}

extern "C" int LoadSpxInVp3(const Seamio_Stream* stream, Seamio_PointI** points, int* count)
{
    if (!goodStream(stream)) return -1;
    const Seamio_Stream copy = *stream;
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    CSpxReadWrite state;
    const int result = state.LoadFromVp3(copy);
    if (result != 0) return result;
    handOver(state, points, count);
    return 0;
}

extern "C" int QorSpxSave(const Seamio_Stream* stream, bool startAtFirstPoint, QorSpxBrandsAllow brands,
                          const Seamio_PointI* points, std::uint32_t count, const wchar_t* footName, int tension)
{
    if (!goodStream(stream)) return -1;
    // a single point makes no stitch; without a name there is no foot
    if (!points || count < 2 || count > kMaxSavedPoints || !footName) return -2;
    const Seamio_Stream copy = *stream;
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    CSpxReadWrite state;
    state.SetPoints(points, count);
    state.SetFoot(footName);
    state.SetTension(static_cast<unsigned int>(tension));
    return state.Save(copy, startAtFirstPoint, brands);
}

extern "C" void QorSpxDeletePoints(Seamio_PointI* points) { delete[] points; }
