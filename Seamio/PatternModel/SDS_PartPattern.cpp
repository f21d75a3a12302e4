/*
 * Computes the extent, needle limits and start position of a pattern sewn as a row of parts, and
 * lets callers read and change those parts. The part and stitch-data lists live in the current
 * work set; the property sets held here are a cache over them, one per part plus a raw set
 * measured at scale 1. Changes to the parts call markOutdated(), and getters of measured values
 * call ensureProperties(), which runs updateProperties() while the flag is set. That pass measures
 * the raw pattern, derives both scales from the user settings, then lays the parts end to end.
 * Part numbers are 1-based, list positions 0-based.
 */
#include "Seamio/PatternModel/SDS_PartPattern.h"

#include <algorithm>
#include <cstdlib>

#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
const SDS_PartDataList kNoParts;
const SDS_StitchDataList kNoStitchData;
// Larger than or equal to the size of an int advance, so std::min() in updateProperties() replaces
// it with the first part measured; if it is still there afterwards, no part qualified.
constexpr int kNoReference = 0x7FFFFFFF;

// A scale below zero would turn the pattern round, so it is cut to 0: a user width of 5 with 10
// fixed and 80 scalable gives -5/80, which becomes 0/1.
Fraction nonNegative(int num, int den)
{
    Fraction f(num, den);
    return f < Fraction(0, 1) ? Fraction(0, 1) : f;
}
} // namespace

SDS_PartPattern::SDS_PartPattern()
    : itsSDS_PartPatternHelper(new SDS_PartPatternHelper()), itsSDS_PatternPropertiesRaw(new SDS_PatternProperties())
{
}

// Each per-part property set is copied into a new object, because the destructor deletes the sets
// through plain pointers and two patterns must not share one. A null source gives the same state
// as the default constructor.
SDS_PartPattern::SDS_PartPattern(SDS_PartPattern const* source)
    : SDS_Pattern(source),
      itsSDS_PartPatternHelper(new SDS_PartPatternHelper()),
      itsSDS_PatternPropertiesRaw(new SDS_PatternProperties())
{
    if (!source) return;
    for (const SDS_PatternProperties* p : source->itsSDS_PatternPropertiesPart) {
        itsSDS_PatternPropertiesPart.push_back(new SDS_PatternProperties(*p));
    }
    m_propertiesOutdated = source->m_propertiesOutdated;
    m_rawPropertiesOutdated = 1;
}

SDS_PartPattern::~SDS_PartPattern()
{
    for (SDS_PatternProperties* p : itsSDS_PatternPropertiesPart) delete p;
    itsSDS_PatternPropertiesPart.clear();
    delete itsSDS_PatternPropertiesRaw;
    delete itsSDS_PartPatternHelper;
}

SDS_PartPatternWorkSet* SDS_PartPattern::currentPartWorkSet() const
{
    return dynamic_cast<SDS_PartPatternWorkSet*>(getItsCurrentWorkSet());
}

// Falls back to a static empty list when there is no work set or no list, so callers can loop or
// ask for the size without a null test.
const SDS_PartDataList& SDS_PartPattern::parts() const
{
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    const SDS_PartDataList* list = w ? w->GetPartData() : nullptr;
    return list ? *list : kNoParts;
}

const SDS_StitchDataList& SDS_PartPattern::stitchData() const
{
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    const SDS_StitchDataList* list = w ? w->GetStitchData() : nullptr;
    return list ? *list : kNoStitchData;
}

// Lets const getters refresh the cache. The call is virtual, so a derived updateProperties() runs
// as well. The flag is cleared only at the end of the pass, so calling this from inside the pass
// before that point would recurse without end.
void SDS_PartPattern::ensureProperties() const
{
    if (m_propertiesOutdated) const_cast<SDS_PartPattern*>(this)->updateProperties();
}

unsigned int SDS_PartPattern::AddPartdata(SD_PART_DATA data)
{
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    if (!w) return 0;
    w->AddPartData(new SD_PART_DATA(data));
    // Keeps the property sets in step with the part list: entry i of one describes entry i of the
    // other. updateProperties() and the per-part getters pair them by index alone.
    itsSDS_PatternPropertiesPart.push_back(new SDS_PatternProperties());
    markOutdated();
    return 1;
}

