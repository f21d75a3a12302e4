/*
 * Measures words for the placement, and turns placed words into embroidery designs and a
 * background picture. The current letterer supplies one document per word: rectMakerDefault
 * measures the unturned lettering, and CreateWordDesigns later letters the same word, font and
 * size again, then turns, moves and recolours it. Measured sizes are kept in one cache shared by
 * all callers and guarded by a mutex. The background picture is drawn in coordinates shifted so
 * that the shape's box starts at 0.
 */
#include "WordSculpt/WordDesigns.h"

#include "Databases/ThreadLookup.h"
#include "Graphics/BWMap.h"
#include "Graphics/BWMapStorage.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"
#include "Maths/Rounding.h"
#include "Fundamentals/InstalledSlot.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "WordSculpt/WordSculpt.h"
#include "WordSculpt/WordLetteringDocument.h"
#include "WordSculpt/WordSculptHelpers.h"

#include <cmath>
#include <cstring>

#include <deque>
#include <list>
#include <mutex>
#include <unordered_map>

namespace QorSoftware::Lettering {

namespace {

constexpr double kDegreesToRadians = 3.141592654 / 180;

// A function-local static is built on first use, so the slot is ready even if another static's
// constructor asks for it.
InstalledSlot<WordLettering>& InstalledLettering()
{
    static InstalledSlot<WordLettering> slot;
    return slot;
}

// Least recently used at the back.
class WordSizeCache {
public:
    optional<SizeI> Find(const std::wstring& key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_index.find(key);
        if (it == m_index.end())
            return {};
        // A hit moves to the front, which keeps it from being dropped soon.
        m_order.splice(m_order.begin(), m_order, it->second);
        return it->second->second;
    }
    void Store(const std::wstring& key, SizeI size)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_index.find(key);
        // Two callers can miss the same key and both measure it; the second then lands here and
        // only refreshes the entry, so a key never has two nodes.
        if (it != m_index.end()) {
            it->second->second = size;
            m_order.splice(m_order.begin(), m_order, it->second);
            return;
        }
        m_order.emplace_front(key, size);
        m_index.emplace(key, m_order.begin());
        while (m_order.size() > kWordSizeCacheLimit) {
            // The index entry goes first, because its key is read from the node that pop_back
            // destroys.
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_index.clear();
        m_order.clear();
    }

private:
    std::mutex m_mutex;
    std::list<std::pair<std::wstring, SizeI>> m_order;
    std::unordered_map<std::wstring, std::list<std::pair<std::wstring, SizeI>>::iterator> m_index;
};

WordSizeCache& SizeCache()
{
    static WordSizeCache cache;
    return cache;
}

std::unique_ptr<IWordLetteringDocument> SetupEmbroideryDocument(const WordLettering& lettering,
                                                                const std::wstring& word, const std::wstring& font,
                                                                int32_t size)
{
    return lettering.setupDocument ? lettering.setupDocument(word, font, size) : nullptr;
}

} // namespace

void SetWordLettering(WordLettering lettering)
{
    InstalledLettering().Set(std::move(lettering));
}

WordLettering GetWordLettering()
{
    // An installed letterer counts only if it can set up documents. One with just a fontStamp, or
    // an empty one, leaves the built-in letterer in use, so installing an empty WordLettering
    // switches back to it.
    WordLettering installed = InstalledLettering().Get();
    if (installed.setupDocument)
        return installed;
    static const WordLettering builtIn = MakeBlockWordLettering();
    return builtIn;
}

void ClearWordSizeCache()
{
    SizeCache().Clear();
}

SizeI rectMakerDefault(const std::wstring& word, const std::wstring& fontUuid, int32_t size)
{
    const WordLettering lettering = GetWordLettering();
    // The key joins all that the size depends on, such as LOVE_uuid_20_stamp. The stamp is widened
    // byte by byte, which is enough because it is only compared, never shown.
    std::wstring key = word + L"_" + fontUuid + L"_" + std::to_wstring(size);
    if (lettering.fontStamp) {
        const std::string stamp = lettering.fontStamp(fontUuid);
        key += L"_" + std::wstring(stamp.begin(), stamp.end());
    }
    if (auto cached = SizeCache().Find(key))
        return *cached;
    SizeI result{0, 0};
    if (auto document = SetupEmbroideryDocument(lettering, word, fontUuid, size)) {
        if (auto design = document->ExtractDesign()) {
            // The size is that of the stitches before any turn; the placement works with this
            // upright rectangle and turns it itself. Inverted bounds leave the size at (0, 0).
            const auto b = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
            if (b.right >= b.left && b.bottom >= b.top)
                result = {b.right - b.left, b.bottom - b.top};
        }
    }
    // An unmeasurable word is tried again next time.
    if (result.width != 0 || result.height != 0)
        SizeCache().Store(key, result);
    return result;
}

std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> CWordSculpt::CreateWordDesigns() const
{
    // The palette is used in turn across all words, not restarted for each: with three colours and
    // words of two blocks, the first word takes colours 1 and 2, the second 3 and 1.
    std::deque<uint32_t> palette(colors.begin(), colors.end());
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> result;
    const WordLettering lettering = GetWordLettering();
    for (const WSPlacement1& p : placements) {
        auto document = SetupEmbroideryDocument(lettering, p.word, p.fontUuid, p.size);
        // A word that cannot be lettered is left out, so the result can be shorter than the
        // placements and its indexes need not match theirs.
        if (!document)
            continue;
        const float angle = float(p.angle);
        // Placements hold degrees, the document takes radians.
        if (angle != 0)
            document->SetRotateAngle(float(double(angle) * kDegreesToRadians));
        // The built-in lettering is centred on the origin, so moving it by the rectangle's centre
        // puts it in its place.
        const float cx = float(p.rect.left + p.rect.right) * 0.5f;
        const float cy = float(p.rect.top + p.rect.bottom) * 0.5f;
        if (cx != 0 || cy != 0)
            document->Offset(cx, cy);
        if (!palette.empty()) {
            auto lookup = Data::MakeThreadLookupForPlatform();
            const std::size_t n = document->GetColourCount();
            // Without a thread lookup the loop does not run and the word keeps its own threads.
            for (std::size_t j = 0; lookup && j < n; ++j) {
                Qh4::CEmbThread thread = Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", "");
                const uint32_t c = palette.front();
                // The lowest byte of the colour is passed first and the top byte is ignored:
                // 0x00332211 gives 0x11, 0x22, 0x33. The maker of the block's present thread goes
                // along with the search.
                if (lookup->GetNearestThread(uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF),
                                             document->GetColour(j).manufacturerName, thread)) {
                    document->SetColour(j, thread);
                    // The colour moves to the back only once it has been used; when no thread is
                    // found, the next block tries the same colour.
                    palette.push_back(palette.front());
                    palette.pop_front();
                }
            }
        }
        if (auto design = document->ExtractDesign())
            result.push_back(std::move(design));
    }
    return result;
}

