// The property update of a pattern sequence: kerning between neighbouring font
// characters, the items' properties merged in sewing order, every item placed,
// the scale limits and the settings that follow from the items.
#include <algorithm>

#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Interfaces/ServiceLayer.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
// Sentinel for "no font character follows". It cannot be 0, because 0 is a valid kerning value.
constexpr int kNoKerning = 0x7FFFFFFF;
constexpr unsigned char kDefaultThreadTension = 46;
constexpr int kDefaultThreadPortion = SDS_PatternWorkSet::kDefaultThreadPortion;
constexpr unsigned int SDS_STATUS_DENSITY = 0x80000;
constexpr SD_TAPERING_SHAPE_TYPE kNoTapering = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
constexpr SD_TAPERING_SHAPE_TYPE kDefaultTapering = static_cast<SD_TAPERING_SHAPE_TYPE>(4);
constexpr unsigned int kControllable = 0x28426;

// One missing factor is enough, because scaleItems multiplies a pattern's length or width factor
// by the sequence's scale and needs a real number in both.
bool undefinedFactors(SDS_SequenceItem const* item)
{
    return item->GetDefaultLengthFactor() == SDS_SCALE_FACTOR_UNDEFINED
        || item->GetDefaultWidthFactor() == SDS_SCALE_FACTOR_UNDEFINED;
}

// A pattern counts as untapered as soon as one of its two ends has no shape.
bool noTapering(SD_SETTING const& u) { return u.taperingBeginShape == kNoTapering || u.taperingEndShape == kNoTapering; }

// A pattern's own sizes and scale limits as factors of its current size.
void narrow(unsigned int size, unsigned int minimum, unsigned int maximum, Fraction const& mark, Fraction& low,
    Fraction& high)
{
    // A size of 0 gives no ratio to divide by. If the pattern could still have a size (maximum not
    // 0), high is capped at the mark. A real limit below the mark stays, and a high that stood for
    // "no size at all" comes down to "fixed size". low is left alone.
    if (size == 0) {
        if (maximum != 0) high = std::min(high, mark);
        return;
    }
    // The strictest pattern wins. With size 200, minimum 100 and maximum 600 the factors are 1/2
    // and 3; if low was 3/4 and high 2 before, both stay, since this pattern allows more than the
    // others.
    low = std::max(low, Fraction(static_cast<int>(minimum), static_cast<int>(size)));
    high = std::min(high, Fraction(static_cast<int>(maximum), static_cast<int>(size)));
}

// Sets the limits from the first pattern, so that narrow has something to tighten. For a size of 0
// the high limit becomes a marker instead of a ratio: markHigh when the maximum is 0 too, markLow
// when the pattern could have a size. updateProperties tells the cases apart by comparing with the
// same two marks.
void start(unsigned int size, unsigned int minimum, unsigned int maximum, Fraction const& markLow,
    Fraction const& markHigh, Fraction& low, Fraction& high)
{
    if (size == 0) {
        low = Fraction(0, 1);
        high = maximum == 0 ? markHigh : markLow;
        return;
    }
    low = Fraction(static_cast<int>(minimum), static_cast<int>(size));
    high = Fraction(static_cast<int>(maximum), static_cast<int>(size));
}
} // namespace

// Working state of one property update, filled while the items are walked and written to the work
// set at the end. D and U become the settings and user settings, S the static parameters and C the
// scale settings. Ll, Lh, Wl and Wh are the low and high scale limits for length and width. G, Y
// and Cp hold the first pattern's values, and roomBelow and roomAbove the smallest distance from a
// pattern's density to its own limits.
struct SDS_PatternSequence::Walk {
    // What every item tells the walk: a STOP or CUT, or a pattern whose size
    // factors are not known yet; the item's pattern, or none for a command.
    ifcSDPattern* noted(SDS_SequenceItem* item);
    SD_SETTING D, U;
    SD_PATTERN_STATIC_PARAMETERS S;
    SD_SCALE_SETTINGS C;
    Fraction Ll, Lh, Wl, Wh;
    int stop = 0, cut = 0;
    bool factorsUndefined = false;
    bool taperingAllowed = true;
    SD_GEOMETRIC_PROPERTIES G;
    SD_DYNAMIC_PROPERTIES Y;
    SD_SCALE_SETTINGS Cp;
    int roomBelow = 0, roomAbove = 0;
};

