// Bytes as the lines of a hoop outline text, parsed into a recorder and replayed; with
// and without the entered-size stretch.
#include "Fundamentals/Tokenize.h"
#include "Hoops/Graphics.h"
#include "Hoops/XamlParsePathData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Drawing;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool stretched : {false, true}) {
        auto recording = MakeIGraphicsCacher();
        CXamlParsePathData parser(*recording);
        if (stretched)
            parser.SetTransformHoop(1000, 2000, 0, 1500);
        for (const std::string& line : QorSoftware::Tokenize(text, "\n", true))
            parser.Parse(line);
        auto copy = MakeIGraphicsCacher();
        Draw(*recording, *copy);
    }
    return 0;
}
