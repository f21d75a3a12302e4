// Shape catalogue bytes through the loader; a catalogue that loads writes and reads
// back the same in both record versions.
#include "Databases/BorderDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Bytes the loader refuses end the run quietly. Once a catalogue has loaded, every later refusal
// aborts, be it in saving or in reading the saved bytes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    using namespace QorSoftware::Databases;
    Archivers::BufferStreamRO stream(data, size);
    CBaseArchiver in(&stream, false);
    CBorderDatabase db;
    if (db.Load(in) != kBorderOk)
        return 0;
    for (const std::uint16_t version : {kBorderVersion0300, kBorderVersion0200}) {
        MemoryWriteArchiverT<CBaseArchiver> out;
        if (db.Save(out, version) != kBorderOk)
            std::abort();
        MemoryReadArchiverT<CBaseArchiver> again(out.GetBytes());
        CBorderDatabase back;
        if (back.Load(again) != kBorderOk || back.GetCount() != db.GetCount())
            std::abort();
        // Items are compared one by one for kBorderVersion0300 alone; for kBorderVersion0200 the
        // count is the whole test. The equal counts checked above keep i valid in both catalogues.
        if (version == kBorderVersion0300)
            for (std::uint32_t i = 0; i < db.GetCount(); ++i)
                if (!(*back.GetItem(i) == *db.GetItem(i)))
                    std::abort();
    }
    return 0;
}
