/*
 * Sizes the slit of a buttonhole by choosing how often its column stitches repeat. For each
 * density a table maps whole-millimetre slit sizes to column counts; it is built on first use from
 * the bars' measured extents, the slit factors and the scale limits. User steps, density changes
 * and fabric changes all end in slitSizeSet, which looks up the count and writes the repetitions
 * into the part list. The size the user asked for is remembered apart from the measured slit, so
 * later refits aim at the same target. Properties must be up to date before the slit, the density
 * or the per-part extents are read.
 */
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Seamio/Framework/LogError.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Interfaces/ServiceLayer.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDButtonHole4PatternFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDButtonHole6PatternFactory)
SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDButtonHole7PatternFactory)

namespace {
using SeamioDetail::sub32;

// Lookup targets are whole millimetres; a target is met within this many um.
constexpr unsigned int kMillimetre = 1000;
// Half a target's spacing: the window is half open, so neighbouring targets never claim the same
// size. A slit of 5500 belongs to 6000, not to 5000.
constexpr int kTargetTolerance = 500;
constexpr int kNoDifference = 0x7FFFFFFF;
// Columns tried while one slit-size table is built. A real buttonhole needs a few
// hundred (its longest slit over the density's spacing); deductions and limits that
// are not a real buttonhole's would otherwise walk every column length up to 2^31 for
// each of millions of sizes.
constexpr long long kMaxSlitLookupSteps = 1 << 16;

// The part of a bar of this length that does not lie in the slit.
int barDeduction(int length, unsigned int factor)
{
    // A factor of 0 deducts the whole bar and a factor of SDS_SLIT_FACTOR_WHOLE deducts nothing.
    // At half of the whole, a bar of 2000 um costs the slit 1000 um.
    Fraction outside(static_cast<int>(SDS_SLIT_FACTOR_WHOLE - factor), static_cast<int>(SDS_SLIT_FACTOR_WHOLE));
    return outside * length;
}

int magnitude(int v) { return v < 0 ? sub32(0, v) : v; }
} // namespace

// ---- work set ----

SDS_ButtonHolePatternWorkSet::SDS_ButtonHolePatternWorkSet(unsigned int id, SDS_PatternWorkSet const* parent)
    : SDS_PartPatternWorkSet(id, parent)
{
    // A root has nobody to inherit from, so it holds both factors itself and the climb in factor()
    // ends here.
    if (!parent) {
        m_holdsLower = m_holdsUpper = true;
        // A fabric's work set reads these through its root.
        SD_PATTERN_STATIC_PARAMETERS p = GetStaticParameters();
        p.densityMax = SDS_BUTTONHOLE_DENSITY_MAX;
        SetStaticParameters(p, 0);
    }
}

SDS_ButtonHolePatternWorkSet::SDS_ButtonHolePatternWorkSet(SDS_ButtonHolePatternWorkSet const* source,
    SDS_PatternWorkSet const* parent)
    : SDS_PartPatternWorkSet(source, parent)
{
    if (!source) {
        LogError("SDS_ButtonHolePatternWorkSet", 57, "src == NULL");
        return;
    }
    m_lowerFactor = source->m_lowerFactor;
    // The held flags travel with the values: a factor the source inherited is still looked up
    // through the parent of the copy rather than frozen at the value the source saw.
    m_holdsLower = source->m_holdsLower;
    m_upperFactor = source->m_upperFactor;
    m_holdsUpper = source->m_holdsUpper;
}

unsigned int SDS_ButtonHolePatternWorkSet::factor(unsigned int SDS_ButtonHolePatternWorkSet::*value,
    bool SDS_ButtonHolePatternWorkSet::*held, unsigned int* holder) const
{
    // The nearest work set that holds the value wins, starting with this one. When none does, the
    // result is 0 and holder is left untouched, which GetCurrentFabricDataStatus relies on.
    for (const SDS_ButtonHolePatternWorkSet* w = this; w; w = w->parent()) {
        if (w->*held) {
            if (holder) *holder = w->GetId();
            return w->*value;
        }
    }
    return 0;
}

unsigned int SDS_ButtonHolePatternWorkSet::GetSlitLowerSizeFactor(unsigned int* holder) const
{
    return factor(&SDS_ButtonHolePatternWorkSet::m_lowerFactor, &SDS_ButtonHolePatternWorkSet::m_holdsLower, holder);
}

