/*
 * Turns one settings record into stitches: an area-filled border around the outline, and lettering
 * designs for the words placed inside it. Both builders read the record without changing it. The
 * words builder runs the border builder first and moves its outline through the resulting fit
 * transform, so that words and border land in the same place. The font list comes from a cache
 * that a record shares with its copies under a mutex, while word splitting and the font size check
 * are worked out afresh on each call.
 */
#include "WordSculpt/WordSculptData.h"

#include "CanFileManager/CreateStitches/CreateDesignFittingRect.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "Databases/ThreadLookup.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4Values/EmbThread.h"
#include "WordSculpt/WordDesigns.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace QorSoftware::WordSculpt {

using CommonTypes::RectI;
using Maths::RoundHalfAwayFromZero;

// We ship no font that must be kept out of word sculpts.
const std::set<std::string> g_excludedTheseUUIDs;

namespace {

constexpr wchar_t kWordDelimiters[] = L",\n\r\u2028\u2029";
constexpr char kWordSculptableKey[] = "wordsculptable";

// Keeps only the low byte of each character, so text survives unchanged only up to U+00FF. It lets
// a wide font UUID be looked up in the narrow exclusion set.
std::string Narrowed(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out.push_back(char(static_cast<unsigned char>(uint32_t(c) & 0xFF)));
    return out;
}

// Goes through unsigned char so that a byte of 0x80 or more becomes U+0080 to U+00FF instead of
// being sign-extended.
std::wstring Widened(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(wchar_t(static_cast<unsigned char>(c)));
    return out;
}

bool CanBeOpened(const CQorFontEnumerator::EnumFontInfo& font)
{
    if (font.path.empty())
        return false;
    std::ifstream in(Utf16ToUtf8(font.path), std::ios::binary);
    return bool(in);
}

// Looks up the thread nearest to the first theme colour. Soldier blue is the answer when there is
// no lookup, no colour or no match.
Qh4::CEmbThread BorderThread(const Data& data)
{
    auto lookup = QorSoftware::Data::MakeThreadLookupForPlatform();
    if (lookup && !data.colors.empty()) {
        // The query starts as a complete thread, then loses its serial number and all but one
        // colour, so that the default's own identity does not go into the search.
        Qh4::CEmbThread query = Qh4::MakeSoldierBlue();
        query.serialNumber.clear();
        query.colours.resize(1);
        query.colours[0].rgb = data.colors.front();
        if (auto found = lookup->GetNearestThread(query))
            return *found;
    }
    return Qh4::MakeSoldierBlue();
}

// Null when the record holds no object for its stitch type; the border builder then makes nothing
// and the words are laid out without a border fit.
std::shared_ptr<const ShapeListObjects::MyObject> StitchObjectOf(const Data& data)
{
    auto it = data.stitchProperties.objects.find(data.stitchType);
    return it == data.stitchProperties.objects.end() ? nullptr : it->second;
}

PointI Mapped(const Maths::AffineTransform& t, PointI p)
{
    const auto q = t.Apply(CommonTypes::PointF{float(p.x), float(p.y)});
    return {RoundHalfAwayFromZero(q.x), RoundHalfAwayFromZero(q.y)};
}

} // namespace

Data::Data()
{
    MakeAllFontCache();
}

// Puts a new, empty cache in place, so the next GetAllFonts enumerates again. Copies taken earlier
// go on sharing the old cache.
void Data::MakeAllFontCache()
{
    allFontCache = std::make_shared<AllFontCache>();
}

// For example, " sun , ,big moon" gives "sun" and "big moon": the blank middle piece is dropped
// and the inner space stays. Only the space character is trimmed, so a tab remains part of its
// word.
std::vector<std::wstring> Data::GetWordsList() const
{
    std::vector<std::wstring> words;
    for (std::wstring& piece : Tokenize<wchar_t>(text, kWordDelimiters, false)) {
        const auto first = piece.find_first_not_of(L' ');
        if (first == std::wstring::npos)
            continue;
        const auto last = piece.find_last_not_of(L' ');
        words.push_back(piece.substr(first, last - first + 1));
    }
    if (upperCaseOnly)
        for (std::wstring& word : words)
            word = ExpandUtf8(MakeUppercase(Utf16ToUtf8(word)));
    return words;
}

