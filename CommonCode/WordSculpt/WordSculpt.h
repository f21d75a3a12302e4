#pragma once
// The word placement engine: scatters the words of a text over an outline (an outer
// border and its holes), longest words first, each at a seeded random position and
// angle, clear of the outline, the holes and the words placed before it.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/chunks/InfoRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Lettering {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

struct WordSculptSettings {
    enum Orientation : int32_t {
        Horizontal = 0,
        Vertical = 1,
        HorizontalOrVertical = 2,
        Diagonal = 3,
        FourDirections = 4,
        AnyAngle = 5, // and every other value
    };

    int32_t width = 1000;
    int32_t height = 1000;
    int32_t rotation = 0;
    bool unusedFlag1 = false;
    bool unusedFlag2 = true;
    // Millimetres kept between the outline and the words.
    uint64_t margin = 6;
    // A WordSculpt::EStitchType.
    int32_t stitchType = 1;
    std::shared_ptr<const ShapeListObjects::MyObject> stitchObject;
    Orientation orientation = AnyAngle;
    bool unusedFlag3 = true;
    bool useWordsOnlyOnce = false;
    int64_t fontSize = 20;
};

struct WSFontDescription {
    std::wstring uuid;
    int32_t sizeLo = 0;
    int32_t sizeHi = 0;
    std::string name;
};

struct WSPlacement1 {
    std::wstring word;
    std::wstring fontUuid;
    int32_t size = 0;
    // Upright, as measured; the word turns about its centre.
    RectI rect;
    double angle = 0.0;
    friend bool operator==(const WSPlacement1&, const WSPlacement1&) = default;
};

// The size of a word's lettering in design units; (0, 0) when it cannot be lettered.
using WordRectMaker = std::function<SizeI(const std::wstring& word, const std::wstring& fontUuid, int32_t size)>;

using Polygon = std::vector<PointI>;
using PointsAndTypes = std::pair<std::vector<PointI>, std::vector<ShapeListObjects::ECurvePointType>>;

class CWordSculpt {
public:
    std::vector<std::wstring> words;
    std::vector<WSFontDescription> fonts;
    // The outer border first, then the holes.
    std::vector<Polygon> shapes;
    WordSculptSettings settings;
    std::vector<WSPlacement1> placements;
    // 0x00BBGGRR.
    std::vector<uint32_t> colors;

    // The flattened closed contours of the pairs replace the shapes.
    void SetShapesToFill(const std::vector<PointsAndTypes>& contours);
    // Replaces the placements; the low 32 bits of the seed are used.
    void CalculateWordSculptPlacement(uint64_t seed, const WordRectMaker& rectMaker);
    // One lettering design per placement that could be lettered, in placement order,
    // turned, moved onto its rectangle and coloured from the colours in turn.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> CreateWordDesigns() const;
    // The outline as a black silhouette on a transparent PNG background, the word
    // boxes (and, given the letters' outlines of a word, their points) cut out; null
    // without an outline or for an outline beyond kMaxBackgroundSide.
    using LetterOutlines = std::function<std::vector<Polygon>(const std::wstring& word)>;
    std::unique_ptr<libQh4::Background> GetQh4BackgroundImage(const LetterOutlines& outlines = {}) const;
    static constexpr int32_t kMaxBackgroundSide = 20000;
};

// An upright random scatter over the polygons' box: 1024 attempts.
std::vector<WSPlacement1> WordSculptV0(const std::vector<std::wstring>& words,
                                       const std::vector<WSFontDescription>& fonts,
                                       const std::vector<Polygon>& polygons, const WordRectMaker& rectMaker,
                                       uint64_t seed);

namespace WordSculptDetail {
// The closed five-point polygon of the rectangle, grown by the margin and turned by
// the angle (degrees) about its centre.
Polygon GetRectPoints(const RectI& rect, double angle, std::optional<uint32_t> margin = {});
// The candidate's angle for the orientation and a draw r in [0, 179].
int32_t OrientationAngle(WordSculptSettings::Orientation orientation, int32_t r);
} // namespace WordSculptDetail

} // namespace QorSoftware::Lettering
