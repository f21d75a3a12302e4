#include "CanFileManager/ThreadColourLookup.h"

#include "Qh4/Emb/ColourDataConversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

namespace QorSoftware {

namespace {

struct Threads {
    // Soldier Blue, Goldenlite, Hazel.
    std::array<ColourData, 3> zorv;
    std::array<Qh4::CEmbThread, 3> zorw;
};

void CopyText(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text, std::min(std::strlen(text), size - 1));
}

std::array<ColourData, 3> MakeZorv()
{
    struct Row {
        const char* code;
        const char* name;
        uint32_t colour;
    };
    const Row rows[3] = {{"2527", "Soldier Blue", 0xB14300}, {"2605", "Goldenlite", 0x49CCFF}, {"2481", "Hazel", 0x0B59A8}};
    std::array<ColourData, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        ColourData& r = out[i];
        r = ColourData{};
        r.colourCount = 1;
        r.colours[0] = rows[i].colour;
        r.lengths[0] = 1;
        r.materialType = 8;
        r.weightIndex = 5;
        r.blended = 0;
        CopyText(r.manufacturer, sizeof r.manufacturer, "Robison-Anton Rayon 40");
        CopyText(r.code, sizeof r.code, rows[i].code);
        CopyText(r.name, sizeof r.name, rows[i].name);
    }
    return out;
}

const Threads& Table()
{
    // A function-local static: built once, concurrent first callers wait, and a
    // failed build is retried by the next call. Never destroyed: stitch generation on
    // worker threads may still read it while the program ends.
    static const Threads& table = *new Threads([] {
        Threads t;
        t.zorv = MakeZorv();
        const auto fresh = MakeZorv();
        for (size_t i = 0; i < 3; ++i)
            t.zorw[i] = Qh4::ConvertColourDataToEmbThread(fresh[i]);
        return t;
    }());
    return table;
}

size_t Index(ELookupThread which)
{
    switch (which) {
    case ELookupThread::Gradient1: return 1;
    case ELookupThread::Gradient2: return 2;
    default: return 0;
    }
}

} // namespace

ColourData LookupThreadZorv(ELookupThread which) { return Table().zorv[Index(which)]; }

const Qh4::CEmbThread& LookupThreadZorw(ELookupThread which) { return Table().zorw[Index(which)]; }

} // namespace QorSoftware