// Runs from the last item to the first, because a character's kerning needs the kerningBefore of
// the character after it. With kerningAfter 3 on one character and kerningBefore -5 on the next,
// the earlier one gets -2. The last character of a run gets 0.
void SDS_PatternSequence::updatePropertiesCalculateKerning()
{
    int before = kNoKerning;
    for (auto it = itsSDS_SequenceItemPos.rbegin(); it != itsSDS_SequenceItemPos.rend(); ++it) {
        SDS_SequenceItem* item = *it;
        ifcSDPattern* p = item ? item->GetPatternIfc() : nullptr;
        ifcSDFontCharacterPattern* character = p ? p->GetFontCharacterPatternIfc() : nullptr;
        // A command, an empty slot or a pattern that is no font character ends the run, so the
        // character before it gets kerning 0 and is not joined to one further on.
        if (!character) {
            before = kNoKerning;
            continue;
        }
        SD_FONT_CHARACTER_PARAMETERS fc = character->GetFontCharParameters();
        item->SetKerning(before == kNoKerning ? 0 : add32(fc.kerningAfter, before));
        before = fc.kerningBefore;
    }
}

// Both walking methods pass their items through here, so commands ahead of the first pattern count
// as well. The flags are set and not cleared during a walk; a single pattern with an undefined
// factor makes the whole sequence recompute its scale.
ifcSDPattern* SDS_PatternSequence::Walk::noted(SDS_SequenceItem* item)
{
    ifcSDPattern* p = item->GetPatternIfc();
    if (!p) {
        if (item->GetCommandType() == SD_CMD_STOP) stop = 1;
        if (item->GetCommandType() == SD_CMD_CUT) cut = 1;
    } else if (undefinedFactors(item)) {
        factorsUndefined = true;
    }
    return p;
}

// Takes forward or reverse iterators, so the same code serves plain and mirrored sequences. The
// iterator is passed by reference and is left just behind the pattern found, which is where
// updatePropertiesMergeWithPatterns goes on. Without a pattern it reaches the end, returns null
// and leaves G and Y at their initial values.
template <class It>
ifcSDPattern* SDS_PatternSequence::updatePropertiesFindFirstPattern(It& at, It end, Walk& w)
{
    while (at != end) {
        SDS_SequenceItem* item = *at;
        ++at;
        ifcSDPattern* p = item ? w.noted(item) : nullptr;
        if (!p) continue;
        if (noTapering(p->GetUserSettings())) w.taperingAllowed = false;
        item->GetPatternProperties(w.G, w.Y);
        w.Cp = p->GetScaleSettings();
        // The item's maximum width replaces the pattern's, here and in the merge, so the width
        // limits follow what the item allows.
        w.Cp.widthMax = item->GetMaxWidth();
        return p;
    }
    return nullptr;
}

// Makes this pattern the reference for density and stores how far it may move each way. A user
// density of 20 with limits 10 and 35 gives a room of 10 below and 15 above.
void SDS_PatternSequence::takeDensity(ifcSDPattern* p, Walk& w)
{
    SD_SETTING pu = p->GetUserSettings();
    SD_PATTERN_STATIC_PARAMETERS ps = p->GetStaticParameters();
    w.D.density = p->GetSettings().density;
    w.U.density = pu.density;
    w.roomBelow = static_cast<unsigned char>(pu.density - ps.densityMin);
    w.roomAbove = static_cast<unsigned char>(ps.densityMax - pu.density);
}