unsigned int SDS_ButtonHolePatternWorkSet::GetSlitUpperSizeFactor(unsigned int* holder) const
{
    return factor(&SDS_ButtonHolePatternWorkSet::m_upperFactor, &SDS_ButtonHolePatternWorkSet::m_holdsUpper, holder);
}

// ---- pattern ----

SDS_ButtonHolePattern::SDS_ButtonHolePattern(unsigned short sdType)
    : Kind(sdType, new SDS_ButtonHolePatternWorkSet(0u, nullptr))
{
    resetSlitSizeLookup();
}

SDS_ButtonHolePattern::SDS_ButtonHolePattern(SDS_ButtonHolePattern const* source) : Kind(source)
{
    resetSlitSizeLookup();
    if (!source) return;
    m_slitSize = source->m_slitSize;
    m_userSetColumnLength = source->m_userSetColumnLength;
    m_lookup = source->m_lookup;
}

// There is one table per density step, and an empty table means not built yet. The outer vector
// must keep this length, because the density is used as an index into it.
void SDS_ButtonHolePattern::resetSlitSizeLookup() { m_lookup.assign(SDS_DENSITY_STEPS, SlitSizeLookup()); }

void SDS_ButtonHolePattern::SetSlitLowerSizeFactor(unsigned int factor)
{
    if (SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet()) w->SetSlitLowerSizeFactor(factor);
    m_propertiesOutdated = 1;
}

void SDS_ButtonHolePattern::SetSlitUpperSizeFactor(unsigned int factor)
{
    if (SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet()) w->SetSlitUpperSizeFactor(factor);
    m_propertiesOutdated = 1;
}

void SDS_ButtonHolePattern::SetUserSettings(SD_SETTING s)
{
    Kind::SetUserSettings(s);
    m_propertiesOutdated = 1;
}

void SDS_ButtonHolePattern::SetSettings(SD_SETTING s)
{
    Kind::SetSettings(s);
    markOutdated();
}

void SDS_ButtonHolePattern::SetScaleSettings(SD_SCALE_SETTINGS s)
{
    Kind::SetScaleSettings(s);
    markOutdated();
}

void SDS_ButtonHolePattern::SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS p)
{
    Kind::SetStaticParameters(p);
    markOutdated();
}

unsigned int SDS_ButtonHolePattern::GetControllableProperties() const
{
    return balanceControls(SDS_STATUS_BUTTONHOLE_CONTROLLABLE);
}

unsigned int SDS_ButtonHolePattern::GetCurrentFabricDataStatus() const
{
    unsigned int status = Kind::GetCurrentFabricDataStatus();
    SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet();
    if (!w) return status;
    // Both start as an id that cannot be this work set's own, so a lookup that finds no holder
    // does not look like a match. The status bit is then set if either factor is held here rather
    // than inherited.
    unsigned int upper = ~w->GetId(), lower = ~w->GetId();
    w->GetSlitUpperSizeFactor(&upper);
    w->GetSlitLowerSizeFactor(&lower);
    if (upper == w->GetId() || lower == w->GetId()) status |= SDS_FABRIC_STATUS_SLIT_FACTORS;
    return status;
}

int SDS_ButtonHolePattern::GetPartSize(unsigned int part) const
{
    ensureProperties();
    // Parts are numbered from 1; 0 and numbers past the last part give 0. The result is signed,
    // negative for a part that ends at a lower Y than it began.
    if (part == 0 || part > itsSDS_PatternPropertiesPart.size()) return 0;
    return itsSDS_PatternPropertiesPart[part - 1]->GetGeometricProperties().endY;
}

unsigned int SDS_ButtonHolePattern::GetSlitLowerSizeFactor() const
{
    SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet();
    return w ? w->GetSlitLowerSizeFactor() : 0;
}

unsigned int SDS_ButtonHolePattern::GetSlitUpperSizeFactor() const
{
    SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet();
    return w ? w->GetSlitUpperSizeFactor() : 0;
}

int SDS_ButtonHolePattern::GetSlitSize() const
{
    ensureProperties();
    return static_cast<int>(m_slitSize);
}

