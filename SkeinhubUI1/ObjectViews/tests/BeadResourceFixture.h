#pragma once
// Bead resources written into a scratch folder: a descriptor per bead with its sizes,
// each size with the same pair of pictures (top-down and perspective), as the bead window
// lists them.
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorTest {

// "top.png" and "persp.png" in the folder: a picture `width` pixels wide whose left half
// is white (tinted to the bead colour) and right half black.
inline bool WriteBeadPictures(const ScratchFolder& folder, const std::string& beads, uint32_t width = 2, uint32_t height = 1)
{
    folder.mkdir(beads);
    QorSoftware::Graphics::CColourMap32bit picture(width, height);
    picture.ResizeAndFill(width * height, 0xFFFFFFFFu);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = width / 2; x < width; ++x)
            picture.GetData()[y * width + x] = 0xFF000000u;
    bool ok = true;
    for (const char* name : {"top.png", "persp.png"})
        ok = QorSoftware::Graphics::SaveAsPng(picture, folder.path(beads + "/" + name), {}) && ok;
    return ok;
}

// The descriptor of a red bead named `name` (tool tip "<name> tip"); `order` and `extra`
// are JSON members (each starting with a comma) put into it as they are.
inline void WriteBeadDescriptor(const ScratchFolder& folder, const std::string& path, const std::string& uuid,
                                const std::string& name, const std::string& order, const std::vector<int>& sizes,
                                int defaultSize, const std::string& extra = {})
{
    std::string body = ",\"tooltip\":{\"en\":\"" + name + " tip\"}\n,\"beadType\":\"stone\"\n,\"defaultRGB\":\"FF0000\"\n" +
                       ",\"defaultSize\":\"" + std::to_string(defaultSize) + "\"\n" + order + extra +
                       ",\"availableBeadGeometries\":{";
    std::string pictures = ",\"availableBeads2d\":{";
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string key = "\"" + std::to_string(sizes[i]) + "\"";
        body += (i ? "," : "") + key + ":\"g.obj\"";
        pictures += (i ? "," : "") + key +
                    ":{\"topdownImage\":\"top.png\",\"perspectiveImage\":\"persp.png\",\"renderingSizeX\":\"2\","
                    "\"renderingSizeY\":\"2\",\"imgCentreX\":\"1\",\"imgCentreY\":\"1\"}";
    }
    body += "}\n" + pictures + "}\n" +
            ",\"materialParameters\":{\"surfaceImage\":\"s.png\",\"blendMultiplyOverlay\":\"0\",\"blendSolid\":\"0\"}\n";
    folder.write(path, Descriptor("bead", uuid, name, {}, body));
}

} // namespace QorTest