// Folds the remaining patterns into the values taken from the first one. Each setting has its own
// rule: lowest speed and tension, largest portion, common trailing bits, lowest density and the
// tightest scale limits.
template <class It>
void SDS_PatternSequence::updatePropertiesMergeWithPatterns(It at, It end, Walk& w)
{
    SDS_PatternProperties* merged = getItsSDS_PatternProperties();
    for (; at != end; ++at) {
        SDS_SequenceItem* item = *at;
        ifcSDPattern* p = item ? w.noted(item) : nullptr;
        if (!p) continue;
        SD_GEOMETRIC_PROPERTIES g;
        SD_DYNAMIC_PROPERTIES y;
        item->GetPatternProperties(g, y);
        SD_PATTERN_STATIC_PARAMETERS ps = p->GetStaticParameters();
        // This pattern type has no fixed start of its own in a sequence: it begins where the
        // stitching merged so far ends. The sum must therefore be read before this item is merged.
        // relativeOf applies the same rule when placing the item, and the two have to agree.
        if (ps.sdType == SD_TYPE_DIVIVIRIONPATTERN) {
            SD_GEOMETRIC_PROPERTIES sum = merged->GetGeometricProperties();
            g.startPosition = add32(sum.startPosition, sum.endX);
        }
        merged->MergeProperties(g, y);
        SD_SETTING pu = p->GetUserSettings();
        SD_SCALE_SETTINGS cp = p->GetScaleSettings();
        cp.widthMax = item->GetMaxWidth();
        w.S.maxSpeed = std::min(w.S.maxSpeed, ps.maxSpeed);
        w.D.threadTension = std::min(w.D.threadTension, pu.threadTension);
        w.D.threadPortion = std::max(w.D.threadPortion, pu.threadPortion);
        // A trailing bit survives only if it is set in the first pattern and in each one merged
        // after it.
        w.S.trailing = static_cast<unsigned short>(w.S.trailing & ps.trailing);
        if (noTapering(pu)) w.taperingAllowed = false;
        if (p->GetControllableProperties() & SDS_STATUS_DENSITY) {
            // The density is still unset when the patterns so far had no controllable density, so
            // this one becomes the reference.
            if (w.D.density == SD_DENSITY_NOT_SET) {
                takeDensity(p, w);
            } else {
                // Rooms shrink to the smallest found while the reference moves to the lowest
                // density. With 20 in 10..35 and 30 in 25..50, the rooms become 5 and 15 around
                // 20, so the sequence later gets the range 15..35.
                w.roomBelow = std::min<int>(w.roomBelow, static_cast<int>(pu.density) - ps.densityMin);
                w.roomAbove = std::min<int>(w.roomAbove, static_cast<int>(ps.densityMax) - pu.density);
                if (pu.density < w.U.density) {
                    w.D.density = p->GetSettings().density;
                    w.U.density = pu.density;
                }
            }
        }
        narrow(pu.length, cp.lengthMin, cp.lengthMax, scaleFactorMarkLow, w.Ll, w.Lh);
        narrow(pu.width, cp.widthMin, cp.widthMax, scaleFactorMarkLow, w.Wl, w.Wh);
    }
}

