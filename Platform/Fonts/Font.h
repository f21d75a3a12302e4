#pragma once
// Installed fonts through fontconfig and FreeType: a face by family name at a point
// size (one pixel per point), its metrics, glyphs, outlines and a grey rendering.
// Coordinates are points with y up and the pen at the origin.
#include "Platform/Foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorPlatform::Fonts {

using Foundation::Point;
using Foundation::Rect;
using Foundation::Size;

enum class OutlineElementKind { MoveTo, LineTo, ConicTo, CubicTo, Close };

// A line or move has one point, a conic its control and end, a cubic two controls
// and its end; a close carries the start point of its contour.
struct OutlineElement {
    OutlineElementKind kind = OutlineElementKind::MoveTo;
    Point points[3];
    int PointCount() const;
};

// Rows from the top, one byte of coverage (0..255) per pixel.
struct CoverageImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

struct FaceLocation;

class CFont {
public:
    // Largest image a rendering makes in either direction.
    static constexpr int kMaxRenderSide = 16384;

    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // The face of that family (or full or PostScript name), aliases followed; null when
    // no installed face carries the name or the size is not positive and finite.
    static std::shared_ptr<CFont> Make(const std::string& nameUtf8, double pointSize);
    // The first face of a font file that need not be installed; null for a path that is no
    // regular file, a file FreeType cannot read as a scalable face, or a size as above.
    static std::shared_ptr<CFont> MakeFromFile(const std::string& pathUtf8, double pointSize);
    // The face of the same family at the same size with the traits asked for (bold, italic
    // or both, by fontconfig's weight and slant); null when the family has no such face or
    // the match is this very face.
    std::shared_ptr<CFont> WithTraits(bool bold, bool italic) const;
    // Makes a font file known to later look-ups of this process.
    static bool AddFontFile(const std::string& pathUtf8);

    // Held by callers for a sequence of queries that must see one state.
    std::mutex& Lock() const { return m_lock; }

    double PointSize() const { return m_pointSize; }
    double Ascender() const;
    double Descender() const;
    // Height of the box holding every glyph of the face.
    double FontBoxHeight() const;
    // Distance between two baselines (ascender, descender and line gap).
    double LineHeight() const;
    std::string DisplayName() const;
    std::string FamilyName() const;
    std::string FilePath() const;

    // Glyph 0 with valid false when the face does not map the code point.
    uint32_t GlyphForCodePoint(char32_t codePoint, bool* valid) const;
    double Advance(uint32_t glyph) const;
    // Exact bounds of the outline; all zero for a glyph without one.
    Rect BoundingBox(uint32_t glyph) const;
    // The glyphs of the text laid out from the origin along their advances.
    std::vector<OutlineElement> Outline(const std::u32string& text) const;
    // Summed advances and the line height.
    Size StringSize(const std::u32string& text) const;
    // The text filled, shifted by `offset` points, into width x height pixels whose
    // bottom-left corner is the origin; empty for a size out of range.
    CoverageImage Render(const std::u32string& text, Point offset, int width, int height) const;

private:
    struct Impl;
    static std::shared_ptr<CFont> MakeAt(const FaceLocation& location, double pointSize);
    explicit CFont(std::unique_ptr<Impl> impl, double pointSize);
    std::unique_ptr<Impl> m_impl;
    double m_pointSize = 0;
    mutable std::mutex m_lock;
};

// One typeface of a family: its PostScript name (what CFont::Make takes) and its style.
struct FontFamilyMember {
    std::string postScriptName;
    std::string styleName;
};

// The families of the installed outline fonts (and of files added), each once, in
// fontconfig's order; names that are not UTF-8 are left out.
std::vector<std::string> AvailableFontFamilies();
// The typefaces of the family (its name matched without regard to case), ordered by
// weight, then width, then slant, then style name; empty for an unknown family.
std::vector<FontFamilyMember> AvailableMembersOfFontFamily(const std::string& familyUtf8);

} // namespace QorPlatform::Fonts
