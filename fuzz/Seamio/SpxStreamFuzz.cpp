// Fuzzed bytes handed to the C entry points as a caller's stream in memory:
// QorSpxLoad and LoadSpxInVp3 answer 0 or -1 to -4, never throw without being
// asked, and never read beyond the bytes there are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Seamio/CInterface/SeamioCInterface.h"
#include "Seamio/tests/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStream stream{std::vector<unsigned char>(data, data + size)};
    const Seamio_Stream record = stream.record();
    Seamio_PointI* points = nullptr;
    int count = 0;
    const int loaded = QorSpxLoad(&record, &points, &count, 3, false);
    if (loaded < -4 || loaded > 0 || (loaded == 0 && (!points || count < 0))) std::abort();
    QorSpxDeletePoints(points);
    points = nullptr;
    stream.pos = 0;
    const int flattened = LoadSpxInVp3(&record, &points, &count);
    if (flattened < -3 || flattened > 0 || (flattened == 0 && !points)) std::abort();
    QorSpxDeletePoints(points);
    return 0;
}