// Rebuilds what the sequence derives from its items: kerning first, then the merge in sewing
// order, then scale limits, placement and tapering, and last the write to the current work set.
// The first pattern sewn supplies the starting values. If a factor is undefined, the present sizes
// become the new scale 1.
void SDS_PatternSequence::updateProperties()
{
    QORGuard guard(sequenceMutex());
    SDS_PatternWorkSet* ws = getItsCurrentWorkSet();
    Walk w;
    w.D = ws->GetSettings();
    w.U = ws->GetUserSettings();
    w.S = ws->GetStaticParameters();
    w.C = ws->GetScaleSettings();
    // Has to be decided before the walk overwrites w.D. A user value equal to the old setting, or
    // still at its unset value, follows the new merged value; a different one was chosen
    // separately and is kept.
    bool tensionFollows = w.U.threadTension == w.D.threadTension || w.U.threadTension == 0xFF;
    bool portionFollows = w.U.threadPortion == w.D.threadPortion || w.U.threadPortion == -1;
    // The unset value doubles as a flag during the walk: it tells the merge that no pattern with a
    // controllable density has been met yet.
    w.D.density = w.U.density = SD_DENSITY_NOT_SET;
    updatePropertiesCalculateKerning();
    // A length-mirrored sequence is sewn from its last item to its first, so the walk and the
    // placement below both run backwards.
    bool mirrored = GetMirrorLength() != 0;
    // The first pattern sets the values the others are merged into.
    auto takeFirst = [&](ifcSDPattern* first) {
        SD_SETTING pu = first->GetUserSettings();
        SD_PATTERN_STATIC_PARAMETERS ps = first->GetStaticParameters();
        w.S.maxSpeed = ps.maxSpeed;
        w.S.trailing = ps.trailing;
        w.D.threadTension = pu.threadTension;
        w.D.threadPortion = pu.threadPortion;
        // The needle start comes from the first pattern sewn alone; the merge does not touch it.
        // In a mirrored sequence that is the last pattern in the list.
        w.U.needleStartPos = pu.needleStartPos;
        w.D.needleStartPos = first->GetSettings().needleStartPos;
        if (first->GetControllableProperties() & SDS_STATUS_DENSITY) takeDensity(first, w);
        start(pu.length, w.Cp.lengthMin, w.Cp.lengthMax, scaleFactorMarkLow, scaleFactorMarkHigh, w.Ll, w.Lh);
        start(pu.width, w.Cp.widthMin, w.Cp.widthMax, scaleFactorMarkLow, scaleFactorMarkHigh, w.Wl, w.Wh);
    };
    SDS_PatternProperties* merged = getItsSDS_PatternProperties();
    ifcSDPattern* P = nullptr;
    if (!mirrored) {
        auto at = itsSDS_SequenceItemPos.begin();
        P = updatePropertiesFindFirstPattern(at, itsSDS_SequenceItemPos.end(), w);
        // Stored before the merge, since MergeProperties adds to what is already there. Without a
        // pattern this resets the merged properties to their initial values.
        merged->SetGeometricProperties(w.G);
        merged->SetDynamicProperties(w.Y);
        if (P) {
            takeFirst(P);
            updatePropertiesMergeWithPatterns(at, itsSDS_SequenceItemPos.end(), w);
        }
    } else {
        auto at = itsSDS_SequenceItemPos.rbegin();
        P = updatePropertiesFindFirstPattern(at, itsSDS_SequenceItemPos.rend(), w);
        merged->SetGeometricProperties(w.G);
        merged->SetDynamicProperties(w.Y);
        if (P) {
            takeFirst(P);
            updatePropertiesMergeWithPatterns(at, itsSDS_SequenceItemPos.rend(), w);
        }
    }
    // With commands only, or with no items, there is nothing to measure: positions are reset,
    // sizes become 0 and tension and portion get their defaults. The density stays unset, and the
    // sequence's scale factors are left as they were.
    if (!P) {
        for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
            if (item) item->SetPatternPosition(SD_RELATIVE_PROPERTIES());
        for (SD_SETTING* s : {&w.D, &w.U}) {
            s->length = 0;
            s->width = 0;
            s->needleStartPos = 0;
            s->threadTension = kDefaultThreadTension;
            s->threadPortion = kDefaultThreadPortion;
        }
        ws->SetSettings(w.D, 0);
        ws->SetUserSettings(w.U, 0);
        ws->SetStaticParameters(w.S, 0);
        ws->SetScaleSettings(w.C, 0);
        propertiesDirty = 0;
        return;
    }
    // Turns the smallest rooms back into limits around the lowest density, so a step inside this
    // range fits the pattern with the least room.
    if (w.D.density != SD_DENSITY_NOT_SET) {
        w.S.densityMin = static_cast<unsigned char>(w.U.density - w.roomBelow);
        w.S.densityMax = static_cast<unsigned char>(w.U.density + w.roomAbove);
    }
    if (tensionFollows) w.U.threadTension = w.D.threadTension;
    if (portionFollows) w.U.threadPortion = w.D.threadPortion;
    SD_GEOMETRIC_PROPERTIES G = merged->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES Y = merged->GetDynamicProperties();
    // Commands are not merged as patterns, so a stop or cut seen during the walk is added to the
    // merged flags here.
    Y.hasCommand2 |= w.stop;
    Y.hasCommand4 |= w.cut;
    Y.hasCommand8 = 0;
    merged->SetGeometricProperties(G);
    merged->SetDynamicProperties(Y);
    // The sequence's size is the extent of the merged geometry, not the sum of the items' sizes.
    w.U.length = static_cast<unsigned int>(sub32(G.maxY, G.minY));
    w.U.width = static_cast<unsigned int>(sub32(G.maxX, G.minX));
    // Turns a pair of limits into the sequence's minimum, current and maximum scale. A high limit
    // below the lower mark is real, and the current scale restarts at 1. Between the marks the
    // size is fixed, so the three values are 1. From the upper mark on there is no size to scale,
    // and they are 0.
    auto scaled = [this](Fraction const& low, Fraction const& high, float& mn, float& cur, float& mx) {
        if (high < scaleFactorMarkLow) {
            mn = low.GetFloat();
            cur = 1.0f;
            mx = high.GetFloat();
        } else if (high < scaleFactorMarkHigh) {
            mn = cur = mx = 1.0f;
        } else {
            mn = cur = mx = 0.0f;
        }
    };
    if (!w.factorsUndefined) {
        // The limits in the walk are relative to the present, already scaled size, so they are
        // multiplied by the current scale to relate to the default size. At scale 0.5 with
        // patterns that may still grow threefold, the maximum is 1.5. The minimum and the length
        // scales keep their values.
        if (w.Wh < scaleFactorMarkLow) widthScaleMax = w.Wh.GetFloat() * widthScale;
        else widthScaleMax = w.Wh < scaleFactorMarkHigh ? 1.0f : 0.0f;
    } else {
        scaled(w.Wl, w.Wh, widthScaleMin, widthScale, widthScaleMax);
        scaled(w.Ll, w.Lh, lengthScaleMin, lengthScale, lengthScaleMax);
        // A fresh scale of 1 means that the present size is the default size, so the settings take
        // over the user values.
        w.D.length = w.U.length;
        w.D.width = w.U.width;
        w.D.needleStartPos = w.U.needleStartPos;
        auto times = [](float f, unsigned int v) {
            return static_cast<unsigned int>(FloatingPointUtility::ToInt32(f * static_cast<float>(v)));
        };
        // Stores the limits as sizes as well as factors: a length of 400 with a minimum scale of
        // 0.5 gives a minimum of 200. lengthStep and widthStep read the maximum sizes to work out
        // their smallest step.
        w.C.lengthMin = times(lengthScaleMin, w.U.length);
        w.C.lengthDefault = times(lengthScale, w.U.length);
        w.C.lengthMax = times(lengthScaleMax, w.U.length);
        w.C.widthMin = times(widthScaleMin, w.U.width);
        w.C.widthDefault = times(widthScale, w.U.width);
        w.C.widthMax = times(widthScaleMax, w.U.width);
    }
    // The flag is passed on so that the same pass that places the items also fills in the missing
    // factors. The next update then finds them defined and keeps the scale.
    if (mirrored) updatePropertiesRelativeMirrorEndToEnd(G, w.factorsUndefined);
    else updatePropertiesRelative(G, w.factorsUndefined);
    ifcHWInfo* hw = theHWInfo();
    // One pattern without tapering switches it off for the whole sequence. Otherwise an end
    // without a shape gets the default one. Without hardware information, or on the excluded
    // brand, the shapes stay as they are.
    if (hw && hw->GetProductBrand() != SL_PRODUCT_BRAND_MOLNE) {
        for (SD_SETTING* s : {&w.D, &w.U}) {
            for (SD_TAPERING_SHAPE_TYPE* shape : {&s->taperingBeginShape, &s->taperingEndShape}) {
                if (!w.taperingAllowed) *shape = kNoTapering;
                else if (*shape == kNoTapering) *shape = kDefaultTapering;
            }
        }
    }
    ws->SetSettings(w.D, 0);
    ws->SetUserSettings(w.U, 0);
    ws->SetStaticParameters(w.S, 0);
    ws->SetScaleSettings(w.C, 0);
    propertiesDirty = 0;
}