int SDS_ButtonHolePattern::GetUserSetColumnLength() const
{
    if (m_userSetColumnLength == kNotMeasured) return static_cast<int>(kNotMeasured);
    // Takes the bars' share off the remembered slit size, leaving the bare column. With a size of
    // 16000 and allowances of 300 at both ends the column is 15400. The allowances are the ones
    // constructSlitSizeLookup stored last.
    return sub32(sub32(static_cast<int>(m_userSetColumnLength), m_upperBarAllowance), m_lowerBarAllowance);
}

// Takes the next larger table size unless the sum hits one exactly: 15900 + 1000 gives 16900 and,
// if the table has it, 17000.
int SDS_ButtonHolePattern::SlitSizeInc(unsigned int step) { return slitSizeSet(m_slitSize + step, true, true); }

int SDS_ButtonHolePattern::SlitSizeDec(unsigned int step)
{
    // A step larger than the slit would wrap the unsigned size. Asking for 0 and searching upwards
    // gives the smallest size in the table instead. Other steps search downwards: 15900 - 1000
    // gives 14900 and then 14000.
    if (m_slitSize < step) return slitSizeSet(0, true, true);
    return slitSizeSet(m_slitSize - step, false, true);
}

void SDS_ButtonHolePattern::SlitSizeLimit(unsigned int step, int& atLower, int& atUpper)
{
    SD_GEOMETRIC_PROPERTIES G = GetGeometricProperties();
    SD_SCALE_SETTINGS C = GetScaleSettings();
    SD_SETTING U = GetUserSettings();
    unsigned int length = static_cast<unsigned int>(sub32(G.maxY, G.minY));
    // A density past the table, such as one not set yet, is read as the last step.
    unsigned int spacing = static_cast<unsigned int>(SDS_DENSITY_INFO_TABLE[std::min<int>(U.density, SDS_DENSITY_STEPS - 1)]);
    // The step is rounded up to whole column stitches, since the column cannot grow by less. A
    // step of 1000 at a spacing of 400 gives n = 3 and a delta of 1200.
    unsigned int n = (step + spacing - 1) / spacing;
    unsigned int delta = spacing * n;
    atLower = length - delta < C.lengthMin ? 1 : 0;
    atUpper = C.lengthMax < length + delta ? 1 : 0;
    if (atLower) return;
    for (const SD_PART_DATA* part : parts()) {
        // A column with n repetitions or fewer would have none left after the step, so it is at
        // its lower limit even if the length alone would allow more.
        if (SDS_IsProgrammableScalable(*part) && part->numberOfRepetitions <= n) atLower = 1;
    }
}

void SDS_ButtonHolePattern::DensityLimit(int& low, int& high) const
{
    ensureProperties();
    SDS_PartPattern::DensityLimit(low, high);
}

int SDS_ButtonHolePattern::densityStep(SDS_PATTERN_OPERATION operation)
{
    if (!densityOperation(operation)) return 0;
    // Without a size from the user, the present slit becomes the target. It is stored once and the
    // refit below does not overwrite it, so rounding does not add up over several density steps.
    if (m_userSetColumnLength == kNotMeasured) m_userSetColumnLength = static_cast<unsigned int>(GetSlitSize());
    return slitSizeSet(m_userSetColumnLength, true, false);
}

int SDS_ButtonHolePattern::SelectFabric(SD_FABRIC fabric, int)
{
    unsigned int previous = 0;
    int result = 0;
    if (!switchFabric(fabric, previous, result)) return result;
    mergeFabricSettings(previous, getItsCurrentWorkSet()->GetId());
    markOutdated();
    m_slitSize = kNotMeasured;
    // The tables were built from the previous fabric's factors and scale limits, so they must go
    // before the refit below looks anything up.
    resetSlitSizeLookup();
    if (m_userSetColumnLength != kNotMeasured) {
        // The refit passes false for byUser and leaves the remembered size alone. The scale
        // default is then set to that size, not to the nearest one the new fabric's table offers.
        unsigned int length = m_userSetColumnLength;
        slitSizeSet(length, true, false);
        SD_SCALE_SETTINGS C = GetScaleSettings();
        C.lengthDefault = length;
        SetScaleSettings(C);
    }
    notifyPropertyStatusChanged(SDS_STATUS_EVERYTHING);
    return 1;
}