// The lock is held during the whole enumeration, so a second copy asking at the same time waits
// and then reads the finished list. The caller gets its own copy of the list and needs no lock to
// use it.
std::vector<CQorFontEnumerator::EnumFontInfo> Data::GetAllFonts() const
{
    std::lock_guard<std::mutex> lock(*allFontCache->mutex);
    if (allFontCache->filled)
        return allFontCache->fonts;
    std::vector<CQorFontEnumerator::EnumFontInfo> kept;
    CQorFontEnumerator enumerator("EN");
    enumerator.EnumerateAllFonts([&](const CQorFontEnumerator::EnumFontInfo& font) {
        if (DataDetail::FontQualifies(font))
            kept.push_back(font);
        return true;
    });
    // Stable, so fonts with equal names stay in the order in which they were enumerated.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    allFontCache->fonts = kept;
    // Set even if no font qualified, so an empty result is remembered too.
    allFontCache->filled = true;
    return kept;
}

// The size check is made here and not in the cached list, because copies sharing the cache may
// have different font sizes.
std::vector<std::pair<std::wstring, std::string>> Data::GetFontUUIDsNames() const
{
    std::vector<std::pair<std::wstring, std::string>> result;
    if (fontsUsage == EFontsUsage::AllFonts) {
        for (const auto& font : GetAllFonts())
            if (DataDetail::FontAdmitsSize(font, fontSize))
                result.emplace_back(font.uuid, Utf16ToUtf8(font.name));
    } else if (fontsUsage == EFontsUsage::OneFont) {
        // The single font is taken as set, without a look at the installed fonts or its size
        // range, so its real name is not known here.
        result.emplace_back(Widened(oneFontUUID), "???");
    }
    return result;
}

namespace DataDetail {

// A font without an item, or whose item lacks the key, is accepted; only the exact value "no"
// rules it out.
bool FontQualifies(const CQorFontEnumerator::EnumFontInfo& font)
{
    if (!CanBeOpened(font) || g_excludedTheseUUIDs.count(Narrowed(font.uuid)) != 0)
        return false;
    if (font.item) {
        const auto sculptable = font.item->GetStringOpt(kWordSculptableKey);
        if (sculptable && *sculptable == "no")
            return false;
    }
    return true;
}

// Refuses a size only if the font states both limits: 8 to 20 admits 8 and 20 but not 25. A font
// with just one limit admits every size.
bool FontAdmitsSize(const CQorFontEnumerator::EnumFontInfo& font, int32_t fontSize)
{
    const float size = float(fontSize);
    return !(font.minimumSize && font.maximumSize && (size < *font.minimumSize || size > *font.maximumSize));
}

// Works about the origin in the order scale, mirror, turn; mirroring after the turn would reverse
// the sense of the angle. With a natural width of 200 and a width of 1000, x = -30 becomes -150,
// and 150 when mirrored. A turn of 90 degrees takes (100, 0) to (0, 100).
void TransformBorderOutline(std::vector<PointI>& points, SizeI naturalSize, const Data& data)
{
    // A shape without extent keeps its scale rather than dividing by zero.
    const float sx = naturalSize.width != 0 ? float(data.width) / float(naturalSize.width) : 1.0f;
    const float sy = naturalSize.height != 0 ? float(data.height) / float(naturalSize.height) : 1.0f;
    for (PointI& p : points) {
        p = {RoundHalfAwayFromZero(float(p.x) * sx), RoundHalfAwayFromZero(float(p.y) * sy)};
        if (data.mirror)
            p.x = -p.x;
    }
    if (data.angle == 0)
        return;
    const double theta = data.angle * 3.141592653589793 / 180;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    for (PointI& p : points)
        p = {RoundHalfAwayFromZero(c * p.x - s * p.y), RoundHalfAwayFromZero(s * p.x + c * p.y)};
}

// Without a hoop, or with a side that is not positive, the rectangle is simply width x height. For
// 1000 x 1000 in a 1300 x 1800 hoop, s is 1.3, the sides become 1000 and 1385, and the result is
// {-500, -692, 500, 692}; halving an odd side drops one unit.
RectI BorderTargetRect(const Data& data)
{
    int32_t w = data.width;
    int32_t h = data.height;
    if (data.hoopWidth && data.hoopHeight && w > 0 && h > 0 && *data.hoopWidth > 0 && *data.hoopHeight > 0) {
        const float s = std::min(float(*data.hoopWidth) / float(w), float(*data.hoopHeight) / float(h));
        const double inverse = 1.0 / double(s);
        w = RoundHalfAwayFromZero(*data.hoopWidth * inverse);
        h = RoundHalfAwayFromZero(*data.hoopHeight * inverse);
    }
    return {-(w / 2), -(h / 2), w / 2, h / 2};
}

} // namespace DataDetail

