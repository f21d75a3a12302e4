#include "Qh4/IO/Qh4Chunk.h"
#include "Qh4/IO/chunks/ContainerChunks.h"
#include "Qh4/Emb/RecreationParams/RecreationRecordChunks.h"

namespace QorSoftware::libQh4 {

// Every chunk class, registered before main so that no load or save ever fills the
// registry while another thread reads it. The container's own classes come first, in
// registry order ("info", "nttn", "hoop", "bkgd", "sbds", "sbdn", "thrd", the seven
// colour effects, "aplq", "splt", "muhp", "cut_", "cuts"), then the recreation records
// ("trns", "ltrg", "bead", "ribn", "supd", "emng", "vod_", "yarn", "purl"). Each chunk
// class adds its RegisterChunkClass line here.
void RegisterStartupChunks()
{
    RegisterInfoRecordChunks();
    RegisterSubDesignRecordChunks();
    RegisterThreadRecordChunks();
    RegisterAppliqueRecordChunk();
    RegisterSplittingRecordChunks();
    Qh4::RecreationParams::RegisterRecreationRecordChunks();
}

} // namespace QorSoftware::libQh4