// Stores the item's offset from the sequence's corner and moves the running position past it. c is
// where stitching has arrived along x, ay and az are the summed endY and endZ. With a sequence
// minX of -10 and start 0, and an item with minX -4 and start 3, r.x is -10 + 0 + 4 - 3 = -9.
void SDS_PatternSequence::relativeOf(SDS_SequenceItem* item, SD_GEOMETRIC_PROPERTIES const& q, bool recompute, int& c,
    int& ay, int& az)
{
    SD_RELATIVE_PROPERTIES r;
    ifcSDPattern* p = item->GetPatternIfc();
    // A command has no extent: it is placed at the running position and does not advance it.
    if (!p) {
        r.x = sub32(sub32(add32(q.minX, q.startPosition), c), az);
        r.y = sub32(q.minY, ay);
        r.z = az;
        item->SetPatternPosition(r);
        return;
    }
    SD_GEOMETRIC_PROPERTIES g;
    SD_DYNAMIC_PROPERTIES d;
    item->GetPatternProperties(g, d);
    if (p->GetStaticParameters().sdType == SD_TYPE_DIVIVIRIONPATTERN) g.startPosition = c;
    r.x = sub32(sub32(sub32(add32(q.minX, q.startPosition), g.minX), g.startPosition), az);
    r.y = sub32(sub32(q.minY, g.minY), ay);
    r.z = az;
    // Advance only after r is computed, since the offset needs the position before this item. c is
    // set anew from the item's own start, while ay and az accumulate.
    c = add32(g.startPosition, g.endX);
    ay = add32(ay, g.endY);
    az = add32(az, g.endZ);
    // Records how the pattern's user size relates to its own setting, for example 300 to 200 as
    // 3/2. scaleItems later multiplies this by the sequence's scale. An own size of 0 gives the
    // neutral factor 1.
    if (recompute) {
        auto factor = [](unsigned int user, unsigned int own) {
            return own == 0 ? Fraction(1, 1) : Fraction(static_cast<int>(user), static_cast<int>(own));
        };
        SD_SETTING own = p->GetSettings(), user = p->GetUserSettings();
        item->SetDefaultSizeFactor(factor(user.length, own.length), factor(user.width, own.width));
    }
    item->SetPatternPosition(r);
}