ifcSDStitchIterator* SDS_ButtonHolePattern::CreateStitchIterator(unsigned int mode)
{
    ifcSDStitchIterator* iterator = Kind::CreateStitchIterator(mode);
    if (iterator) iterator->SetAutoRefreshMode(SDS_AUTO_REFRESH_BUTTONHOLE);
    return iterator;
}

bool SDS_ButtonHolePattern::columnFeed(const SD_PART_DATA& part, int& feed) const
{
    RCPtr<SDC_StitchDataContainer> container;
    if (!itsSDS_PartPatternHelper->GetStitchData(stitchData(), part.stitchDataNumber, container)) return false;
    // One stitch repeat as stored in the data, without its sign, so columns running up and down
    // can be compared with the same positive length.
    feed = magnitude(container->GetGeometricProperties().endY);
    return true;
}

// Measures the stitch spacing by comparing two columns taken to be equally long: the first
// repeatable one with fixed Y gives the length, the first scalable one divides it by its count.
// For example, 50 repeats of 300 um make 15000, and 75 scalable repeats over that length give a
// step of 200 um. If the length cannot be measured or comes to 0, the default density is used.
unsigned char SDS_ButtonHolePattern::derivedDensity(const SDS_PartDataList& L, const SDS_StitchDataList& S) const
{
    long long run = 0;
    for (const SD_PART_DATA* part : L) {
        if (part->notRepeatable || !part->scaleYDisabled) continue;
        RCPtr<SDC_StitchDataContainer> container;
        if (itsSDS_PartPatternHelper->GetStitchData(S, part->stitchDataNumber, container)) {
            // Widened before multiplying, as feed times repetitions may exceed 32 bits.
            run = static_cast<long long>(container->GetGeometricProperties().endY) * part->numberOfRepetitions;
        }
        break;
    }
    if (run == 0) return SDS_BUTTONHOLE_DENSITY_DEFAULT;
    for (const SD_PART_DATA* part : L) {
        if (part->notRepeatable || part->scaleYDisabled) continue;
        // A column of no repetitions gives no stitch step to measure.
        if (part->numberOfRepetitions == 0) return SDS_BUTTONHOLE_DENSITY_DEFAULT;
        float step = static_cast<float>(run) / static_cast<float>(part->numberOfRepetitions);
        return static_cast<unsigned char>(findDensityIndex(FloatingPointUtility::ToInt32(step)));
    }
    return SDS_BUTTONHOLE_DENSITY_DEFAULT;
}

void SDS_ButtonHolePattern::updateProperties()
{
    SDS_PatternWorkSet* ws = getItsCurrentWorkSet();
    if (!ws) return;
    const SDS_PartDataList& L = parts();
    const SDS_StitchDataList& S = stitchData();
    SD_SETTING settings = ws->GetSettings();
    SD_SETTING user = ws->GetUserSettings();
    // Runs before the base class computes the properties, so that they are calculated with a real
    // density. Values that are already set are kept; only missing ones are filled in.
    if (needToCalculateDensity(settings, user)) {
        unsigned char d = derivedDensity(L, S);
        if (settings.density == SD_DENSITY_NOT_SET) settings.density = d;
        if (user.density == SD_DENSITY_NOT_SET) {
            user.density = d;
            user.length = SD_SIZE_NOT_SET;
        }
        ws->SetSettings(settings, 1);
        ws->SetUserSettings(user, 1);
    }
    SDS_PartPattern::updateProperties();
    settings = ws->GetSettings();
    user = ws->GetUserSettings();
    // Second attempt for a density that is still missing: it is read from the scaled feed of the
    // repeatable, scalable columns. The base calculation is then repeated, because its first
    // result was made without that density.
    if (user.density == SD_DENSITY_NOT_SET || settings.density == SD_DENSITY_NOT_SET) {
        if (user.density == SD_DENSITY_NOT_SET) {
            bool first = true;
            for (const SD_PART_DATA* part : L) {
                if (part->notRepeatable || part->scaleYDisabled) continue;
                RCPtr<SDC_StitchDataContainer> container;
                if (!itsSDS_PartPatternHelper->GetStitchData(S, part->stitchDataNumber, container)) continue;
                auto e = static_cast<unsigned char>(findDensityIndex(m_lengthScale * container->GetGeometricProperties().endY));
                // Columns may disagree, and the smallest density index among them wins. The first
                // flag is needed because the unset marker is not a value to compare with.
                if (first || e < user.density) user.density = e;
                first = false;
            }
            user.length = SD_SIZE_NOT_SET;
        }
        if (settings.density == SD_DENSITY_NOT_SET) {
            settings.density = user.density;
            ws->SetSettings(settings, 1);
        }
        ws->SetUserSettings(user, 1);
        SDS_PartPattern::updateProperties();
    }
    SD_GEOMETRIC_PROPERTIES G = getItsSDS_PatternProperties()->GetGeometricProperties();
    // Starts as the full height of the pattern, bars included; calculateSlitSize then takes off
    // what lies outside the slit.
    m_slitSize = static_cast<unsigned int>(sub32(G.maxY, G.minY));
    calculateSlitSize(L, m_slitSize);
}