BorderDesignResult CreateBorderDesign(const Data& data)
{
    BorderDesignResult result;
    const auto stitchObject = StitchObjectOf(data);
    if (!stitchObject)
        return result;

    ShapeListObjects::CShapeList list;
    // The thread goes in ahead of the areas. It also makes the list one entry long before any
    // contour is added, which the size check below counts on.
    list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(
        std::make_unique<ShapeListObjects::SColourStitch>(PointI{0, 0}, BorderThread(data))));

    const SizeI natural = data.shape.Size();
    // Takes the points by value because they are transformed in place and the record must stay as
    // it is. A contour without points adds nothing.
    auto addContour = [&](std::vector<PointI> points, ShapeListObjects::PointTypeView types, bool bezier) {
        if (points.empty())
            return;
        DataDetail::TransformBorderOutline(points, natural, data);
        auto fill = std::make_unique<ShapeListObjects::SFillStitch>();
        fill->SetFillPoints(points.data(), types, int32_t(points.size()));
        const RectI b = Maths::GetBoundingRectangle(points.data(), int(points.size()));
        fill->tileBitmapPoint = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        if (bezier) {
            fill->SetStartIndex(ShapeListObjects::MyObjectWithHoles::EFirstOrLastPoint::First);
            fill->SetEndIndex(ShapeListObjects::MyObjectWithHoles::EFirstOrLastPoint::First);
        }
        // Each area gets its own clone, since the stitch object is const and shared with the
        // record.
        auto area = std::make_unique<ShapeListObjects::SArea>(std::move(fill), false, stitchObject->Clone(), true);
        area->closeStitchingLines = true;
        list.push_back(std::unique_ptr<ShapeListObjects::MyObject>(std::move(area)));
    };
    if (data.shape.curves) {
        for (const QorCurve& contour : *data.shape.curves)
            addContour(contour.first, ShapeListObjects::PointTypeView(contour.second.data()), false);
    } else if (data.shape.bezierCurves) {
        for (const QorBezierCurve& contour : *data.shape.bezierCurves) {
            std::vector<ShapeListObjects::ECurvePointType> types;
            types.reserve(contour.second.size());
            // Converted by number, so the two enums must keep the same values for the same point
            // types.
            for (EBezierCurvePointType t : contour.second)
                types.push_back(ShapeListObjects::ECurvePointType(int32_t(t)));
            addContour(contour.first, ShapeListObjects::PointTypeView(types.data()), true);
        }
    }
    if (list.size() <= 1)
        return result;

    CanFileManager::CreateDesignFittingRectOptions options;
    options.flags = {CanFileManager::ECreateDesignFittingRectFlag::AcceptFitWithRoom};
    auto fitted = CanFileManager::CreateDesignFittingRect(list, DataDetail::BorderTargetRect(data),
                                                          ShapeListObjects::CreateStitchesParams{}, options);
    if (!fitted || !fitted->design)
        return result;
    // The transform is handed out along with the design because the words builder needs it to
    // follow the fitted border.
    result.design = std::move(fitted->design);
    result.transform = fitted->transform;
    result.reduced = fitted->shrunk;
    return result;
}

