/*
 * Keeps the stitches of recently sewn pattern fills and gives them back when an equal key comes
 * again. Eligible filters the outlines and Hash condenses a key; Find and Store both compare that
 * hash before the full key, so each must be handed the hash of the key it gets. Every thread has
 * its own store, and only the on/off switch is shared, hence the atomic.
 */
#include "CanFileManager/CreateStitches/PatternFillReuse.h"

#include <atomic>
#include <cstdlib>

namespace ShapeListObjects {

namespace {

constexpr int32_t kCornerType = 1;
std::atomic<bool> g_reuseEnabled{true};

bool Within(PointI p)
{
    return std::abs(int64_t(p.x)) < CPatternFillReuse::kCoordinateLimit &&
           std::abs(int64_t(p.y)) < CPatternFillReuse::kCoordinateLimit;
}

} // namespace

bool CPatternFillReuse::Eligible(const std::vector<PointI>& turned, const std::vector<int32_t>& types, PointI centre,
                                 PointI tileOrigin)
{
    if (turned.empty() || turned.size() > kMaxOutlinePoints || types.size() != turned.size() || !Within(centre) ||
        !Within(tileOrigin))
        return false;
    for (size_t i = 0; i < turned.size(); ++i)
        if (types[i] != kCornerType || !Within(turned[i]))
            return false;
    return true;
}

uint64_t CPatternFillReuse::Hash(const PatternFillKey& key)
{
    // The point types are not mixed in: keys that differ only there share a hash and are told
    // apart by the key comparison in Find.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int64_t v) {
        h ^= uint64_t(v);
        h *= 1099511628211ull;
    };
    for (const PointI& p : key.points) {
        mix(p.x);
        mix(p.y);
    }
    for (int32_t c : key.counts)
        mix(c);
    for (int64_t v : {int64_t(key.tileOrigin.x), int64_t(key.tileOrigin.y), int64_t(key.startIndex),
                      int64_t(key.endIndex), int64_t(key.angle), int64_t(key.compensation), int64_t(key.pattern),
                      int64_t(key.density), int64_t(key.underlay)})
        mix(v);
    return h;
}

const ReusedPatternFill* CPatternFillReuse::Find(const PatternFillKey& key, uint64_t hash) const
{
    for (const ReusedPatternFill& fill : m_fills) {
        if (fill.hash != hash || !(fill.key == key))
            continue;
        QorSoftware::FillPatternImpl now;
        now.SetUpPattern(fill.patternNumber, key.density, fill.patternSize, fill.patternOrigin);
        // Store keeps one entry per key, so a changed pattern ends the search here.
        if (!(now.GetBitmap() == fill.patternMap))
            return nullptr;
        ++m_reused;
        // Points into m_fills: a later Store may overwrite or move the entry.
        return &fill;
    }
    return nullptr;
}

void CPatternFillReuse::Store(ReusedPatternFill fill)
{
    if (fill.needlePoints.size() > kMaxStitches || fill.patternMap.GetBits().size() > kMaxPatternBytes)
        return;
    // A fill whose pattern has changed since is sewn anew and takes its old place.
    for (ReusedPatternFill& old : m_fills)
        if (old.hash == fill.hash && old.key == fill.key) {
            old = std::move(fill);
            return;
        }
    if (m_fills.size() < kReusedFills) {
        m_fills.push_back(std::move(fill));
        return;
    }
    // m_next moves only here, so the first fill replaced is slot 0, then slot 1, wrapping after
    // 255.
    m_fills[m_next] = std::move(fill);
    m_next = (m_next + 1) % kReusedFills;
}

CPatternFillReuse* CPatternFillReuse::ForThisThread()
{
    thread_local CPatternFillReuse reuse;
    return g_reuseEnabled.load() ? &reuse : nullptr;
}

void CPatternFillReuse::SetEnabled(bool enabled) { g_reuseEnabled.store(enabled); }

} // namespace ShapeListObjects