std::unique_ptr<libQh4::Background> CWordSculpt::GetQh4BackgroundImage(const LetterOutlines& outlines) const
{
    if (shapes.empty())
        return nullptr;
    const RectI b = Helpers::getShapeBounding(shapes);
    // Widened before subtracting, so that far-apart sides cannot overflow; the side limit then
    // keeps the later int casts and the pixel buffer within bounds.
    const int64_t w = int64_t(b.right) - b.left, h = int64_t(b.bottom) - b.top;
    if (w <= 0 || h <= 0 || w > kMaxBackgroundSide || h > kMaxBackgroundSide)
        return nullptr;
    Graphics::BWMap map{int(w), int(h)};
    auto shifted = [&](Polygon polygon) {
        for (PointI& p : polygon)
            p = {p.x - b.left, p.y - b.top};
        return polygon;
    };
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        // The first polygon is filled as set and the later ones as clear, which cuts the holes out
        // of it. The order of the shapes therefore matters.
        const Polygon p = shifted(shapes[k]);
        map.DrawFilledPolygon(p.data(), int(p.size()), Graphics::eDrawFilledPolygonBridgeGaps, k == 0, false);
    }
    if (outlines) {
        for (const WSPlacement1& placement : placements) {
            const Polygon box = shifted(WordSculptDetail::GetRectPoints(placement.rect, placement.angle));
            // The word's turned rectangle is drawn as a clear line, so it shows as a gap in the
            // black shape.
            map.DrawPolyline(box.data(), int(box.size()), false);
            const double theta = placement.angle * 3.141592653589793 / 180;
            const double c = std::cos(theta), s = std::sin(theta);
            const int32_t cx = (placement.rect.left + placement.rect.right) / 2 - b.left;
            const int32_t cy = (placement.rect.top + placement.rect.bottom) / 2 - b.top;
            // The outline points are taken relative to the word's centre: turned about it first,
            // then moved to it. At 90 degrees the point (10, 0) lands at (cx, cy + 10). Only the
            // points themselves are cleared, not the lines between them.
            for (const Polygon& line : outlines(placement.word))
                for (PointI p : line)
                    map.ResetPixel(cx + Maths::RoundHalfAwayFromZero(c * p.x - s * p.y),
                                   cy + Maths::RoundHalfAwayFromZero(s * p.x + c * p.y));
        }
    }
    // The shape (set) is drawn black, everything clear is left transparent.
    Graphics::CColourMap32bit picture;
    Graphics::ConvertToCm32(map, picture);
    const std::size_t count = std::size_t(w) * std::size_t(h);
    std::vector<uint8_t> pixels(count * 4);
    std::memcpy(pixels.data(), picture.GetData(), pixels.size());
    for (std::size_t i = 0; i < count; ++i) {
        uint8_t* px = &pixels[i * 4];
        // Set pixels arrive as white and are turned to opaque black here; the rest become white
        // with zero alpha.
        const bool shape = px[0] == 255 && px[1] == 255 && px[2] == 255;
        px[0] = px[1] = px[2] = shape ? 0 : 255;
        px[3] = shape ? 255 : 0;
    }
    auto background = std::make_unique<libQh4::Background>();
    background->Type = 0;
    background->ImageFormat = 1;
    background->ImageData = Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
        uint32_t(w), uint32_t(h), pixels.data(), uint32_t(4 * w), false, {});
    background->ImageID = "WordSculptShape";
    background->RenderingSize = {float(w), float(h)};
    background->IsTiled = 0;
    // The offset is the middle of the shape's box in design coordinates, since the picture itself
    // was shifted to start at 0. A box from -200 to 600 gives 200.
    background->ImageOffset = {int16_t((b.left + b.right) / 2), int16_t((b.top + b.bottom) / 2)};
    // A negative rotation is stored wrapped round: -45 becomes 65491.
    background->Rotation = uint16_t(int16_t(settings.rotation));
    background->Thickness = 0;
    background->Alpha = 255;
    return background;
}

} // namespace QorSoftware::Lettering
