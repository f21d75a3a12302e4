/*
 * Draws the beads of a decoration into one pixel block and keeps the coloured bead pictures in a
 * process-wide cache. MakeImageOfBeadsDrawing measures the beads in design units, turns that into
 * a bitmap rectangle, then draws bead by bead relative to the rectangle's corner, asking
 * GetBeadImage once per drawn element. On a miss GetBeadImage loads and colours the picture while
 * still holding the cache lock. Drawing itself does not trim the cache, so EndDrawBeads belongs
 * after a run.
 */
#include "Qh4/Drawing/BeadRendering.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Qh4/Drawing/Cocoa/DrawBeads.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4 {

using CommonTypes::PointF;
using CommonTypes::RectI;

std::shared_ptr<QorResources::CBead2D> CBeadsCache::Find(const Key& key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->first == key) {
            // Splicing relinks the node without copying key or picture; a hit that is already last
            // stays put. Either way it is now the last entry, hence back().
            if (std::next(it) != m_entries.end())
                m_entries.splice(m_entries.end(), m_entries, it);
            return m_entries.back().second;
        }
    return nullptr;
}

// Duplicates are not checked: the caller must have had a miss from Find under the same lock.
void CBeadsCache::Insert(Key key, std::shared_ptr<QorResources::CBead2D> picture)
{
    m_entries.emplace_back(std::move(key), std::move(picture));
    ++m_count;
}

// Entries go from the front: with 53 entries and keep 50, the three least recently used are
// dropped. A picture still held through a shared_ptr elsewhere outlives its entry.
size_t CBeadsCache::Cull(size_t keep)
{
    while (m_count > keep) {
        m_entries.pop_front();
        --m_count;
    }
    return m_count;
}

CBeadsCache& BeadImageCache()
{
    static CBeadsCache s_cache;
    return s_cache;
}

// Takes the cache mutex itself, so a thread already holding it must not call this; std::mutex is
// not recursive.
size_t CullBeadImageCache(size_t keep)
{
    CBeadsCache& cache = BeadImageCache();
    std::lock_guard lock(cache.Mutex());
    return cache.Cull(keep);
}

void EndDrawBeads()
{
    CullBeadImageCache(50);
}

std::shared_ptr<QorResources::CBead2D> GetBeadImage(const std::string& typeId, uint32_t size, uint32_t colour,
                                                    const std::string& language)
{
    CBeadsCache& cache = BeadImageCache();
    // The cache lock is taken before the settings lock, never after it.
    std::lock_guard lock(cache.Mutex());
    CBeadsCache::Key key{typeId, size, colour};
    if (auto hit = cache.Find(key))
        return hit;
    std::shared_ptr<QorResources::CBead2D> picture;
    {
        SettingsProvider::Singleton::Lock settings;
        SettingsProvider::ISettingsProvider* provider = settings.get();
        if (!provider)
            return nullptr;
        // The folder pointer comes from the provider, so it is used only while the settings lock
        // is held.
        const wchar_t* folder = provider->GetSystemFilePathW("BeadsSystemRootFolder");
        if (folder) {
            if (const auto item =
                    QorResources::FindItemWithUUIDAndType(folder, typeId, QorResources::KnownTypes::Bead)) {
                try {
                    if (const auto info = QorResources::ExtractBeadInfo(*item, language))
                        picture = std::shared_ptr<QorResources::CBead2D>(info->GetColorizedBead2dImage_ABGR(size, colour));
                } catch (const std::exception&) {
                    // A broken description is no bead picture; the next call tries again.
                    picture = nullptr;
                }
            }
        }
    }
    // Failures are not stored, so a missing picture is searched for again on the next call.
    if (picture)
        cache.Insert(std::move(key), picture);
    return picture;
}