void SDS_ButtonHolePattern::calculateSlitSize(const SDS_PartDataList& L, unsigned int& slitSize) const
{
    SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet();
    if (!w) return;
    int feed = 0;
    bool upperDone = false, lowerDone = false;
    for (std::size_t i = 0; i < L.size() && i < itsSDS_PatternPropertiesPart.size(); ++i) {
        SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternPropertiesPart[i]->GetGeometricProperties();
        if (!SDS_IsBar(*L[i])) {
            // The sign of the last column's end tells which end the next bar closes: negative for
            // the upper one, positive for the lower one. With a height of 20000 and two bars of
            // 1000 at half factors, the slit is 20000 - 500 - 500 = 19000.
            feed = g.endY;
            continue;
        }
        int length = sub32(g.maxY, g.minY);
        // Only the first bar after each column direction closes the slit.
        if (feed < 0 && !upperDone) {
            slitSize -= static_cast<unsigned int>(barDeduction(length, w->GetSlitUpperSizeFactor()));
            upperDone = true;
        } else if (feed > 0 && !lowerDone) {
            slitSize -= static_cast<unsigned int>(barDeduction(length, w->GetSlitLowerSizeFactor()));
            lowerDone = true;
        }
    }
}

// Builds the table for one density by lengthening a column stitch by stitch and noting which count
// comes closest to each whole millimetre. It also stores both bar allowances. The result is true
// only if at least one size was found.
bool SDS_ButtonHolePattern::constructSlitSizeLookup(unsigned int d)
{
    SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet();
    if (d >= SDS_DENSITY_STEPS || !w || !w->GetPartData() || !w->GetStitchData()) return false;
    ensureProperties();
    const SDS_PartDataList& L = *w->GetPartData();
    int remembered = 0, F = 0;
    int upperDeduction = 0, upperExtent = 0, lowerDeduction = 0, lowerExtent = 0;
    bool upperDone = false, lowerDone = false;
    for (std::size_t i = 0; i < L.size() && i < itsSDS_PatternPropertiesPart.size(); ++i) {
        const SD_PART_DATA& part = *L[i];
        SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternPropertiesPart[i]->GetGeometricProperties();
        // The first non-scalable column with a feed other than 0 supplies F, the fixed repeat
        // length that the size formulas round to.
        if (F == 0 && SDS_IsProgrammableNonScalable(part) && !columnFeed(part, F)) return false;
        if (!SDS_IsBar(part)) {
            remembered = g.endY;
            continue;
        }
        int length = sub32(g.maxY, g.minY);
        if (remembered < 0 && !upperDone) {
            upperDeduction = barDeduction(length, w->GetSlitUpperSizeFactor());
            // The upper bar reaches towards negative Y and the lower one towards positive Y, so
            // they are measured by minY and maxY. The allowance is what the bar adds to the slit
            // beyond the column.
            upperExtent = magnitude(g.minY);
            m_upperBarAllowance = sub32(upperExtent, upperDeduction);
            upperDone = true;
            // The size formulas count on an upper bar that ends at the level where it began; with
            // any other bar no table is made.
            if (g.endY != 0) return false;
        } else if (remembered > 0 && !lowerDone) {
            lowerDeduction = barDeduction(length, w->GetSlitLowerSizeFactor());
            lowerExtent = magnitude(g.maxY);
            m_lowerBarAllowance = sub32(lowerExtent, lowerDeduction);
            lowerDone = true;
        }
    }
    // Without a non-scalable column the kinds that step by it measure every
    // column as 0: no size is ever reached.
    if (needsColumnFeed() && F == 0) {
        LogError("SDS_ButtonHolePattern", 420, "no non-scalable column to fit the slit with");
        return false;
    }
    SD_SCALE_SETTINGS C = w->GetScaleSettings();
    unsigned long long low = static_cast<unsigned long long>(C.lengthMin) + kTargetTolerance;
    // Rounds the lower limit to the nearest millimetre, but never to a target of 0: a minimum of
    // 2600 starts at 3 mm, one of 2499 at 2 mm.
    unsigned long long first = low < kMillimetre ? 1 : low / kMillimetre;
    unsigned long long last = (static_cast<unsigned long long>(C.lengthMax) + kTargetTolerance) / kMillimetre;
    const long long spacing = SDS_DENSITY_INFO_TABLE[d];
    SlitSizeLookup entry;
    long long previous = 0;
    long long steps = 0;
    for (unsigned long long m = first; m < last && steps < kMaxSlitLookupSteps; ++m) {
        const long long target = static_cast<long long>(m * kMillimetre);
        // Column lengths are 32-bit: no slit beyond them can be fitted.
        if (target > INT_MAX - kTargetTolerance) break;
        int best = kNoDifference;
        long long bestCount = 0;
        // Goes on from the count of the last matched target, because larger slits need longer
        // columns. This spares a walk from zero and keeps two targets from sharing a count. A
        // target without a match leaves the starting point where it was.
        long long k = previous;
        long long position = spacing * k;
        bool matched = false;
        for (;;) {
            ++k;
            position += spacing;
            if (position > INT_MAX || ++steps > kMaxSlitLookupSteps) break;
            long long size = slitSizeGet(static_cast<int>(position), upperDeduction, upperExtent, lowerDeduction,
                lowerExtent, 0, F);
            // Short columns may be eaten up by the bar deductions; the walk goes on until
            // something of the slit is left.
            if (size < 1) continue;
            long long difference = size - target;
            if (difference >= -kTargetTolerance && difference < kTargetTolerance) {
                matched = true;
                // Strictly closer, so the shorter column wins a tie. Without bars, at a spacing of
                // 400 and a target of 5000, count 12 gives 4800 and count 13 gives 5200: 12 is
                // kept. Count 14 gives 5600, past the window, and ends the search.
                if (std::llabs(difference) < std::abs(best)) {
                    best = static_cast<int>(difference);
                    bestCount = k;
                }
            }
            if (size > target + kTargetTolerance) break;
        }
        // A target that no column comes near enough to gets no entry, so the table may have gaps
        // and lookups must cope with them.
        if (matched) {
            entry.emplace(static_cast<unsigned int>(target), static_cast<unsigned int>(bestCount));
            previous = bestCount;
        }
    }
    if (steps > kMaxSlitLookupSteps)
        LogError("SDS_ButtonHolePattern", 421, "slit sizes beyond what a buttonhole can reach; the table stops there");
    bool found = !entry.empty();
    m_lookup[d] = std::move(entry);
    return found;
}

