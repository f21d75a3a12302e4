/*
 * Walks the parts of a stitch pattern, repetition by repetition, on the iterator's own copies of
 * the part records and stitch-data pointers. Refresh fills those copies and computes the
 * properties; First sets the part and its counters, Next counts repetitions and moves on through
 * nextPart, and IsDone tests for the position beyond the end. In programming mode it works the
 * other way round: the repetitions walked until a step is requested are stored as the part's
 * count. Where both mutexes are taken, the shared one comes before the iterator's own.
 */
#include "Seamio/StitchIterators/SDS_PartIterator.h"

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/ifcSD4DirPattern.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"

namespace {
constexpr const char* kUnit = "SDS_PartIterator";
// With no other bit pending, Refresh returns without reading the pattern: 0x40 alone is masked to
// 0, while 0x41 leaves 0x01 and is read.
constexpr unsigned int kNoRereadStatus = 0x40;
OMOSMutex* mutexOf(RCPtr<SharedMutex> const& m) { return m.get() ? m->GetTheMutex() : nullptr; }
} // namespace

SDS_PartIterator::SDS_PartIterator(SDS_PartPattern* pattern, RCPtr<SharedMutex> mutex, unsigned int adjust,
    unsigned int mode)
    : flags(mode), sharedMutex(mutex), widthAdjustType(adjust)
{
    if (!pattern) {
        LogError(kUnit, __LINE__, "pattern == NULL");
        return;
    }
    itsSDS_PartPattern = pattern;
    if (flags & 0x01) ownMutex = OMOSFactory::instance()->createOMOSMutex();
    QORGuard shared(mutexOf(sharedMutex));
    // Refresh takes these two guards again on the same thread, so both mutexes have to allow
    // nested locking.
    QORGuard own(ownMutex);
    if (flags & 0x01) pattern->AttachInternalObserver(this);
    Refresh();
    sdType = pattern->GetStaticParameters().sdType;
    // A static iterator drops the link once its copies are made; a later Refresh then leaves lists
    // and properties as they are.
    if (!(flags & 0x01)) itsSDS_PartPattern = nullptr;
}

SDS_PartIterator::SDS_PartIterator(SDS_PartIterator const* src)
{
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    itsSDS_PartPattern = src->itsSDS_PartPattern;
    itsSDS_PatternProperties = src->itsSDS_PatternProperties;
    stepRequest = src->stepRequest;
    programming = src->programming;
    partNumber = src->partNumber;
    repetitionInPart = src->repetitionInPart;
    repetitionCounter = src->repetitionCounter;
    numberOfRepetitions = src->numberOfRepetitions;
    flags = src->flags;
    sdType = src->sdType;
    propertiesStale = src->propertiesStale;
    selectedPart = src->selectedPart;
    sharedMutex = src->sharedMutex;
    widthAdjustType = src->widthAdjustType;
    // Setting all bits takes the Refresh below past its early return, so a linked pattern is read
    // into list entries that belong to this object.
    pendingStatus = 0xFFFFFFFFu;
    if (flags & 0x01) ownMutex = OMOSFactory::instance()->createOMOSMutex();
    QORGuard shared(mutexOf(sharedMutex));
    QORGuard own(ownMutex);
    if (itsSDS_PartPattern) itsSDS_PartPattern->AttachInternalObserver(this);
    Refresh();
}

SDS_PartIterator::~SDS_PartIterator()
{
    // The own mutex is not taken, because it is deleted below while a guard on it would still be
    // alive.
    QORGuard shared(mutexOf(sharedMutex));
    clearOldPartData();
    clearOldStitchData();
    if (itsSDS_PartPattern) itsSDS_PartPattern->DetachInternalObserver(this);
    itsSDS_PartPattern = nullptr;
    delete ownMutex;
    ownMutex = nullptr;
}

void SDS_PartIterator::clearOldPartData()
{
    for (SD_PART_DATA* p : partDataList) delete p;
    partDataList.clear();
}

void SDS_PartIterator::clearOldStitchData()
{
    for (RCPtr<SDC_StitchDataContainer>* p : stitchDataList) delete p;
    stitchDataList.clear();
}

void SDS_PartIterator::NotifyPropertyStatusChanged(unsigned int status)
{
    QORGuard own(ownMutex);
    pendingStatus |= status;
}

void SDS_PartIterator::NotifyDelete()
{
    QORGuard own(ownMutex);
    itsSDS_PartPattern = nullptr;
}

