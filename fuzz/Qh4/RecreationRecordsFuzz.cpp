// One recreation record chunk read as a sub-design's record, then used the way
// editors use it: transformed, measured, and for decorations stitched again. Any
// input must end in a record, a refused chunk or a Qh4Exception; never a crash or a
// huge allocation.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/RecreationParams/PearlStitchReplacement.h"
#include "Qh4/Emb/RecreationParams/RecreationRecordChunks.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"
#include "Qh4/IO/Qh4Chunk.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::Qh4::RecreationParams;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterRecreationRecordChunks();
    std::unique_ptr<libQh4::RecreationParameters> record;
    try {
        libQh4::BufferStreamRO stream(data, size);
        libQh4::StreamArchiver ar(stream, false);
        auto chunk = libQh4::Qh4Chunk::ReadChunk(ar, typeid(libQh4::RecreationParameters));
        if (!chunk)
            return 0;
        record = chunk->Copy<libQh4::RecreationParameters>();
    } catch (const libQh4::Qh4Exception&) {
        return 0;
    }
    auto* emb = dynamic_cast<CEmbRecreationParameters*>(record.get());
    if (!emb)
        return 0;
    CommonTypes::RectI bounds{0, 0, 0, 0};
    emb->UpdateBounds(bounds);
    emb->Transform(Maths::AffineTransform{0.5f, 0.5f, -0.5f, 0.5f, 10, 20});
    Qh4::CEmbSubDesign sub;
    if (auto* ribbon = dynamic_cast<CEmbRibbonParam*>(emb)) {
        ReplaceEmbSubDesignStitchesFromRibbon(*ribbon, sub);
        (void)ribbon->CreateRibbonChunkBytes();
    }
    const CEmbYarnPearlBase* lines = nullptr;
    if (auto* yarn = dynamic_cast<CEmbYarnParam*>(emb))
        lines = &yarn->yarnPearl;
    if (auto* pearl = dynamic_cast<CEmbPearlParam*>(emb))
        lines = &pearl->yarnPearl;
    if (lines) {
        // Refused at load when inconsistent, so nothing here may throw.
        const auto objects = lines->GetObjects();
        if (objects)
            for (const auto& o : *objects) {
                ReplaceEmbSubDesignStitchesFromYarn(o, sub);
                ReplaceEmbSubDesignStitchesFromPearl(o, sub);
            }
        lines->UpdateBoundsByEnlargedStitches(bounds, true);
    }
    if (auto* beads = dynamic_cast<CEmbBeadParam*>(emb))
        beads->ConvertToSingleBeads();
    return 0;
}
