#pragma once
// The settings record of one word sculpt: the outline and how it is sized, mirrored
// and rotated, the border stitch, the colours, the words text, the fonts, the margin,
// the orientation and the seed; and the two design builders the controller's
// background jobs run on a copy of it.
#include "Fundamentals/Optional.h"
#include "Fundamentals/QorResources/QorFontEnumerator.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "WordSculpt/Shape.h"
#include "WordSculpt/StitchProperties.h"
#include "WordSculpt/WordSculpt.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::WordSculpt {

enum class EFontsUsage : int32_t {
    OneFont = 0,
    AllFonts = 1,
};

// Fonts of the installed library that are never offered for word sculpts.
extern const std::set<std::string> g_excludedTheseUUIDs;

struct Data {
    // Shared by a record and all its copies, so the fonts are enumerated once.
    struct AllFontCache {
        std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
        bool filled = false;
        std::vector<CQorFontEnumerator::EnumFontInfo> fonts;
    };

    std::shared_ptr<AllFontCache> allFontCache;
    bool mirror = false;
    int32_t angle = 0;
    int32_t width = 1000;
    int32_t height = 1000;
    optional<int32_t> hoopWidth;
    optional<int32_t> hoopHeight;
    StitchProperties stitchProperties;
    EStitchType stitchType = EStitchType::None;
    Shape shape;
    int32_t seed = 0;
    int32_t shapeIndex = -1;
    // 0x00BBGGRR.
    std::vector<uint32_t> colors;
    int32_t colorThemeIndex = -1;
    // Millimetres.
    int32_t fontSize = 10;
    // Millimetres; the controller refuses negative margins and the builder reads
    // them as 0.
    int32_t margin = 0;
    EFontsUsage fontsUsage = EFontsUsage::OneFont;
    std::string oneFontUUID = "d1fdd49f71d14790975df307ab549e1e";
    Lettering::WordSculptSettings::Orientation orientation = Lettering::WordSculptSettings::Orientation(0);
    bool upperCaseOnly = false;
    bool useWordsOnlyOnce = false;
    std::wstring text;

    Data();
    Data(const Data&) = default;
    Data& operator=(const Data&) = default;

    void MakeAllFontCache();

    // Split at commas and line breaks (not at blanks), trimmed of blanks, blank pieces
    // dropped, in capitals when asked.
    std::vector<std::wstring> GetWordsList() const;
    // The fonts that may be used for word sculpts, sorted by name.
    std::vector<CQorFontEnumerator::EnumFontInfo> GetAllFonts() const;
    // (UUID, UTF-8 name) of the fonts the words use.
    std::vector<std::pair<std::wstring, std::string>> GetFontUUIDsNames() const;
};

struct BorderDesignResult {
    std::unique_ptr<Qh4::IEmbSubDesign> design;
    Maths::AffineTransform transform;
    bool reduced = false;
};

// The outline stitched with the stitch type's object and fitted into the smallest
// hoop-proportioned rectangle around width x height; empty without an object or outline.
BorderDesignResult CreateBorderDesign(const Data& data);
// The lettering designs of the words placed inside the outline.
std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> CreateWordsDesigns(const Data& data);

namespace DataDetail {
// Whether an enumerated font may be offered at all (opens, not excluded, not marked
// "wordsculptable" "no"), and whether its recommended size range admits the size.
bool FontQualifies(const CQorFontEnumerator::EnumFontInfo& font);
bool FontAdmitsSize(const CQorFontEnumerator::EnumFontInfo& font, int32_t fontSize);
// A contour's points scaled from the shape's natural size to width x height, mirrored
// and turned by the angle (degrees).
void TransformBorderOutline(std::vector<PointI>& points, SizeI naturalSize, const Data& data);
// Centred on the origin, with the hoop's proportions, holding width x height.
CommonTypes::RectI BorderTargetRect(const Data& data);
} // namespace DataDetail

} // namespace QorSoftware::WordSculpt
