#pragma once
// Small embroidery fonts made by the lettering tests: every glyph is a few running-stitch
// lines through given points, kept open in memory.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace LetterFonts {

using QorSoftware::CommonTypes::PointI;
using Polyline = std::vector<PointI>;
// One glyph: its lines in order.
using Glyph = std::vector<Polyline>;

inline std::unique_ptr<ShapeListObjects::SRunningStitch> RunThrough(const Polyline& points, uint32_t length = 20)
{
    std::vector<ShapeListObjects::ECurvePointType> types(points.size(), ShapeListObjects::ECurvePointType::CornerPoint);
    return std::make_unique<ShapeListObjects::SRunningStitch>(
        points.data(), ShapeListObjects::PointTypeView(types.data()), int32_t(points.size()), length);
}

inline void FillGlyph(ShapeListObjects::CShapeList& list, const Glyph& glyph, bool colourChange = false)
{
    list.clear();
    if (colourChange && !glyph.empty() && !glyph.front().empty())
        list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
            std::make_shared<ShapeListObjects::SColourStitch>(glyph.front().front())));
    for (const Polyline& line : glyph)
        list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(RunThrough(line)));
}

struct FontOptions {
    uint16_t letterMode = 0;
    uint16_t baselineOffset = 0;
    uint16_t minLetterSize = 0;
    uint16_t engineFlag = 0;
    // Every glyph opens with a colour change at its first point.
    bool colourChange = false;
};

// A one-list font in memory with the glyphs given by code.
inline std::shared_ptr<QorSoftware::CFontDatabase> MakeFont(const std::map<uint32_t, Glyph>& glyphs,
                                                            const FontOptions& options = {})
{
    auto db = std::make_shared<QorSoftware::CFontDatabase>();
    db->CreateFontDatabaseInMemory();
    db->header.letterMode = options.letterMode;
    db->header.baselineOffset = options.baselineOffset;
    db->header.minLetterSize = options.minLetterSize;
    db->header.engineFlag = options.engineFlag;
    for (const auto& [code, glyph] : glyphs) {
        ShapeListObjects::CShapeList lists[4];
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        FillGlyph(lists[0], glyph, options.colourChange);
        db->SaveGlyph(quad, code);
    }
    return db;
}

// The same font as a file.
inline bool WriteFontFile(const std::wstring& path, const std::map<uint32_t, Glyph>& glyphs, const FontOptions& options = {})
{
    QorSoftware::CFontDatabase db;
    if (!db.CreateFontDatabase(path))
        return false;
    db.header.letterMode = options.letterMode;
    db.header.baselineOffset = options.baselineOffset;
    db.header.minLetterSize = options.minLetterSize;
    db.header.engineFlag = options.engineFlag;
    for (const auto& [code, glyph] : glyphs) {
        ShapeListObjects::CShapeList lists[4];
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        FillGlyph(lists[0], glyph, options.colourChange);
        db.SaveGlyph(quad, code);
    }
    return db.CloseFontDatabase();
}

// A stroke from the foot to the top right: 40 across, 200 high.
inline Glyph Stroke(int32_t width = 40, int32_t height = 200) { return {{{0, 0}, {width, height}}}; }

} // namespace LetterFonts
