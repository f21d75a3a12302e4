// A TrueType or OpenType font file (the first byte picks the ending) made known to the
// platform font layer as the glyph capture and the font creation do, then every face it
// adds made at a point size and asked for its metrics, glyphs, outlines and a small
// rendering. Any file ends in faces or a refusal; never a crash or a hang.
#include "Platform/Fonts/Font.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <set>
#include <cstdio>
#include <string>

using namespace QorPlatform::Fonts;

namespace {

const std::set<std::string>& InstalledFamilies()
{
    static const auto families = [] {
        const auto list = AvailableFontFamilies();
        return std::set<std::string>(list.begin(), list.end());
    }();
    return families;
}

void Exercise(CFont& font)
{
    font.Ascender();
    font.Descender();
    font.FontBoxHeight();
    font.LineHeight();
    font.DisplayName();
    for (char32_t c : {U'A', U'g', U' ', U'\u00e9', U'\U0001F600'}) {
        bool valid = false;
        const uint32_t glyph = font.GlyphForCodePoint(c, &valid);
        font.Advance(glyph);
        font.BoundingBox(glyph);
    }
    // Glyph numbers past the face's own end are asked for too.
    for (uint32_t glyph : {0u, 1u, 2u, 0xFFFFu, 0xFFFFFFFFu}) {
        font.Advance(glyph);
        font.BoundingBox(glyph);
    }
    const std::u32string text = U"Ag \u00e9";
    font.Outline(text);
    font.StringSize(text);
    font.Render(text, {2, 2}, 48, 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QorTest::TempFolder folder{"qor-fuzz-font"};
    static unsigned long counter = 0;
    InstalledFamilies();
    // A new name each time, so no face of an earlier input is taken for this one.
    const std::string path =
        folder.file("f" + std::to_string(counter++) + (size > 0 && (data[0] & 1) ? ".otf" : ".ttf")).string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    // The files of earlier inputs are forgotten, so that look-ups do not slow down.
    FcConfigAppFontClear(nullptr);
    if (CFont::AddFontFile(path)) {
        for (const std::string& family : AvailableFontFamilies()) {
            if (InstalledFamilies().count(family) != 0)
                continue;
            for (const FontFamilyMember& member : AvailableMembersOfFontFamily(family))
                for (double size : {12.0, 0.5})
                    if (auto font = CFont::Make(member.postScriptName, size))
                        Exercise(*font);
            if (auto font = CFont::Make(family, 12.0))
                Exercise(*font);
        }
    }
    std::remove(path.c_str());
    return 0;
}
