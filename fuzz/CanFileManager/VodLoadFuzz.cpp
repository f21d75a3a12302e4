// Loads a VOD file with callbacks that read from the streams they are given, in the
// byte and Base64 forms, and through the round trip. A file the round trip writes must
// load again completely. Any input must end in a status; the only exceptions are the
// round trip's own for a picture or drawing longer than its chunk. Every object loaded
// is summarised in plain text and RTF, and the RTF must be a balanced document.
#include "ObjectSummary/tests/SummaryTestSupport.h"
#include "CanFileManager/ShapeListIO.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ShapeListObjects;
using QorSoftware::IArchiverStream;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::Archivers::MemoryStreamRW;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t sink[64];
    auto readSome = [&](IArchiverStream& s, uint32_t n) {
        (void)s.Read(sink, std::min<size_t>(n, sizeof sink));
        s.SetPos(s.GetPos() + 1000); // a callback may leave the stream anywhere
    };
    BufferStreamRO in(data, size);
    CShapeList list;
    (void)Load(
        list, in,
        [&](IArchiverStream& s, const QorSoftware::Maths::AffineTransform&, uint16_t, uint32_t n, float, float) {
            readSome(s, n);
            return CallbackReturnValue::Continue;
        },
        [](uint32_t, const std::string&) { return CallbackReturnValue::Continue; },
        [](const HoopInfo&) { return CallbackReturnValue::Continue; },
        [&](IArchiverStream& s, uint32_t n) {
            readSome(s, n);
            return CallbackReturnValue::Continue;
        },
        [](std::vector<uint8_t>) {});
    for (const auto& entry : list.entries())
        if (entry->object && !SummaryTest::SummarisesInBothForms(*entry->object))
            __builtin_trap();
    (void)Load(std::vector<uint8_t>(data, data + size));
    (void)LoadFromBase64(std::string(reinterpret_cast<const char*>(data), size));

    BufferStreamRO again(data, size);
    auto out = std::make_shared<MemoryStreamRW>();
    bool written = false;
    try {
        written = RoundTripLoadSave(again, [&] { return out; }, SchemaWriteVersion::Current, {});
    } catch (const std::runtime_error&) {
        return 0; // "Ran out of vod-image bytes." or "Ran out of vod-drawing bytes."
    }
    if (written && Load(out->GetBytes()) == nullptr)
        __builtin_trap();
    return 0;
}