void SDS_PartIterator::Refresh()
{
    if ((pendingStatus & ~kNoRereadStatus) == 0) return;
    QORGuard shared(mutexOf(sharedMutex));
    QORGuard own(ownMutex);
    if (SDS_PartPattern* p = itsSDS_PartPattern) {
        if (ifcSDProgrammablePattern* programmableFace = p->GetProgrammablePatternIfc()) {
            if (ifcSD4DirPattern* four = programmableFace->Get4DirPatternIfc())
                selectedPart = static_cast<int>(four->GetSelectedPart());
        }
        unsigned int n = p->GetNumberOfParts();
        // With an unchanged number of parts the records are overwritten in place, so pointers to
        // them stay valid; a changed number deletes and rebuilds them.
        if (n == partDataList.size()) {
            for (unsigned int k = 1; k <= n; ++k) p->GetPartData(k, *partDataList[k - 1]);
        } else {
            clearOldPartData();
            for (unsigned int k = 1; k <= n; ++k) {
                SD_PART_DATA d;
                if (p->GetPartData(k, d)) partDataList.push_back(new SD_PART_DATA(d));
            }
        }
        unsigned int m = p->GetNumberOfStitchData();
        if (m == stitchDataList.size()) {
            for (unsigned int k = 1; k <= m; ++k) p->GetStitchData(k, *stitchDataList[k - 1]);
        } else {
            clearOldStitchData();
            for (unsigned int k = 1; k <= m; ++k) {
                RCPtr<SDC_StitchDataContainer> d;
                if (p->GetStitchData(k, d)) stitchDataList.push_back(new RCPtr<SDC_StitchDataContainer>(d));
            }
        }
        if (selectedPart != 0) {
            updatePropertiesFor(selectedPart);
        } else {
            int fixedWidth = 0, fixedLength = 0;
            itsSDS_PartPatternHelper.UpdateProperties(partDataList, stitchDataList, itsSDS_PatternProperties, 0,
                Fraction(1, 1), Fraction(1, 1), 0, fixedWidth, fixedLength);
        }
    }
    pendingStatus = 0;
}

// Data

int SDS_PartIterator::GetPartData(unsigned int part, SD_PART_DATA& data) const
{
    QORGuard own(ownMutex);
    int number = part == kCurrentPart ? partNumber : static_cast<int>(part);
    // The comparison uses the unsigned number, so one that turned negative in the cast above is
    // refused too. Part 0 passes here and fails in record(): with three parts, 0 and 4 both return
    // 0 and leave data untouched.
    if (part != kCurrentPart && part > static_cast<unsigned int>(partCount())) return 0;
    const SD_PART_DATA* r = record(number);
    if (!r) return 0;
    data = *r;
    return 1;
}

int SDS_PartIterator::GetStitchData(unsigned int part, RCPtr<SDC_StitchDataContainer>& stitches) const
{
    SD_PART_DATA d;
    return GetPartAndStitchData(part, d, stitches);
}

int SDS_PartIterator::GetPartAndStitchData(unsigned int part, SD_PART_DATA& data,
    RCPtr<SDC_StitchDataContainer>& stitches) const
{
    QORGuard own(ownMutex);
    // data is already filled when the stitch lookup by its stitchDataNumber fails, so a result of
    // 0 does not mean that data is unchanged.
    if (!GetPartData(part, data)) return 0;
    return itsSDS_PartPatternHelper.GetStitchData(stitchDataList, data.stitchDataNumber, stitches) ? 1 : 0;
}

unsigned int SDS_PartIterator::GetNumberOfParts() const
{
    QORGuard own(ownMutex);
    return static_cast<unsigned int>(partDataList.size());
}

// Properties

void SDS_PartIterator::updatePropertiesFor(int number) const
{
    const SD_PART_DATA* r = record(number);
    RCPtr<SDC_StitchDataContainer> data;
    if (!r || !itsSDS_PartPatternHelper.GetStitchData(stitchDataList, r->stitchDataNumber, data)) return;
    unsigned int repetitions = itsSDS_PartPatternHelper.GetNumberOfRepetitions(partDataList,
        static_cast<std::size_t>(number - 1));
    itsSDS_PartPatternHelper.UpdatePropertiesPart(*r, data, itsSDS_PatternProperties, 0, Fraction(1, 1), Fraction(1, 1),
        repetitions);
}

void SDS_PartIterator::updateProperties() const
{
    // The choice goes by pattern type here, while Refresh and CalculateProperties go by
    // selectedPart. For kFourDirection with no part selected the stored properties stay as they
    // are, since record(0) is null.
    if (sdType == kFourDirection) {
        updatePropertiesFor(selectedPart);
    } else {
        int fixedWidth = 0, fixedLength = 0;
        itsSDS_PartPatternHelper.UpdateProperties(partDataList, stitchDataList, itsSDS_PatternProperties, 0,
            Fraction(1, 1), Fraction(1, 1), 0, fixedWidth, fixedLength);
    }
    propertiesStale = false;
}