namespace Graphics {

namespace {

// Inverted start value: the first point's min and max replace every edge, and a rectangle that met
// no point is recognised by right < left.
constexpr RectI kEmpty{536870911, 536870911, -536870912, -536870912};

// Rotation is in tenths of a degree. For size 20, rotation 450 and position (100, 100) the corners
// reach 14.14 from the centre, so x spans 85.86 to 114.14 and the rectangle grows to 85 .. 114.
void AddBeadSquare(RectI& r, PointF position, uint16_t size, uint16_t rotation)
{
    const float h = float(size) * 0.5f;
    const double a = (double(rotation) / 10) * (3.141592654 / 180);
    const float s = float(std::sin(a)), c = float(std::cos(a));
    for (float x : {-h, h})
        for (float y : {-h, h}) {
            const float px = x * c - y * s + position.x, py = x * s + y * c + position.y;
            const auto trunc = [](float v) { return v >= 2.0e9f ? 2000000000 : (v <= -2.0e9f ? -2000000000 : int32_t(v)); };
            r.left = std::min(r.left, trunc(px));
            r.top = std::min(r.top, trunc(py));
            r.right = std::max(r.right, trunc(px));
            r.bottom = std::max(r.bottom, trunc(py));
        }
}

int32_t Trunc(float v)
{
    // The limits come first because converting a float outside the int32_t range is undefined.
    return v >= 2.0e9f ? 2000000000 : (v <= -2.0e9f ? -2000000000 : int32_t(v));
}

} // namespace

bool MakeImageOfBeadsDrawing(const RecreationParams::CEmbBeadParam& beads, const BitmapFromDesignTransform& transform,
                             std::vector<uint32_t>& pixels, LTRB& rect, optional<std::pair<int32_t, int32_t>> chosen)
{
    using StitchCreation::Beads::PerformOpForEachBead;
    using StitchCreation::Beads::PlacementAndAngle;
    RectI bounds = kEmpty;
    if (chosen) {
        if (beads.elements.empty())
            return false;
        // An element index out of range, or a bead index that does not come up, leaves bounds
        // inverted and ends in false below.
        if (chosen->first >= 0 && size_t(chosen->first) < beads.elements.size()) {
            const auto& element = beads.elements[size_t(chosen->first)];
            PerformOpForEachBead(element, [&](const PlacementAndAngle& p, unsigned index, unsigned) {
                if (int64_t(index) == chosen->second)
                    AddBeadSquare(bounds, p.position, element.Size, element.Rotation);
            });
        }
    } else {
        beads.UpdateBounds(bounds);
    }
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return false;
    const auto& t = transform.designToBitmap;
    // The 1.01 margin is more than truncation can take away, so the block still encloses the
    // scaled bounds. With scale 0.5 and offset 10, design 100 .. 200 gives 58.99 .. 111.01, hence
    // 58 .. 111.
    const LTRB r{Trunc(float(bounds.left) * t.scaleX + t.offsetX - 1.01f),
                 Trunc(float(bounds.top) * t.scaleY + t.offsetY - 1.01f),
                 Trunc(float(bounds.right) * t.scaleX + t.offsetX + 1.01f),
                 Trunc(float(bounds.bottom) * t.scaleY + t.offsetY + 1.01f)};
    rect = r;
    // The differences need 64 bits, as clamped edges can lie 4000000000 apart. The canvas refuses
    // such a size, and FinishDrawImage then returns false.
    DrawBeads canvas(int32_t(std::min<int64_t>(int64_t(r.right) - r.left, INT32_MAX)),
                     int32_t(std::min<int64_t>(int64_t(r.bottom) - r.top, INT32_MAX)));
    for (size_t e = 0; e < beads.elements.size(); ++e) {
        if (chosen && int64_t(e) != chosen->first)
            continue;
        const auto& element = beads.elements[e];
        const uint32_t colour = element.Colour.r | uint32_t(element.Colour.g) << 8 | uint32_t(element.Colour.b) << 16;
        const auto picture = GetBeadImage(element.BeadType, element.Size, colour, "en");
        const BeadImageHandle handle = DrawBeads::CreateBeadImage(picture);
        // No picture gives no handle, so past this check picture can be dereferenced.
        if (!handle)
            continue;
        // Both sides use scaleX, which keeps the picture's proportions even if scaleY differs.
        const CommonTypes::SizeF size{picture->renderingSizeX * t.scaleX, picture->renderingSizeY * t.scaleX};
        PerformOpForEachBead(element, [&](const PlacementAndAngle& p, unsigned index, unsigned) {
            if (chosen && int64_t(index) != chosen->second)
                return;
            canvas.DrawBead(handle,
                            {p.position.x * t.scaleX + t.offsetX - float(r.left),
                             p.position.y * t.scaleY + t.offsetY - float(r.top)},
                            p.angle, size);
        });
    }
    int32_t w = 0, h = 0;
    return canvas.FinishDrawImage(pixels, w, h);
}

} // namespace Graphics

void RenderBeads(Drawing::DibPmaRenderer& renderer, const BitmapFromDesignTransform& transform,
                 const RecreationParams::CEmbBeadParam& beads)
{
    RenderBeadsT(renderer, transform, beads);
}

} // namespace QorSoftware::Qh4
