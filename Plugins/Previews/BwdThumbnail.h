#pragma once
// The thumbnail of a BWD paint-and-draw document: the drawing's own preview renderer
// makes PNG bytes of the asked size, which become the picture.
#include "Plugins/Previews/ThumbnailContract.h"
#include "Plugins/Previews/ThumbnailLog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Previews::bwd {

// Longer files are not drawn (they give the drawing error, not the read error).
inline constexpr std::uintmax_t kMaxBwdThumbnailFileBytes = std::uintmax_t(1) << 30;

// The renderer's picture of the bytes at width x height pixels; null when it gives none
// or its PNG does not decode. The renderer's bytes are released on every path.
std::shared_ptr<Graphics::CColourMap32bit> ImageFromData(const std::vector<std::uint8_t>& data, int width, int height);

// Whole pixels, half away from zero.
int RoundedPixels(double v);

void handle_bwd(ILogThing& log, const std::string& path, SizeD minimumSize, SizeD maximumSize, const OnOk& onOk,
                const skeinhubui1::OnError& onError);

} // namespace QorSoftware::Previews::bwd
