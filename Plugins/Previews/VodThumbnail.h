#pragma once
// The thumbnail of a VOD object file: its object preview picture fitted into the asked
// size.
#include "Plugins/Previews/ThumbnailContract.h"

#include <memory>
#include <string>

namespace QorSoftware::Previews::vod {

// A picture of W x H pixels with the preview fitted in; null when the file gives none.
std::shared_ptr<Graphics::CColourMap32bit> GenerateThumbnailForURL_VOD(const std::string& path, SizeD maximumSize);

} // namespace QorSoftware::Previews::vod
