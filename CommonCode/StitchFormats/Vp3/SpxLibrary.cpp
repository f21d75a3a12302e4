/*
 * Binds the stitch-pattern library at run time and forwards two calls to it. The first call to
 * either wrapper loads the library and looks up both entry points, which then stay in one
 * process-wide table. MakeSeamioStream builds the callback record through which the library reads
 * an engine stream. A missing library is no error here: loading patterns reports -1 and releasing
 * does nothing.
 */
#include "StitchFormats/Vp3/SpxLibrary.h"

#include "Fundamentals/ArchiverStream.h"

#include <cstdint>
#include <dlfcn.h>
#include <limits.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace QorSoftware {

namespace {

using LoadFn = decltype(&::LoadSpxInVp3);
using DeleteFn = decltype(&::QorSpxDeletePoints);

// Each pointer is looked up separately and may be null alone, so callers test the one they use.
struct Library {
    LoadFn load = nullptr;
    DeleteFn release = nullptr;
};

// Beside the program, as the run path would find it.
std::string BesideProgram(const char* name)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the path is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, std::size_t(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1) + name;
}

const Library& TheLibrary()
{
    static Library library;
    static std::once_flag once;
    // Concurrent first callers wait until the one load is finished. A failed load counts as done
    // too, so it is not tried again in this process.
    std::call_once(once, [] {
        const char* name = "libSeamio.so";
        // RTLD_NOW makes an unresolved function fail here instead of in the middle of a later
        // call. The handle is never closed, which keeps the stored entry points valid.
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const std::string beside = BesideProgram(name);
            if (!beside.empty())
                handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        if (handle == nullptr)
            return;
        library.load = reinterpret_cast<LoadFn>(dlsym(handle, "LoadSpxInVp3"));
        library.release = reinterpret_cast<DeleteFn>(dlsym(handle, "QorSpxDeletePoints"));
    });
    return library;
}

IArchiverStream& StreamOf(void* context) { return *static_cast<IArchiverStream*>(context); }

// The library's positions and sizes are 32-bit: a larger stream reads as its first 4 GB.
std::uint32_t Clamped(std::uint64_t value)
{
    return value > UINT32_MAX ? UINT32_MAX : std::uint32_t(value);
}

} // namespace

// The record holds only the stream's address, so the stream must outlive it. The lambdas capture
// nothing, which lets them convert to plain function pointers; each finds its stream through the
// context.
Seamio_Stream MakeSeamioStream(IArchiverStream& stream)
{
    Seamio_Stream s{};
    s.size = sizeof(Seamio_Stream);
    s.context = &stream;
    s.Flush = [](void* c) { return StreamOf(c).Flush(); };
    s.IsEOF = [](void* c) { return StreamOf(c).IsEOF(); };
    s.GetSize = [](void* c) { return Clamped(StreamOf(c).GetSize()); };
    s.Read = [](void* c, std::uint8_t* b, std::uint32_t n) { return std::uint32_t(StreamOf(c).Read(b, n)); };
    s.Write = [](void* c, const std::uint8_t* b, std::uint32_t n) { return std::uint32_t(StreamOf(c).Write(b, n)); };
    s.Tell = [](void* c) { return Clamped(StreamOf(c).GetPos()); };
    s.SetPos = [](void* c, std::uint32_t p) { StreamOf(c).SetPos(p); };
    return s;
}

namespace SpxLibrary {

int LoadSpxInVp3(const Seamio_Stream* stream, Seamio_PointI** points, int* count)
{
    const Library& library = TheLibrary();
    if (library.load == nullptr)
        return -1;
    return library.load(stream, points, count);
}

// The array goes back to the library that made it, and must not be freed with the program's own
// delete.
void QorSpxDeletePoints(Seamio_PointI* points)
{
    const Library& library = TheLibrary();
    if (library.release != nullptr)
        library.release(points);
}

} // namespace SpxLibrary

} // namespace QorSoftware
