#pragma once
// Small pictures of satin stitches sewn in one thread, shown beside threads in lists,
// tables and pickers. Pixels are 0xAABBGGRR words, premultiplied, rows from the top.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

enum class EBitmapFormat : int32_t { ABGR = 0, ARGB = 1 };


void MakeSatinThreadBitmap(uint32_t width, uint32_t height, const Qh4::CEmbThread& thread, float widthPadding,
                           float heightPadding, std::vector<uint32_t>& pixels, EBitmapFormat format);

} // namespace QorSoftware

namespace QorSoftware::Qh4 {

// A zig-zag satin strip 250 units wide, aspect = width / height, over the background.
bool MakeSatinBmp(int32_t width, int32_t height, const CEmbThread& thread, std::vector<uint32_t>& pixels,
                  uint32_t background, float aspect);

} // namespace QorSoftware::Qh4