void SDS_PatternSequence::updatePropertiesRelative(SD_GEOMETRIC_PROPERTIES const& q, bool recompute)
{
    // Starting at the sequence's start position puts commands ahead of the first pattern at the
    // beginning.
    int c = q.startPosition, ay = 0, az = 0;
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
        if (item) relativeOf(item, q, recompute, c, ay, az);
}

// Places the items in mirrored sewing order, from the last pattern back to the first. Commands
// behind the last pattern come after that loop and so get the final running position; commands
// ahead of the first pattern share the offset of the pattern sewn first.
void SDS_PatternSequence::updatePropertiesRelativeMirrorEndToEnd(SD_GEOMETRIC_PROPERTIES const& q, bool recompute)
{
    int c = q.startPosition, ay = 0, az = 0;
    auto isPattern = [](SDS_SequenceItem* i) { return i && i->GetPatternIfc(); };
    auto first = std::find_if(itsSDS_SequenceItemPos.begin(), itsSDS_SequenceItemPos.end(), isPattern);
    if (first == itsSDS_SequenceItemPos.end()) return;
    // base() points one past the element the reverse iterator stands for, hence the step back.
    auto last = std::find_if(itsSDS_SequenceItemPos.rbegin(), itsSDS_SequenceItemPos.rend(), isPattern).base() - 1;
    // The end test comes after the body because first may be the beginning of the list, and an
    // iterator must not be moved in front of it.
    for (auto it = last;; --it) {
        if (*it) relativeOf(*it, q, recompute, c, ay, az);
        if (it == first) break;
    }
    for (auto it = last + 1; it != itsSDS_SequenceItemPos.end(); ++it)
        if (*it) relativeOf(*it, q, false, c, ay, az);
    SD_RELATIVE_PROPERTIES sewnFirst = (*last)->GetRelativeProperties();
    for (auto it = itsSDS_SequenceItemPos.begin(); it != first; ++it)
        if (*it) (*it)->SetPatternPosition(sewnFirst);
}

