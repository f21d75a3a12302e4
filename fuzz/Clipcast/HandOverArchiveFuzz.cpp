// Bytes as a hand-over archive of the video maker: a design player's job read from them
// is archived again as the design player writes it and reads back with the same title,
// slider and design stitches. (A 3D view's job keeps fields the design player's archive
// has not.)
#include "Qh4/Emb/EmbSubDesign.h"
#include "Services/Clipcast/SharedVideoData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Clipcast;
    SharedVideoData job;
    if (!ReadSharedVideoData({data, size}, job) || job.isLifeviewNotDesignPlayer)
        return 0;
    const auto again = ArchiveDesignPlayerJob(job);
    if (!again)
        return 0; // a design the container writer refuses
    SharedVideoData back;
    if (!ReadSharedVideoData(*again, back) || back.videoTitle != job.videoTitle ||
        back.designPlayerSliderPosition != job.designPlayerSliderPosition || bool(back.design) != bool(job.design) ||
        (job.design && back.design->GetStitchCount() != job.design->GetStitchCount()))
        __builtin_trap();
    return 0;
}