// Only data.stitchData is read. The number in the record is ignored, and GetPartStitchdata()
// numbers the entries by their place in the list.
unsigned int SDS_PartPattern::AddPartStitchdata(SD_PART_STITCH_DATA data)
{
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    if (!w || !factory) return 0;
    w->AddStitchData(new RCPtr<SDC_StitchDataContainer>(factory->Create(data.stitchData)));
    markOutdated();
    return 1;
}

unsigned int SDS_PartPattern::GetNumberOfParts() const { return static_cast<unsigned int>(parts().size()); }

unsigned int SDS_PartPattern::GetNumberOfStitchData() const { return static_cast<unsigned int>(stitchData().size()); }

int SDS_PartPattern::GetPartData(unsigned int part, SD_PART_DATA& data) const
{
    const SDS_PartDataList& list = parts();
    // Here 0 is refused, unlike in the repetition methods, and data is left untouched when 0 is
    // returned.
    if (part == 0 || part > list.size()) return 0;
    data = *list[part - 1];
    return 1;
}

std::list<SD_PART_DATA> SDS_PartPattern::GetPartdata()
{
    std::list<SD_PART_DATA> out;
    for (const SD_PART_DATA* p : parts()) out.push_back(*p);
    return out;
}

std::list<SD_PART_STITCH_DATA> SDS_PartPattern::GetPartStitchdata()
{
    std::list<SD_PART_STITCH_DATA> out;
    unsigned int number = 1;
    for (const RCPtr<SDC_StitchDataContainer>* entry : stitchData()) {
        SD_PART_STITCH_DATA d;
        d.stitchDataNumber = number++;
        // An entry without a container is still listed with its number, so the numbers after it
        // stay in step with the list.
        if (entry->get()) d.stitchData = (*entry)->GetStitchDataInfo();
        out.push_back(d);
    }
    return out;
}

int SDS_PartPattern::GetStitchData(unsigned int number, RCPtr<SDC_StitchDataContainer>& container) const
{
    return itsSDS_PartPatternHelper->GetStitchData(stitchData(), number, container);
}

unsigned int SDS_PartPattern::GetNumberOfRepetitions(unsigned int part) const
{
    const SDS_PartDataList& list = parts();
    if (list.empty()) return 0;
    // Parts 0 and 1 both map to position 0, part 3 to position 2. Testing before subtracting keeps
    // the unsigned value from wrapping round at 0.
    std::size_t position = part <= 1 ? 0 : part - 1;
    if (position >= list.size()) return 0;
    return itsSDS_PartPatternHelper->GetNumberOfRepetitions(list, position);
}

// Changes the count of a part that may repeat on its own. A missing part is logged; a part that is
// not repeatable or is tied to another through associatedPart is left alone without a message.
void SDS_PartPattern::SetNumberOfRepetitions(unsigned int part, unsigned int count)
{
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    SDS_PartDataList* list = w ? w->GetPartDataForChange() : nullptr;
    std::size_t position = part <= 1 ? 0 : part - 1;
    if (!list || position >= list->size()) {
        LogError("SDS_PartPattern", 602, "Non existing part");
        return;
    }
    SD_PART_DATA* record = (*list)[position];
    if (record->notRepeatable != 0 || record->associatedPart != -1) return;
    markOutdated();
    SD_SETTING user = GetUserSettings();
    // With the stored length unset, the next updateProperties() does not squeeze the new number of
    // repetitions into the old length. It takes the computed length and stores that instead.
    user.length = SD_SIZE_NOT_SET;
    getItsCurrentWorkSet()->SetUserSettings(user, 0);
    record->numberOfRepetitions = count;
    notifyPropertyStatusChanged(SDS_STATUS_REPETITIONS);
}

int SDS_PartPattern::GetPartRepetitionSizeY(unsigned int part) const
{
    // m_lengthScale is only current after a refresh, and it is used below.
    ensureProperties();
    SD_PART_DATA record;
    if (!GetPartData(part, record)) return 0;
    // The part's own container: parts may share containers.
    RCPtr<SDC_StitchDataContainer> container;
    if (!GetStitchData(record.stitchDataNumber, container)) return 0;
    int endY = container->GetGeometricProperties().endY;
    // One repetition's advance along Y: an endY of 20 at a length scale of 3/2 gives 30, or 20 if
    // the part does not scale in Y. The sign of endY is kept.
    return record.scaleYDisabled == 0 ? m_lengthScale * endY : endY;
}

