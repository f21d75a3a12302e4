/*
 * Keeps a density setting as a base value plus markers whose densities are multiples of that base,
 * and converts it to and from its binary forms. The setters take absolute densities, choose the
 * smallest as base and store the ratios, so base and markers have to change together. The mode
 * decides whether the marker threads are exposed and which two flags are stored. Both binary forms
 * share one Serialize and differ only in how a marker's thread is stored.
 */
#include "CanFileManager/DesignObjectsProperties.h"

#include "CanFileManager/ArchiverStreamAdapter.h"
#include "CanFileManager/ColourDataArchive.h"
#include "CanFileManager/ThreadColourLookup.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4/Emb/EmbThreadChunk.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects::Properties {

using QorSoftware::CBaseArchiver;
using QorSoftware::ELookupThread;
using QorSoftware::LookupThreadZorw;

// The base is already 2 from its member initializer, so the absolute densities 2 and 8 are stored
// as the ratios 1 and 4.
FillDensityData2::FillDensityData2()
{
    // Made in place from the built-in threads: every object starts with a record.
    markers.reserve(2);
    markers.push_back(FillDensityMarker{0, 0, 2.0f / float(baseDensity), LookupThreadZorw(ELookupThread::Gradient1)});
    markers.push_back(FillDensityMarker{1, 0, 8.0f / float(baseDensity), LookupThreadZorw(ELookupThread::Gradient2)});
}

// Only base and mode are replaced; the markers keep the constructor's ratios 1 and 4, whereas
// SetSingleDensity rewrites them.
FillDensityData2 FillDensityData2::FromSingleDensity(int32_t density)
{
    FillDensityData2 d;
    d.baseDensity = density;
    d.mode = SingleDensity;
    return d;
}

void FillDensityData2::Initialize(FillDensityMarker& marker, float position, float density, float halfway,
                                  const QorSoftware::Qh4::CEmbThread& thread)
{
    marker.position = position;
    marker.density = density;
    marker.halfway = halfway;
    marker.thread = thread;
}

void FillDensityData2::SetSingleDensity(int32_t density) { SetSingleDensity({density, density}); }

void FillDensityData2::SetSingleDensity(std::pair<int32_t, int32_t> densities)
{
    const int32_t d[2] = {densities.first, densities.second};
    SetMultiDensity(d, 2);
    // Set after SetMultiDensity, which leaves the mode at MultiDensity. The pair {6, 3} gives base
    // 3 and ratios 2 and 1, still in single mode.
    mode = SingleDensity;
}

uint32_t FillDensityData2::InternalThreadCount() const
{
    // Zero outside the colour mode, so InternalThreadAt and SetInternalThreadAt, which test
    // against this count, then refuse every index.
    return mode == MultiColour ? uint32_t(markers.size()) : 0;
}

QorSoftware::optional<QorSoftware::Qh4::CEmbThread> FillDensityData2::InternalThreadAt(uint32_t index) const
{
    if (index >= InternalThreadCount())
        return {};
    return markers[index].thread;
}

bool FillDensityData2::SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread)
{
    if (index >= InternalThreadCount())
        return false;
    markers[index].thread = thread;
    return true;
}

// For the values 4, 8, 6 the base becomes 4, the positions 0, 0.5 and 1, and the ratios 1, 2 and
// 1.5. Marker threads are replaced as well: the first gets Gradient1, the others Gradient2, so
// threads set earlier do not survive.
void FillDensityData2::SetMultiDensity(const int32_t* d, int32_t count)
{
    if (count <= 0 || !d)
        return;
    // A lone value is doubled because positions are divided by count - 1, which would be zero.
    if (count == 1) {
        const int32_t pair[2] = {d[0], d[0]};
        SetMultiDensity(pair, 2);
        mode = SingleDensity;
        return;
    }
    baseDensity = *std::min_element(d, d + count);
    mode = MultiDensity;
    markers.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Assigned over the marker's own thread, whose texts and list keep their room.
        const auto& thread = LookupThreadZorw(i == 0 ? ELookupThread::Gradient1 : ELookupThread::Gradient2);
        // With a smallest value of 0 there is nothing to be relative to.
        const float relative = baseDensity != 0 ? float(d[i]) / float(baseDensity) : 1.0f;
        Initialize(markers[size_t(i)], float(i) / float(count - 1), relative, 0, thread);
    }
}

