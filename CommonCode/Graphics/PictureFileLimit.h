#pragma once
// How long a picture file the picture loaders read at most.
#include <cstdint>

namespace QorSoftware::Graphics {

// The codecs' pixel limit (BitmapImageRep::MaxPixels) at the widest pixel layout
// (128 bits), with room for headers, colour profiles and metadata: a longer file holds
// no picture the codecs would decode.
std::uint64_t MaxPictureFileBytes();

} // namespace QorSoftware::Graphics