void SDS_PartIterator::GetRawProperties(SDS_PatternProperties& out) const
{
    QORGuard own(ownMutex);
    // SetNumberOfRepetitions may have done no more than mark the properties stale; the computation
    // is made here, when they are asked for.
    if (propertiesStale) updateProperties();
    out = itsSDS_PatternProperties;
}

void SDS_PartIterator::CalculateProperties(SDS_PatternProperties* out, int offset, Fraction ws, Fraction ls, int noAdjust)
{
    if (!out) return;
    QORGuard own(ownMutex);
    SD_GEOMETRIC_PROPERTIES g0 = itsSDS_PatternProperties.GetGeometricProperties();
    g0.startPosition = SeamioDetail::add32(g0.startPosition, offset);
    if (selectedPart != 0) {
        const SD_PART_DATA* r = record(selectedPart);
        RCPtr<SDC_StitchDataContainer> data;
        if (r && itsSDS_PartPatternHelper.GetStitchData(stitchDataList, r->stitchDataNumber, data)) {
            itsSDS_PartPatternHelper.UpdatePropertiesPart(*r, data, *out, offset, ws, ls,
                itsSDS_PartPatternHelper.GetNumberOfRepetitions(partDataList, static_cast<std::size_t>(selectedPart - 1)));
        }
    } else {
        int fixedWidth = 0, fixedLength = 0;
        itsSDS_PartPatternHelper.UpdateProperties(partDataList, stitchDataList, *out, offset, ws, ls, 0, fixedWidth,
            fixedLength);
    }
    SD_GEOMETRIC_PROPERTIES g1 = out->GetGeometricProperties();
    g1.startPosition = g0.startPosition;
    if (noAdjust == 0) {
        // The shift puts the chosen edge of the scaled range back where the unscaled one has it.
        // With needle x from -10 to 30 unscaled and -5 to 15 scaled, type 2 shifts by 30 - 15 =
        // 15, type 1 by -10 + 5 = -5, and the middle by (30 - 10 - 15 + 5) / 2 = 5. The sums are
        // 64-bit because they can exceed an int.
        long long shift;
        if (widthAdjustType == 2) shift = static_cast<long long>(g0.maxNeedleX) - g1.maxNeedleX;
        else if (widthAdjustType == 1) shift = static_cast<long long>(g0.minNeedleX) - g1.minNeedleX;
        else
            shift = (static_cast<long long>(g0.maxNeedleX) + g0.minNeedleX - g1.maxNeedleX - g1.minNeedleX) / 2;
        g1.startPosition = SeamioDetail::wrap32(g1.startPosition + shift);
    }
    out->SetGeometricProperties(g1);
}

// Walking

unsigned int SDS_PartIterator::storedCount(int number) const
{
    if (number < 1 || number > partCount()) return 0;
    return itsSDS_PartPatternHelper.GetNumberOfRepetitions(partDataList, static_cast<std::size_t>(number - 1));
}

unsigned int SDS_PartIterator::GetNumberOfRepetitions(unsigned int part) const
{
    QORGuard own(ownMutex);
    // Number 0: the part being programmed runs its own count, else the first part.
    if (part == 0) return programming ? repetitionInPart : storedCount(1);
    return storedCount(static_cast<int>(part));
}

void SDS_PartIterator::setUpRepetitions(SD_DIRECTION direction)
{
    numberOfRepetitions = static_cast<int>(storedCount(partNumber));
    // Forward the counter runs down from the count, backward up from 0. With 3 repetitions a
    // forward walk has 3, 2, 1 and leaves at 0; a backward walk has 0, 1, 2 and leaves at 3.
    repetitionCounter = backward(direction) ? 0 : numberOfRepetitions;
}

bool SDS_PartIterator::repetitionsDone(SD_DIRECTION direction) const
{
    return backward(direction) ? repetitionCounter >= numberOfRepetitions : repetitionCounter <= 0;
}

void SDS_PartIterator::First(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    // With no selection and an empty list, forward gives part 1 and backward part 0, which IsDone
    // reports as the end at once.
    if (selectedPart != 0) partNumber = selectedPart;
    else partNumber = backward(direction) ? partCount() : 1;
    repetitionInPart = 1;
    stepRequest = programming == 0 ? 1 : 0;
    setUpRepetitions(direction);
}

void SDS_PartIterator::nextPart(SD_DIRECTION direction)
{
    // From the selected part the next position is an end: with 8 parts and part 3 selected,
    // forward goes from 3 to 9 and backward from 3 to 0. From another part the step leads to the
    // selected one first.
    if (selectedPart != 0) {
        if (partNumber != selectedPart) partNumber = selectedPart;
        else partNumber = backward(direction) ? 0 : partCount() + 1;
        return;
    }
    if (backward(direction)) partNumber = partNumber > 0 ? partNumber - 1 : 0;
    else partNumber = partNumber < partCount() + 1 ? partNumber + 1 : partCount() + 1;
}

