// Reads a monogram description record from memory; every input ends in a result code.
// A record that reads is written again, and those bytes must read and write the same.
#include "Fundamentals/BaseArchiver.h"
#include "Monogramming/MonogramData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace QorSoftware;
using QorSoftware::Lettering::Monogramming::Data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Data d;
    MemoryReadArchiverT<CBaseArchiver> in(std::vector<uint8_t>(data, data + size));
    if (d.Load(in) != 0)
        return 0;
    MemoryWriteArchiverT<CBaseArchiver> first;
    d.Save(first);
    Data again;
    MemoryReadArchiverT<CBaseArchiver> back(first.GetBytes());
    if (again.Load(back) != 0)
        std::abort();
    MemoryWriteArchiverT<CBaseArchiver> second;
    again.Save(second);
    if (second.GetBytes() != first.GetBytes())
        std::abort();
    return 0;
}