// The limits are divided by the base because the markers hold ratios: with base 4 they are kept
// within 0.5 to 10. The base itself is not changed.
void FillDensityData2::FixDensityOutOfRange()
{
    if (baseDensity == 0)
        return;
    const float b = float(baseDensity);
    for (auto& m : markers)
        m.density = std::min(kMaxDensity / b, std::max(kMinDensity / b, m.density));
}

// The sort is not stable, so markers at equal positions may change places.
void FillDensityData2::SortByPosition() { std::sort(markers.begin(), markers.end(), CompareByPosition{}); }

// Rounds half away from zero: 1.0 is stored as 16384 and 0.5 as 8192. Sixteen bits hold -2 up to
// just under 2; a larger value keeps only its low bits, so 2.0 reads back as -2.
int16_t ToFixed14(float v)
{
    double x = double(v) * 16384.0;
    x = x > 0 ? x + 0.5 : x - 0.5;
    // Written as a negated range test because a NaN fails both comparisons and so lands here too.
    // The bounds also keep the cast to int32_t defined.
    if (!(x > -2147483648.0 && x < 2147483648.0))
        x = 0; // not a number or beyond any position; nothing sensible to keep
    return int16_t(uint16_t(uint32_t(int32_t(x))));
}

float FromFixed14(int16_t v) { return float(v) / 16384.0f; }

void FillDensityData2::SerializeCD(CBaseArchiver& ar) { Serialize(ar, ThreadForm::ColourData); }

void FillDensityData2::SerializeEmb(CBaseArchiver& ar) { Serialize(ar, ThreadForm::Chunk); }

void FillDensityData2::Serialize(CBaseArchiver& ar, ThreadForm form)
{
    if (ar.IsStoring()) {
        // The mode is stored as two flags: 0,0 for single, 1,0 for multi density and 1,1 for multi
        // colour.
        ar << int8_t(mode != SingleDensity ? 1 : 0) << int8_t(mode == MultiColour ? 1 : 0);
        ar << uint32_t(baseDensity) << uint32_t(markers.size());
        for (const auto& m : markers) {
            ar << ToFixed14(m.position) << ToFixed14(m.halfway) << m.density;
            if (form == ThreadForm::ColourData) {
                QorSoftware::Write(ar, QorSoftware::Qh4::ConvertEmbThreadToColourData(m.thread));
            } else {
                ShapeListObjects::Private::ArchiverAsStream stream(ar);
                QorSoftware::Qh4::SerializeWriteAsChunk(m.thread, stream);
            }
        }
        return;
    }
    int8_t multi = 0, colour = 0;
    ar.ReadT(multi, true);
    ar.ReadT(colour, true);
    // The second flag counts only when the first is set, so 0,1 is read as single density.
    mode = multi == 0 ? SingleDensity : colour != 0 ? MultiColour : MultiDensity;
    ar.Ri32(baseDensity, true);
    uint32_t count = 0;
    ar.ReadT(count, true);
    // Every marker needs its fields and a thread; a count the data cannot hold is
    // refused before the list is sized by it. A count that is negative as a signed
    // value (no writer makes one) is refused too: read as no markers, the markers'
    // bytes would be taken for the fields after them.
    const uint64_t leastEach = form == ThreadForm::ColourData ? 8 + QorSoftware::kColourDataLeastBytes : 8 + 1;
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause. In
    // the chunk form a marker needs at least 9 bytes, so 100 remaining bytes allow at most 11
    // markers. Mode and base density are already overwritten when this throws.
    if (int32_t(count) < 0 || count > ar.BytesRemaining() / leastEach)
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    const uint64_t wanted = count;
    markers.resize(wanted);
    for (uint64_t i = 0; i < wanted; ++i) {
        auto& m = markers[size_t(i)];
        int16_t position = 0, halfway = 0;
        ar.ReadT(position, true);
        ar.ReadT(halfway, true);
        m.position = FromFixed14(position);
        m.halfway = FromFixed14(halfway);
        ar.ReadT(m.density, true);
        if (form == ThreadForm::ColourData) {
            QorSoftware::ColourData record;
            QorSoftware::Read(ar, record);
            m.thread = QorSoftware::Qh4::ConvertColourDataToEmbThread(record);
        } else {
            // Reused markers still hold their former thread, so it is replaced by a fixed starting
            // thread before the chunk is read into it.
            m.thread = QorSoftware::Qh4::MakeSoldierBlue();
            ShapeListObjects::Private::ArchiverAsStream stream(ar);
            QorSoftware::Qh4::SerializeReadAsChunk(m.thread, stream);
        }
    }
}

} // namespace ShapeListObjects::Properties