// Finds the column count for a slit size and rewrites size to the entry used. With entries 5000
// and 6000, a request for 5400 becomes 6000 when searching upwards and 5000 when searching
// downwards. If there is no entry in the wanted direction, the result is 0 and size, count and the
// remembered size stay as they were.
int SDS_ButtonHolePattern::getBestSlitSizeMatch(unsigned int d, bool nextLarger, bool remember, unsigned int& size,
    unsigned int& count)
{
    if (d >= SDS_DENSITY_STEPS) return 0;
    if (m_lookup[d].empty() && !constructSlitSizeLookup(d)) return 0;
    const SlitSizeLookup& entry = m_lookup[d];
    bool found = false;
    auto exact = entry.find(size);
    if (exact != entry.end()) {
        count = exact->second;
        found = true;
    } else if (nextLarger) {
        auto larger = entry.upper_bound(size);
        if (larger != entry.end()) {
            size = larger->first;
            count = larger->second;
            found = true;
        }
    } else {
        // The nearest smaller entry; above them all, the largest count for the size asked.
        auto below = entry.lower_bound(size);
        if (below != entry.begin()) {
            --below;
            count = below->second;
            found = true;
            // Past the largest entry the count is capped but the size asked is kept. With 6000 as
            // the last entry, a request for 7000 uses the count for 6000 and still reports 7000.
            if (std::next(below) != entry.end()) size = below->first;
        }
    }
    if (found && remember) m_userSetColumnLength = size;
    return found ? 1 : 0;
}