// Gives the direction bits as sewn. With the width mirrored, left and right change places in each
// of the two arrow pairs, and the remaining bits pass through.
int SDS_PartPattern::GetPartArrow(unsigned int part) const
{
    SD_PART_DATA record;
    if (!GetPartData(part, record)) return 0;
    unsigned char b = record.positionAndDirection;
    if (GetMirrorWidth()) {
        // The else matters: with two separate tests, a left bit just turned into right would be
        // turned back again.
        if (b & SD_ARROW_LEFT_1) b = static_cast<unsigned char>((b & ~(SD_ARROW_LEFT_1 | SD_ARROW_RIGHT_1)) | SD_ARROW_RIGHT_1);
        else if (b & SD_ARROW_RIGHT_1) b = static_cast<unsigned char>((b & ~(SD_ARROW_LEFT_1 | SD_ARROW_RIGHT_1)) | SD_ARROW_LEFT_1);
        if (b & SD_ARROW_LEFT_2) b = static_cast<unsigned char>((b & ~(SD_ARROW_LEFT_2 | SD_ARROW_RIGHT_2)) | SD_ARROW_RIGHT_2);
        else if (b & SD_ARROW_RIGHT_2) b = static_cast<unsigned char>((b & ~(SD_ARROW_LEFT_2 | SD_ARROW_RIGHT_2)) | SD_ARROW_LEFT_2);
    }
    return b;
}

