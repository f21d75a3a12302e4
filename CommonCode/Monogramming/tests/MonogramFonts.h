#pragma once
// Letters of the monogram tests: glyphs of running-stitch rectangles and colour
// changes, saved by the font database into fonts opened from memory.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "FontDataManager/tests/FontFixtures.h"
#include "Qh4Values/EmbThread.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MonogramFonts {

using QorSoftware::CFontDatabase;
using ShapeListObjects::CShapeList;
using ShapeListObjects::PointI;

// A closed running-stitch rectangle.
inline std::unique_ptr<ShapeListObjects::SRunningStitch> Box(int l, int t, int r, int b)
{
    static const int32_t kCorners[5] = {1, 1, 1, 1, 1};
    const PointI points[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    return std::make_unique<ShapeListObjects::SRunningStitch>(points, ShapeListObjects::PointTypeView(kCorners), 5);
}

inline QorSoftware::Qh4::CEmbThread Thread(const std::string& code, unsigned char red = 10)
{
    return QorSoftware::Qh4::MakeEmbThread(red, 20, 30, 40, QorSoftware::Qh4::MaterialType::Rayon, "Test", code,
                                           "Thread " + code);
}

using Glyph = std::function<void(CShapeList&)>;

// A glyph of one colour change and one rectangle.
inline Glyph BoxGlyph(int l, int t, int r, int b, const std::string& code = "1")
{
    return [=](CShapeList& list) {
        list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(
            std::make_unique<ShapeListObjects::SColourStitch>(PointI{l, t}, Thread(code))));
        list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(Box(l, t, r, b)));
    };
}

// The bytes of a one-list font with the glyphs and the header's vertical offset and size range.
inline std::vector<uint8_t> FontBytes(const std::map<uint32_t, Glyph>& glyphs, uint16_t verticalOffset = 0,
                                      uint16_t minSize = 0, uint16_t maxSize = 0)
{
    CFontDatabase db;
    db.CreateFontDatabaseInMemory();
    db.header.baselineOffset = verticalOffset;
    db.header.minLetterSize = minSize;
    db.header.maxLetterSize = maxSize;
    for (const auto& [code, make] : glyphs) {
        FontFixtures::Quad q;
        make(q.lists[0]);
        db.SaveGlyph(q.quad, code);
    }
    return FontFixtures::BytesOf(db.Detach());
}

// The same font with the record of one glyph cut short: its first list claims far more
// objects than the record holds, so loading that glyph raises the font's read error.
inline std::vector<uint8_t> FontBytesWithCutGlyph(const std::map<uint32_t, Glyph>& glyphs, uint32_t cut)
{
    auto bytes = FontBytes(glyphs);
    CFontDatabase probe;
    probe.OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    FontFixtures::PutLe32(bytes, probe.GetLetterMap().entries.at(cut) + 4, 0x00FFFFFF);
    return bytes;
}

inline std::shared_ptr<CFontDatabase> OpenFont(const std::vector<uint8_t>& bytes)
{
    auto db = std::make_shared<CFontDatabase>();
    db->OpenReadOnlyMemoryDatabase(bytes.data(), bytes.size());
    return db;
}

// A, B and C: rectangles 100 units tall of widths 80, 60 and 40, standing on y = 0.
inline std::map<uint32_t, Glyph> AbcGlyphs()
{
    return {{'A', BoxGlyph(0, -100, 80, 0)}, {'B', BoxGlyph(0, -100, 60, 0)}, {'C', BoxGlyph(0, -100, 40, 0)}};
}

} // namespace MonogramFonts