// Fits the columns to a slit size. With byUser the request is a new wish: it is stored as the
// scale default as asked, and the matched size is remembered. Without it this is a refit to a size
// already remembered, and neither is touched.
int SDS_ButtonHolePattern::slitSizeSet(unsigned int size, bool nextLarger, bool byUser)
{
    SDS_ButtonHolePatternWorkSet* w = currentButtonHoleWorkSet();
    SDS_PartDataList* list = w ? w->GetPartDataForChange() : nullptr;
    if (!list || !w->GetStitchData()) return 0;
    // The density may still be the data's to derive.
    ensureProperties();
    unsigned int d = GetUserSettings().density;
    if (byUser) {
        SD_SCALE_SETTINGS C = GetScaleSettings();
        C.lengthDefault = size;
        SetScaleSettings(C);
        setScaleSettingsToFabric(C, -1);
    }
    unsigned int count = 0;
    int match = getBestSlitSizeMatch(d, nextLarger, byUser, size, count);
    if (!match) return 0;
    // The common length that all the programmable columns are to cover, in the same unit as the
    // feeds.
    long long columnLength = static_cast<long long>(SDS_DENSITY_INFO_TABLE[d]) * count;
    // Every non-scalable column is checked before any part changes, so a
    // failure leaves the pattern as it was.
    std::vector<unsigned int> counts(list->size(), 0);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const SD_PART_DATA& part = *(*list)[i];
        if (SDS_IsProgrammableScalable(part)) counts[i] = count;
        else if (SDS_IsProgrammableNonScalable(part)) {
            int F = 0;
            if (!columnFeed(part, F) || F == 0) return 0;
            // A non-scalable column keeps its own stitch length, so it gets a count that
            // approximates the common length: 15 stitches of 400 make 6000, which is 3 repeats of
            // 2000. The check above keeps a feed of 0 out of the division.
            int n = FloatingPointUtility::ToInt32(static_cast<float>(columnLength) / static_cast<float>(F));
            counts[i] = n < 0 ? 0u : static_cast<unsigned int>(n);
        }
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        SD_PART_DATA& part = *(*list)[i];
        if (SDS_IsProgrammableScalable(part) || SDS_IsProgrammableNonScalable(part)) part.numberOfRepetitions = counts[i];
    }
    markOutdated();
    SD_SETTING U = GetUserSettings();
    // The length now follows from the repetitions, so an explicit user length must not stay in
    // force beside them.
    U.length = SD_SIZE_NOT_SET;
    getItsCurrentWorkSet()->SetUserSettings(U, 0);
    notifyPropertyStatusChanged(byUser ? SDS_STATUS_SLIT_BY_USER : SDS_STATUS_SLIT_REFIT);
    return match;
}

// ---- kinds ----

int SDS_ButtonHolePattern4Part::Size(int P, int uD, int uE, int lD, int lE, int, int)
{
    // Both columns can match exactly here, so F plays no part: a column of 6000 with bar extents
    // of 800 and deductions of 400 gives 6800.
    return sub32(sub32(SeamioDetail::add32(SeamioDetail::add32(P, uE), lE), uD), lD);
}

namespace {
// The column in whole repetitions of F (a half rounding up, never 0), and what
// the column is longer (> 0) or shorter (< 0) than that.
void wholeRepetitions(int P, int F, int& R, int& diff)
{
    // R is a length, not a count. With F = 2500, a P of 6000 gives R = 5000 and diff = 1000, while
    // 7000 gives R = 7500 and diff = -500. Callers rule out F = 0 beforehand, as it is the
    // divisor.
    unsigned int f = static_cast<unsigned int>(F);
    unsigned int r = (f / 2 + static_cast<unsigned int>(P)) / f * f;
    R = r == 0 ? 1 : static_cast<int>(r);
    diff = sub32(P, R);
}
} // namespace