SD_GEOMETRIC_PROPERTIES SDS_PartPattern::GetGeometricProperties() const
{
    ensureProperties();
    return SDS_Pattern::GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_PartPattern::GetDynamicProperties() const
{
    ensureProperties();
    return SDS_Pattern::GetDynamicProperties();
}

SD_GEOMETRIC_PROPERTIES SDS_PartPattern::GetGeometricProperties(unsigned int part) const
{
    ensureProperties();
    // Part 0 or a number past the end gives default-constructed properties, not an error.
    if (part == 0 || part > itsSDS_PatternPropertiesPart.size()) return SD_GEOMETRIC_PROPERTIES();
    return itsSDS_PatternPropertiesPart[part - 1]->GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_PartPattern::GetDynamicProperties(unsigned int part) const
{
    ensureProperties();
    if (part == 0 || part > itsSDS_PatternPropertiesPart.size()) return SD_DYNAMIC_PROPERTIES();
    return itsSDS_PatternPropertiesPart[part - 1]->GetDynamicProperties();
}

SD_GEOMETRIC_PROPERTIES SDS_PartPattern::GetRawGeometricProperties() const
{
    ensureProperties();
    return itsSDS_PatternPropertiesRaw->GetGeometricProperties();
}

unsigned int SDS_PartPattern::GetLength() const
{
    ensureProperties();
    SD_GEOMETRIC_PROPERTIES r = itsSDS_PatternPropertiesRaw->GetGeometricProperties();
    return static_cast<unsigned int>(m_lengthScale * sub32(r.maxY, r.minY));
}

unsigned int SDS_PartPattern::GetWidth() const
{
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    // Under width safety the answer is 0 whatever the parts measure, so it is given before any
    // refresh.
    if (GetMachineSettingsAwareness() && machine && machine->GetSDWidthSafetyMode()) return 0;
    ensureProperties();
    SD_GEOMETRIC_PROPERTIES r = itsSDS_PatternPropertiesRaw->GetGeometricProperties();
    return static_cast<unsigned int>(m_widthScale * sub32(r.maxX, r.minX));
}

unsigned int SDS_PartPattern::GetCurrentFabricDataStatus() const
{
    unsigned int status = SDS_Pattern::GetCurrentFabricDataStatus();
    SDS_PartPatternWorkSet* w = currentPartWorkSet();
    if (!w) return status;
    // The complement of an id can never equal the id, so the test below passes only if the call
    // itself wrote this work set's id. The status bit therefore says that the list was reported as
    // belonging to this set; the second block does the same for the stitch data.
    unsigned int owner = ~w->GetId();
    if (w->GetPartData(&owner) && owner == w->GetId()) status |= 0x100;
    owner = ~w->GetId();
    if (w->GetStitchData(&owner) && owner == w->GetId()) status |= 0x40;
    return status;
}

void SDS_PartPattern::NotifyWidthSafetyModeChanged(int mode)
{
    // Only the raw flag is set here, so the raw measurement is redone the next time
    // updateProperties() runs.
    if (GetMachineSettingsAwareness()) m_rawPropertiesOutdated = 1;
    SDS_Pattern::NotifyWidthSafetyModeChanged(mode);
}

// Works on the absolute feed, so backward advances find the same step as forward ones. The loop
// stops at the first entry not below the feed, or at the last entry, which keeps the index inside
// the table.
int SDS_PartPattern::findDensityIndex(int value)
{
    int a = std::abs(value);
    int i = 0;
    while (i <= SDS_DENSITY_STEPS - 2 && SDS_DENSITY_INFO_TABLE[i] < a) ++i;
    // Steps back if the entry before is strictly closer. Between entries of 10 and 14, a feed of
    // 11 goes back to 10, while 12 stays at 14.
    if (i > 0 && a - SDS_DENSITY_INFO_TABLE[i - 1] < SDS_DENSITY_INFO_TABLE[i] - a) --i;
    return i;
}

// Works out how far the start position must move so that two needles, d apart, fit in the needle
// range. The offset is the new centre, less the shift that scaling about the baseline causes, less
// the user's own start position.
void SDS_PartPattern::calculateTwinNeedleStartOffset(int d)
{
    int old = m_twinNeedleStartOffset;
    int ns = GetUserSettings().needleStartPos;
    const int range = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
    ensureProperties();
    SD_GEOMETRIC_PROPERTIES R = itsSDS_PatternPropertiesRaw->GetGeometricProperties();
    // Maps the user's position from the full range onto a range shortened by d/2 at both ends. For
    // an even d, the lowest position becomes SD_NEEDLE_POS_MIN + d/2 and the highest becomes
    // SD_NEEDLE_POS_MAX - d/2. The first subtraction is done in 64 bits so that it cannot
    // overflow.
    int centre = add32(d / 2 + SD_NEEDLE_POS_MIN,
        FloatingPointUtility::ToInt32(static_cast<float>(static_cast<long long>(ns) - SD_NEEDLE_POS_MIN)
            * static_cast<float>(range - d) / static_cast<float>(range)));
    int shift = 0;
    // A pattern with no needle swing needs no shift, and its zero span would be the denominator
    // below.
    if (R.maxNeedleX != R.minNeedleX) {
        Fraction f(range - d, sub32(R.maxNeedleX, R.minNeedleX));
        // f is the share of the needle swing that still fits. It is kept within 0 and 1, so the
        // pattern may shrink but never grow.
        if (f <= Fraction(0, 1)) f = Fraction(0, 1);
        else if (f >= Fraction(1, 1)) f = Fraction(1, 1);
        unsigned int baseline = GetStaticParameters().widthBaseline;
        // Shift of the point that the baseline holds still: the right edge for 2, the left edge
        // for 1, otherwise the middle. With f = 1/2 and a right edge at 40, the shift is 40 - 20 =
        // 20.
        if (baseline == 2) shift = sub32(R.maxNeedleX, f * R.maxNeedleX);
        else if (baseline == 1) shift = sub32(R.minNeedleX, f * R.minNeedleX);
        else {
            int m = SeamioDetail::wrap32((static_cast<long long>(R.minNeedleX) + R.maxNeedleX) / 2);
            shift = sub32(m, f * m);
        }
    }
    m_twinNeedleStartOffset = sub32(sub32(centre, shift), ns);
    // Only a real change makes the cache outdated and notifies, so repeating the call with the
    // same result causes no further recalculation.
    if (m_twinNeedleStartOffset != old) {
        markOutdated();
        notifyPropertyStatusChanged(SDS_STATUS_TWIN_NEEDLE_OFFSET);
    }
}

// Grows r to include the sewn area and does not reset it first, so whatever the caller put in r
// stays covered.
void SDS_PartPattern::GetCoveredArea(AffineTransform const& T, Rect_T<int>& r)
{
    ensureProperties();
    AffineTransform M;
    if (GetMirrorWidth()) M.Scale(-1.0f, 1.0f);
    auto widen = [&r](int x1, int y1, int x2, int y2) {
        r.x1 = std::min(r.x1, x1);
        r.x2 = std::max(r.x2, x2);
        r.y1 = std::min(r.y1, y1);
        r.y2 = std::max(r.y2, y2);
    };
    Coordinate_T<int> p(0, 0);
    AffineTransform TM(T);
    TM.Concatenate(M);
    Coordinate_T<int> origin(0, 0);
    TM.TransformPoint(origin);
    // The transformed origin is included even if the pattern has no parts.
    widen(origin.x, origin.y, origin.x, origin.y);
    const SDS_PartDataList& list = parts();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SD_PART_DATA& part = *list[i];
        RCPtr<SDC_StitchDataContainer> container;
        if (!GetStitchData(part.stitchDataNumber, container)) continue;
        AffineTransform A(T);
        A.Concatenate(M);
        long long k = itsSDS_PartPatternHelper->GetNumberOfRepetitions(list, i);
        SD_GEOMETRIC_PROPERTIES G = container->GetGeometricProperties();
        Coordinate_T<int> step(add32(G.endX, G.endZ), G.endY);
        if (part.scaleXDisabled == 0) {
            // startPositionX is an offset from where the previous part ended, not an absolute
            // position, so it is added to the running p.
            p.x = add32(p.x, m_widthScale * part.startPositionX);
            A.Translate(static_cast<float>(p.x), static_cast<float>(p.y));
            A.Scale(m_widthScale.GetFloat(), 1.0f);
            step.x = m_widthScale * (add32(G.endX, G.endZ));
        } else {
            p.x = add32(p.x, part.startPositionX);
            A.Translate(static_cast<float>(p.x), static_cast<float>(p.y));
        }
        if (part.scaleYDisabled == 0) {
            A.Scale(1.0f, m_lengthScale.GetFloat());
            step.y = m_lengthScale * G.endY;
        }
        auto clamp32 = [](long long v) {
            return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        };
        // Moves p past all k repetitions to where the next part begins. The product is formed in
        // 64 bits and then limited, since a large count would overflow an int.
        p.x = clamp32(p.x + static_cast<long long>(step.x) * k);
        p.y = clamp32(p.y + static_cast<long long>(step.y) * k);
        Rect_T<int> q;
        container->GetCoveredArea(A, q);
        A.TransformVector(step);
        // The last of k repetitions lies k - 1 steps from the first, and a count of 0 leaves the
        // first box as it is. The step may be negative, so both edges are compared: for x from 0
        // to 10, a step of -5 and k = 3, x1 becomes -10 and x2 stays 10.
        long long j = k > 0 ? k - 1 : 0;
        q.x1 = std::min(q.x1, clamp32(q.x1 + static_cast<long long>(step.x) * j));
        q.x2 = std::max(q.x2, clamp32(q.x2 + static_cast<long long>(step.x) * j));
        q.y1 = std::min(q.y1, clamp32(q.y1 + static_cast<long long>(step.y) * j));
        q.y2 = std::max(q.y2, clamp32(q.y2 + static_cast<long long>(step.y) * j));
        widen(q.x1, q.y1, q.x2, q.y2);
    }
}

// Rebuilds the cached properties in a fixed order, each step using the results of those before it.
// Base-class getters and the property sets are used directly, because this class's own getters
// call ensureProperties() and would re-enter here. Without a work set nothing is changed and the
// flags stay set.
void SDS_PartPattern::updateProperties()
{
    SDS_PatternWorkSet* ws = getItsCurrentWorkSet();
    if (!ws) return;
    const SDS_PartDataList& L = parts();
    const SDS_StitchDataList& S = stitchData();
    SD_SETTING U = ws->GetUserSettings();
    SD_SCALE_SETTINGS C = ws->GetScaleSettings();
    SD_PATTERN_STATIC_PARAMETERS P = ws->GetStaticParameters();
    if (L.empty()) {
        // No part, no stitches.
        itsSDS_PatternPropertiesRaw->SetGeometricProperties(SD_GEOMETRIC_PROPERTIES());
        itsSDS_PatternPropertiesRaw->SetDynamicProperties(SD_DYNAMIC_PROPERTIES());
        getItsSDS_PatternProperties()->SetGeometricProperties(SD_GEOMETRIC_PROPERTIES());
        getItsSDS_PatternProperties()->SetDynamicProperties(SD_DYNAMIC_PROPERTIES());
        m_rawPropertiesOutdated = 0;
        m_propertiesOutdated = 0;
        return;
    }
    // 1. Raw properties.
    if (m_rawPropertiesOutdated) {
        itsSDS_PartPatternHelper->UpdateProperties(L, S, *itsSDS_PatternPropertiesRaw, GetNeedleStartPos(),
            Fraction(1, 1), Fraction(1, 1), P.sdType, m_fixedWidth, m_fixedLength);
        m_rawPropertiesOutdated = 0;
    }
    SD_GEOMETRIC_PROPERTIES R = itsSDS_PatternPropertiesRaw->GetGeometricProperties();
    int rawWidth = sub32(R.maxX, R.minX), rawLength = sub32(R.maxY, R.minY);
    // 2. to 4. Relative scale settings and user values, base settings.
    U = ws->SettleSizes(rawLength, rawWidth, false);
    C = ws->GetScaleSettings();
    // 5. Width scale.
    unsigned int W = userWidth();
    if (U.width != SD_SIZE_NOT_SET) {
        // Only the part of the width beyond m_fixedWidth is stretched. With 90 raw, 10 fixed and a
        // user width of 50, the scale is 40/80 = 1/2. If everything is fixed the divisor would be
        // 0, so the scale is 1.
        m_widthScale = rawWidth == m_fixedWidth ? Fraction(1, 1)
                                                : nonNegative(sub32(static_cast<int>(W), m_fixedWidth), sub32(rawWidth, m_fixedWidth));
    }
    // 6. Length scale.
    int largestAdvance = 0;
    if (U.density == SD_DENSITY_NOT_SET) {
        unsigned int length = SDS_Pattern::GetLength();
        if (length != SD_SIZE_NOT_SET) {
            m_lengthScale = rawLength == m_fixedLength
                ? Fraction(1, 1)
                : nonNegative(sub32(static_cast<int>(length), m_fixedLength), sub32(rawLength, m_fixedLength));
        }
    } else {
        // With a density set, the feed decides the length scale. The shortest advance among the
        // scalable, repeatable parts is brought to the table step and the others follow in
        // proportion: advances of 4 and 8 with a step of 6 give a scale of 6/4 and feeds of 6 and
        // 12.
        m_densityReferenceLength = kNoReference;
        for (const SD_PART_DATA* part : L) {
            RCPtr<SDC_StitchDataContainer> container;
            if (part->scaleYDisabled || part->notRepeatable) continue;
            if (!itsSDS_PartPatternHelper->GetStitchData(S, part->stitchDataNumber, container)) continue;
            int endY = container->GetGeometricProperties().endY;
            int a = endY < 0 ? sub32(0, endY) : endY;
            m_densityReferenceLength = std::min(m_densityReferenceLength, a);
            largestAdvance = std::max(largestAdvance, a);
        }
        // A stored density beyond the table is taken at its end.
        int index = std::min<int>(U.density, SDS_DENSITY_STEPS - 1);
        if (m_densityReferenceLength != kNoReference) {
            m_lengthScale = Fraction(SDS_DENSITY_INFO_TABLE[index], m_densityReferenceLength);
        }
    }
    // 7. Per-part properties.
    int x = m_widthScale * GetNeedleStartPos();
    bool mirrored = GetMirrorWidth() != 0;
    // Either list may be the shorter one, so the index is checked against both.
    for (std::size_t i = 0; i < L.size() && i < itsSDS_PatternPropertiesPart.size(); ++i) {
        RCPtr<SDC_StitchDataContainer> container;
        if (!itsSDS_PartPatternHelper->GetStitchData(S, L[i]->stitchDataNumber, container)) break;
        SDS_PatternProperties& set = *itsSDS_PatternPropertiesPart[i];
        itsSDS_PartPatternHelper->UpdatePropertiesPart(*L[i], container, set, x, m_widthScale, m_lengthScale,
            itsSDS_PartPatternHelper->GetNumberOfRepetitions(L, i));
        SD_GEOMETRIC_PROPERTIES g = set.GetGeometricProperties();
        // The next part starts where this one ends. This is read from the unmirrored values, since
        // mirroring is applied only to the stored copy.
        x = add32(g.startPosition, g.endX);
        if (mirrored) {
            SD_GEOMETRIC_PROPERTIES m = g;
            // Negating swaps the roles of the limits: a range of -2 to 5 becomes -5 to 2.
            m.minX = -g.maxX;
            m.maxX = -g.minX;
            m.minNeedleX = -g.maxNeedleX;
            m.maxNeedleX = -g.minNeedleX;
            m.startPosition = -g.startPosition;
            m.endX = -g.endX;
            m.endZ = -g.endZ;
            set.SetGeometricProperties(m);
        }
    }
    // 8. Whole pattern.
    std::vector<SDS_PatternProperties*> used(itsSDS_PatternPropertiesPart.begin(),
        itsSDS_PatternPropertiesPart.begin() + std::min(itsSDS_PatternPropertiesPart.size(), L.size()));
    itsSDS_PartPatternHelper->UpdatePropertiesWhole(used, *getItsSDS_PatternProperties());
    SD_GEOMETRIC_PROPERTIES Wg = getItsSDS_PatternProperties()->GetGeometricProperties();
    // 9. Width rounding.
    int d = sub32(static_cast<int>(W), sub32(Wg.maxX, Wg.minX));
    if (d == -2) ++Wg.minX, --Wg.maxX;
    else if (d == -1) ++Wg.minX;
    else if (d == 1) --Wg.minX;
    else if (d == 2) --Wg.minX, ++Wg.maxX;
    // 10. Stored current length.
    int computed = sub32(Wg.maxY, Wg.minY);
    // The user's length is kept unless it is unset or, in density mode, off by more than half the
    // largest scaled advance. With a scaled advance of 10, a difference of 5 keeps it and 6
    // replaces it. Without a density largestAdvance is 0, so a set length stays.
    bool refresh = U.length == SD_SIZE_NOT_SET;
    if (!refresh && largestAdvance != 0) {
        long long difference = std::llabs(static_cast<long long>(computed) - static_cast<long long>(U.length));
        refresh = difference > (m_lengthScale * largestAdvance) / 2;
    }
    if (refresh) {
        U = ws->GetUserSettings();
        U.length = static_cast<unsigned int>(computed);
        ws->SetUserSettings(U, 0);
    }
    // 11, 12. Start position kept at the width baseline.
    int s = R.startPosition;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    bool widthSafety = GetMachineSettingsAwareness() && machine && machine->GetSDWidthSafetyMode();
    if (!widthSafety) {
        // Moves the start so that the scaled pattern keeps the raw pattern's right needle edge,
        // left edge or middle. For a right baseline with raw 40 and scaled 30, the start moves by
        // 10. Under width safety the raw start is used unchanged.
        if (P.widthBaseline == 2) s = add32(s, sub32(R.maxNeedleX, Wg.maxNeedleX));
        else if (P.widthBaseline == 1) s = add32(s, sub32(R.minNeedleX, Wg.minNeedleX));
        else s = add32(s, SeamioDetail::wrap32((static_cast<long long>(R.maxNeedleX) + R.minNeedleX - Wg.maxNeedleX - Wg.minNeedleX) / 2));
    }
    // Must be read before the whole pattern's set is overwritten two lines down. The parts then
    // move by the same amount, which keeps their places relative to the whole.
    int delta = sub32(s, getItsSDS_PatternProperties()->GetGeometricProperties().startPosition);
    Wg.startPosition = s;
    getItsSDS_PatternProperties()->SetGeometricProperties(Wg);
    for (SDS_PatternProperties* set : itsSDS_PatternPropertiesPart) {
        SD_GEOMETRIC_PROPERTIES g = set->GetGeometricProperties();
        g.startPosition = add32(g.startPosition, delta);
        set->SetGeometricProperties(g);
    }
    m_propertiesOutdated = 0;
}