void SDS_PartIterator::afterPartStep(SD_DIRECTION direction)
{
    nextPart(direction);
    if (IsDone(direction)) {
        numberOfRepetitions = 0;
        repetitionCounter = 0;
    } else {
        setUpRepetitions(direction);
    }
}

void SDS_PartIterator::SkipPart(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    repetitionInPart = 1;
    afterPartStep(direction);
}

void SDS_PartIterator::Next(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    // A programmable part repeats until StepToNextPart sets stepRequest. If that comes in the
    // fourth repetition, 4 is stored as the part's count. Storing has to come before
    // repetitionInPart is reset and partNumber moves on. Other parts fall through to normal
    // counting.
    if (programming && currentProgrammable()) {
        if (stepRequest) {
            SetNumberOfRepetitions(static_cast<unsigned int>(partNumber), repetitionInPart);
            repetitionInPart = 1;
            stepRequest = 0;
            afterPartStep(direction);
        } else {
            ++repetitionInPart;
        }
        return;
    }
    if (backward(direction)) ++repetitionCounter;
    else --repetitionCounter;
    // The test follows the step, so a part whose count is 0 is still shown once: forward, the
    // counter goes from 0 to -1 and the part is left.
    if (repetitionsDone(direction)) {
        repetitionInPart = 1;
        afterPartStep(direction);
    } else {
        ++repetitionInPart;
    }
}

int SDS_PartIterator::IsDone(SD_DIRECTION direction) const
{
    QORGuard own(ownMutex);
    // Each direction tests its own end: at part 0 a forward walk is not done.
    return backward(direction) ? (partNumber <= 0 ? 1 : 0) : (partNumber > partCount() ? 1 : 0);
}

int SDS_PartIterator::IsFirst(SD_DIRECTION direction) const
{
    QORGuard own(ownMutex);
    // The repetition is not looked at, so the answer stays 1 through the repetitions of the first
    // part.
    if (selectedPart != 0) return partNumber == selectedPart ? 1 : 0;
    return partNumber == (backward(direction) ? partCount() : 1) ? 1 : 0;
}

void SDS_PartIterator::SetNumberOfRepetitions(unsigned int part, unsigned int count)
{
    QORGuard own(ownMutex);
    int number = part == 0 ? 1 : static_cast<int>(part);
    if (part > static_cast<unsigned int>(partCount())) return;
    SD_PART_DATA* r = partDataList.empty() ? nullptr : partDataList[static_cast<std::size_t>(number - 1)];
    if (!r || !programmable(*r)) return;
    // Changes this iterator's copy of the record, which a later reading of the pattern overwrites.
    // The running count of the current part was taken in setUpRepetitions and is not touched, so
    // the new value governs the walk from the next entry into the part.
    r->numberOfRepetitions = count;
    if (selectedPart == 0) {
        propertiesStale = true;
    } else if (number == selectedPart) {
        RCPtr<SDC_StitchDataContainer> data;
        if (itsSDS_PartPatternHelper.GetStitchData(stitchDataList, r->stitchDataNumber, data)) {
            itsSDS_PartPatternHelper.UpdatePropertiesPart(*r, data, itsSDS_PatternProperties, 0, Fraction(1, 1),
                Fraction(1, 1), storedCount(number));
            propertiesStale = false;
        }
    }
}

void SDS_PartIterator::SetProgramming(int on)
{
    QORGuard own(ownMutex);
    programming = on;
    stepRequest = on == 0 ? 1 : 0;
}

int SDS_PartIterator::GetNeedleStartPosition(SD_DIRECTION direction) const
{
    QORGuard own(ownMutex);
    const SD_PART_DATA* r = record(partNumber);
    if (!r) return 0;
    // The part's start x applies to its first repetition; later ones return 0. While programming,
    // the stored count does not govern the walk, so repetitionInPart tells which repetition is the
    // first.
    if (programming && programmable(*r)) return repetitionInPart == 1 ? r->startPositionX : 0;
    bool first = backward(direction) ? repetitionCounter == 0 : repetitionCounter == numberOfRepetitions;
    return first ? r->startPositionX : 0;
}

void SDS_PartIterator::GoTo(SDS_IfcPartIterator* other)
{
    // Another kind of iterator is ignored. The place in the walk is copied but not the lists, so
    // the part number fits only if both iterators hold the same parts.
    auto* o = dynamic_cast<SDS_PartIterator*>(other);
    if (!o || o == this) return;
    stepRequest = o->stepRequest;
    programming = o->programming;
    partNumber = o->partNumber;
    repetitionInPart = o->repetitionInPart;
    repetitionCounter = o->repetitionCounter;
    numberOfRepetitions = o->numberOfRepetitions;
    sdType = o->sdType;
    selectedPart = o->selectedPart;
}