std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> CreateWordsDesigns(const Data& data)
{
    const std::vector<std::wstring> words = data.GetWordsList();
    if (words.empty())
        return {};

    Lettering::CWordSculpt engine;
    Lettering::WordSculptSettings& s = engine.settings;
    s.width = 1000;
    s.height = 1000;
    s.rotation = 0;
    s.unusedFlag1 = false;
    s.unusedFlag2 = false;
    // A negative margin would wrap round to a huge offset.
    s.margin = uint64_t(std::max(data.margin, 0));
    // Only types 1 to 4 are passed on with their stitch object; for the rest the engine gets type
    // 0 and no object.
    const int32_t type = int32_t(data.stitchType);
    const bool lineType = type >= 1 && type <= 4;
    s.stitchType = lineType ? type : 0;
    s.stitchObject = lineType ? StitchObjectOf(data) : nullptr;
    s.orientation = data.orientation;
    s.unusedFlag3 = false;
    s.useWordsOnlyOnce = data.useWordsOnlyOnce;
    s.fontSize = data.fontSize;

    Maths::AffineTransform fit;
    bool bordered = false;
    // The border is built again here just for its transform. If no design comes out, the outline
    // is used as adjusted, without mapping.
    if (StitchObjectOf(data)) {
        BorderDesignResult border = CreateBorderDesign(data);
        if (border.design) {
            fit = border.transform;
            bordered = true;
        }
    }

    if (data.shape.bezierCurves) {
        const auto adjusted = data.shape.GetAdjustedQorBezierCurves(data.mirror, data.angle, data.width, data.height);
        if (!adjusted)
            return {};
        std::vector<Lettering::PointsAndTypes> contours;
        for (const QorBezierCurve& contour : *adjusted) {
            Lettering::PointsAndTypes pair;
            // Control points are mapped like the points on the curve; an affine map of a Bézier
            // curve's points gives the mapped curve.
            for (PointI p : contour.first)
                pair.first.push_back(bordered ? Mapped(fit, p) : p);
            for (EBezierCurvePointType t : contour.second)
                pair.second.push_back(ShapeListObjects::ECurvePointType(int32_t(t)));
            contours.push_back(std::move(pair));
        }
        engine.SetShapesToFill(contours);
    } else if (data.shape.curves) {
        const auto adjusted = data.shape.GetAdjustedQorCurves(data.mirror, data.angle, data.width, data.height);
        if (!adjusted)
            return {};
        for (const QorCurve& contour : *adjusted) {
            // This kind of outline is first turned into a pixel line and then mapped, and it goes
            // to the engine as plain points without types.
            auto line = Maths::QorCurveToPixels(contour.first.data(), contour.second.data(), int(contour.first.size()));
            if (bordered)
                for (PointI& p : line)
                    p = Mapped(fit, p);
            engine.shapes.push_back(std::move(line));
        }
    } else {
        return {};
    }

    for (auto& [uuid, name] : data.GetFontUUIDsNames())
        engine.fonts.push_back(Lettering::WSFontDescription{uuid, data.fontSize, data.fontSize, name});
    engine.colors = data.colors;
    engine.words = words;
    // Settings, shapes, fonts, colours and words must be in place before this call, and the
    // designs are created from the placement it works out. A negative seed wraps, so -1 becomes
    // 4294967295.
    engine.CalculateWordSculptPlacement(uint32_t(data.seed), Lettering::WordRectMaker(Lettering::rectMakerDefault));
    return engine.CreateWordDesigns();
}

} // namespace QorSoftware::WordSculpt