int SDS_ButtonHolePattern6Part::Size(int P, int uD, int uE, int lD, int lE, int, int F)
{
    if (F == 0) return 0;
    int R = 0, diff = 0;
    wholeRepetitions(P, F, R, diff);
    // With extents of 800, deductions of 400 and F = 2500, a P of 7000 gives 6700 + 500 + 800 =
    // 8000, the lower extent being used up by twice the difference. A P of 6000 gives 4200 + 2000
    // + 800 = 7000, the upper extent being covered by the difference.
    long long base = static_cast<long long>(R) - uD - lD;
    long long size = base + uE + lE;
    if (diff < 0) {
        long long a = -static_cast<long long>(diff);
        size = base + a + uE + (2 * a < lE ? lE - 2 * a : 0);
    } else if (diff > 0) {
        size = base + 2LL * diff + lE + (diff < uE ? uE - diff : 0);
    }
    return SeamioDetail::wrap32(size);
}

int SDS_ButtonHolePattern7Part::Size(int P, int uD, int uE, int lD, int lE, int, int F)
{
    if (F == 0) return 0;
    int R = 0, diff = 0;
    wholeRepetitions(P, F, R, diff);
    long long base = static_cast<long long>(R) - uD - lD;
    long long size = base + uE + lE;
    // The mismatch and the bar at that end overlap, so the larger of the two counts, not their
    // sum. With the same extents, deductions and F as in the six-part kind, a P of 7000 gives 6700
    // + 800 + 800 = 8300 and a P of 6000 gives 4200 + 800 + 1000 = 6000.
    if (diff < 0) size = base + uE + std::max<long long>(-static_cast<long long>(diff), lE);
    else if (diff > 0) size = base + lE + std::max<long long>(diff, uE);
    return SeamioDetail::wrap32(size);
}

ifcSDPattern* SDS_ButtonHolePattern4Part::Clone()
{
    return static_cast<ifcSDButtonHolePatternCreate*>(new SDS_ButtonHolePattern4Part(this));
}

ifcSDPattern* SDS_ButtonHolePattern6Part::Clone()
{
    return static_cast<ifcSDButtonHolePatternCreate*>(new SDS_ButtonHolePattern6Part(this));
}

ifcSDPattern* SDS_ButtonHolePattern7Part::Clone()
{
    return static_cast<ifcSDButtonHolePatternCreate*>(new SDS_ButtonHolePattern7Part(this));
}

void SDS_ButtonHolePattern4Part::SetNumberOfRepetitions(unsigned int part, unsigned int count)
{
    // The count must be in place first, since the slit is measured from it below.
    SDS_ButtonHolePattern::SetNumberOfRepetitions(part, count);
    // The fourth part is the column the user counts: its slit snaps to the lookup.
    constexpr unsigned int kCountedColumn = 4;
    if (part != kCountedColumn || !getItsCurrentWorkSet()) return;
    unsigned int size = static_cast<unsigned int>(GetSlitSize());
    unsigned int snapped = 0;
    // Only the size is wanted: it is remembered for later refits and becomes the fabric's default
    // length, while the count the user chose stays. A slit of 5800 is stored as 6000 if the table
    // has that entry; without a match the measured size is stored.
    getBestSlitSizeMatch(GetUserSettings().density, true, true, size, snapped);
    SD_SCALE_SETTINGS C = GetScaleSettings();
    C.lengthDefault = size;
    setScaleSettingsToFabric(C, -1);
}

ifcSDButtonHolePatternCreate* SDS_ButtonHole4PatternFactory::Create()
{
    // The class picks the size formula the tables are built with, so it has to be paired with the
    // matching type code, here and in the two factories below.
    return SDS_WithMachineBrand<ifcSDButtonHolePatternCreate>(new SDS_ButtonHolePattern4Part(SD_TYPE_BUTTONHOLE4));
}

ifcSDButtonHolePatternCreate* SDS_ButtonHole6PatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDButtonHolePatternCreate>(new SDS_ButtonHolePattern6Part(SD_TYPE_BUTTONHOLE6));
}

ifcSDButtonHolePatternCreate* SDS_ButtonHole7PatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDButtonHolePatternCreate>(new SDS_ButtonHolePattern7Part(SD_TYPE_BUTTONHOLE7));
}
