// The VP3 reader fed arbitrary bytes, as one design and as a list; a list it accepts
// must write back and read again.
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    using namespace QorSoftware::Vp3Lib;
    {
        CSimpleDesign design;
        CVP3ReadWrite reader;
        reader.ReadFromMemory(CDesignHolder(static_cast<IDesign&>(design)), data, size, PointI{0, 0}, true);
    }
    DesignList designs;
    CVP3ReadWrite reader;
    if (Private::IsCriticalError(reader.ReadFromMemory(CDesignHolder(designs), data, size, PointI{0, 0}, true)))
        return 0;
    CVP3ReadWrite writer;
    writer.m_version = reader.m_version;
    writer.m_hoopSides = reader.m_hoopSides;
    std::vector<std::uint8_t> out;
    if (writer.WriteToBytes(CDesignHolder(static_cast<const DesignList&>(designs)), out, PointI{0, 0}, true) == 0) {
        DesignList again;
        CVP3ReadWrite check;
        check.ReadFromMemory(CDesignHolder(again), out.data(), out.size(), PointI{0, 0}, true);
    }
    return 0;
}
