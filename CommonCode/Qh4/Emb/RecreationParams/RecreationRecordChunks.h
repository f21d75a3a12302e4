#pragma once
// Registers the chunk classes of the recreation records, in registry order: "trns",
// "ltrg", "bead", "ribn", "supd", "emng", "vod_", "yarn", "purl". Repeated calls are
// harmless.
namespace QorSoftware::Qh4::RecreationParams {

void RegisterRecreationRecordChunks();

} // namespace QorSoftware::Qh4::RecreationParams
