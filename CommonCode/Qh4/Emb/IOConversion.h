#pragma once
// Between the container's records and the design model: sub-designs (through the
// stitch byte code), threads with their colour effects, and the small appliqué
// tables. Failures of the byte code travel as libQh4::Qh4Exception.
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/IO/chunks/AppliqueRecord.h"
#include "Qh4/IO/chunks/SubDesignRecords.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace QorSoftware::Qh4::IOConversion {

// Returns (ordinary stitches written, stitches visited). Nothing of the sub-design
// is dropped: stitches before the first colour change open a block of their own
// with the first thread (or the default thread), empty blocks are kept, and a
// thread without colours is stored black. An appliqué or stop the container cannot
// hold throws Qh4Exception -4.
// With bounds, also what GetBounds(Stitches) gives for the sub-design.
std::pair<uint32_t, uint32_t> ConvertSubDesign(const std::shared_ptr<IEmbSubDesign>& design, libQh4::SubDesign& record,
                                               bool keepHoopSide, CommonTypes::RectI* bounds = nullptr);
// Throws Qh4Exception -2 when a colour block's byte code does not decode to its end,
// so a load never loses stitches silently.
std::shared_ptr<IEmbSubDesign> ConvertSubDesign(const libQh4::SubDesign& record);

libQh4::Thread ConvertThread(const CEmbThread& thread);
CEmbThread ConvertThread(const libQh4::Thread& record);

AppliqueType ConvertAppliqueType(uint8_t type);
uint8_t ConvertAppliqueType(AppliqueType type);
AppliqueData::TextureType ConvertAppliqueTexture(uint8_t texture);
uint8_t ConvertAppliqueTexture(AppliqueData::TextureType texture);
AppliqueData::ImageType ConvertImageType(libQh4::EQh4ImgFmt type);
libQh4::EQh4ImgFmt ConvertImageType(AppliqueData::ImageType type);

libQh4::Applique ConvertApplique(const AppliqueData& data);
AppliqueData ConvertApplique(const libQh4::Applique& record);

} // namespace QorSoftware::Qh4::IOConversion