// Gives the offset of the item the iterator stands on. Past the end it is the end point of the
// whole sequence, with endZ added to x; before the beginning, or for an unknown node, it is zero.
SD_RELATIVE_PROPERTIES SDS_PatternSequence::GetRelativeProperties(ifcSDPatternIterator* at) const
{
    if (!at) {
        LogError("SDS_PatternSequence", 1082, "no valid pattern iterator");
        return SD_RELATIVE_PROPERTIES();
    }
    updateIfDirty();
    SD_GEOMETRIC_PROPERTIES q = getItsSDS_PatternProperties()->GetGeometricProperties();
    if (at->IsDone(SD_DIRECTION_FORWARD)) return SD_RELATIVE_PROPERTIES {add32(q.endX, q.endZ), q.endY, 0};
    if (at->IsDone(SD_DIRECTION_BACKWARD)) return SD_RELATIVE_PROPERTIES();
    auto found = itsSDS_SequenceItemNode.find(at->GetCurrentNodeId());
    return found != itsSDS_SequenceItemNode.end() && found->second ? found->second->GetRelativeProperties()
                                                                    : SD_RELATIVE_PROPERTIES();
}

SD_GEOMETRIC_PROPERTIES SDS_PatternSequence::GetGeometricProperties() const
{
    updateIfDirty();
    return SDS_Pattern::GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_PatternSequence::GetDynamicProperties() const
{
    updateIfDirty();
    return SDS_Pattern::GetDynamicProperties();
}

// Starts from a fixed set of controls and adds those the present items allow. The update has to
// come first, because density, scale factors and side motion are results of it.
unsigned int SDS_PatternSequence::GetControllableProperties() const
{
    updateIfDirty();
    unsigned int mask = kControllable;
    const ifcSDPattern* face = static_cast<const ifcSDPatternCreate*>(this);
    if (SDS_LengthBalanceFilter::IsFilterApplicable(face)) mask |= SDS_STATUS_LENGTH_BALANCE;
    if (SDS_WidthBalanceFilter::IsFilterApplicable(face)) mask |= SDS_STATUS_WIDTH_BALANCE;
    if (GetUserSettings().density != SD_DENSITY_NOT_SET) mask |= SDS_STATUS_DENSITY;
    // The three width scales are 0 together when the patterns have no width to change, and then
    // the bit is left out.
    if (widthScaleMin != 0.0f || widthScale != 0.0f || widthScaleMax != 0.0f) mask |= 0x40;
    if (!GetGeometricProperties().hasSideMotion) mask |= 0x2000;
    return mask;
}

// Joins the areas of the patterns and their end points under the given transform. Commands add
// nothing.
void SDS_PatternSequence::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    updateIfDirty();
    SD_GEOMETRIC_PROPERTIES q = getItsSDS_PatternProperties()->GetGeometricProperties();
    // An inverted rectangle, so the first point or area included replaces the bounds outright.
    area.SetBounds(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    bool any = false;
    auto include = [&area](int x1, int y1, int x2, int y2) {
        area.SetBounds(std::min(area.getX1(), x1), std::min(area.getY1(), y1), std::max(area.getX2(), x2),
            std::max(area.getY2(), y2));
    };
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos) {
        ifcSDPattern* p = item ? item->GetPatternIfc() : nullptr;
        if (!p) continue;
        any = true;
        SD_GEOMETRIC_PROPERTIES g;
        SD_DYNAMIC_PROPERTIES d;
        item->GetPatternProperties(g, d);
        SD_RELATIVE_PROPERTIES r = item->GetRelativeProperties();
        AffineTransform t(transform);
        // Undoes the stored offset: what remains is the item's start relative to the sequence's
        // plus the summed endZ in x, and the summed endY in y. With the values -10, -4 and -9 from
        // above this gives 3. The wide type keeps the subtraction from overflowing.
        t.Translate(static_cast<float>(static_cast<long long>(q.minX) - g.minX - r.x),
            static_cast<float>(static_cast<long long>(q.minY) - g.minY - r.y));
        Rect_T<int> own(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        p->GetCoveredArea(t, own);
        include(own.getX1(), own.getY1(), own.getX2(), own.getY2());
        // The end point is included separately, as it can lie outside the area the pattern
        // reports.
        Coordinate_T<int> endPoint(add32(g.endX, g.endZ), g.endY);
        t.TransformPoint(endPoint);
        include(endPoint.x, endPoint.y, endPoint.x, endPoint.y);
    }
    // Without patterns the inverted rectangle would remain, so the area becomes the single
    // transformed origin.
    if (!any) {
        Coordinate_T<int> origin(0, 0);
        transform.TransformPoint(origin);
        area.SetBounds(origin.x, origin.y, origin.x, origin.y);
    }
}
