/*
 * Lets a caller walk a sequence and treat the iterator as the pattern of the item it has reached.
 * Walking calls go to the owned inner iterator; pattern calls fetch the item's pattern afresh
 * through item(), so nothing is cached between moves. Most setters run through changing(), which
 * makes the call and then sends a flag up through the sequence wrapper to the pattern wrapper.
 * Command items have no pattern, so pattern calls there give neutral answers, apart from the few
 * that fall back to the command. After DesignGone() the object stays usable but empty.
 */
#include "Seamio/DesignIteration/SDE_PatternIteratorWrapper.h"

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/DesignIteration/SDE_PatternItemWrappers.h"
#include "Seamio/DesignIteration/SDE_PatternSequenceWrapper.h"
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

namespace {
// Each flag up to kWidthBalance is a single bit. They share one number space with the sequence
// wrapper's 0x800 and 0x1000, since both kinds travel through HelperIteratorStatusChanged(), so a
// new flag must avoid those bits too.
constexpr unsigned int kLengthMirror = 0x2;
constexpr unsigned int kWidthMirror = 0x4;
constexpr unsigned int kLength = 0x20;
constexpr unsigned int kWidth = 0x40;
constexpr unsigned int kNeedleStart = 0x2000;
constexpr unsigned int kPresserFoot = 0x8000;
constexpr unsigned int kThread = 0x20000;
constexpr unsigned int kDensity = 0x80000;
constexpr unsigned int kLengthBalance = 0x400000;
constexpr unsigned int kWidthBalance = 0x800000;
// Sets all 32 bits, so it also covers the sequence wrapper's added and removed flags.
constexpr unsigned int kEverything = 0xFFFFFFFFu;

// The records given on a command item or without an item: every field zero.
SD_SETTING zeroSetting()
{
    // Only scaleKind is set here. The other fields come as DefaultSetting() leaves them, so a new
    // default there shows up in this record as well.
    SD_SETTING s = SDE_PatternWrapper::DefaultSetting();
    s.scaleKind = 0;
    return s;
}
}

// Builds the three item wrappers once and links them back to this object; they serve each item
// visited later. A null sequence is accepted: the object is then listed nowhere, its changes go
// unreported and GetThread() gives null.
SDE_PatternIteratorWrapper::SDE_PatternIteratorWrapper(SDE_PatternSequenceWrapper const* sequence, ifcSDPatternIterator* iterator)
{
    itsSDE_PI_CommandWrapper = new SDE_PI_CommandWrapper;
    itsSDE_PI_CommandWrapper->__setItsSDE_PatternIteratorWrapper(this);
    itsSDE_PI_FontCharacterPatternWrapper = new SDE_PI_FontCharacterPatternWrapper;
    itsSDE_PI_FontCharacterPatternWrapper->__setItsSDE_PatternIteratorWrapper(this);
    itsSDE_PI_NormalPatternWrapper = new SDE_PI_NormalPatternWrapper;
    itsSDE_PI_NormalPatternWrapper->__setItsSDE_PatternIteratorWrapper(this);
    // The sequence wrapper lists its iterators; listing changes no sequence.
    itsSDE_PatternSequenceWrapper = const_cast<SDE_PatternSequenceWrapper*>(sequence);
    // Being listed is what lets the sequence wrapper's destructor reach this object through
    // DesignGone().
    if (itsSDE_PatternSequenceWrapper) itsSDE_PatternSequenceWrapper->_addItsSDE_PatternIteratorWrapper(this);
    itsIfcSDPatternIterator = iterator;
}

// The item wrappers die here, so a command, normal or font-character face obtained from this
// object must not be used after it.
SDE_PatternIteratorWrapper::~SDE_PatternIteratorWrapper()
{
    // Already null if DesignGone() ran first, and deleting null does nothing.
    delete itsIfcSDPatternIterator;
    itsIfcSDPatternIterator = nullptr;
    delete itsSDE_PI_NormalPatternWrapper;
    delete itsSDE_PI_FontCharacterPatternWrapper;
    delete itsSDE_PI_CommandWrapper;
    // Takes this object off the list, otherwise the sequence wrapper's destructor would call
    // DesignGone() on freed memory. The link is null after DesignGone(), so a sequence wrapper
    // that has gone is not touched.
    if (itsSDE_PatternSequenceWrapper) itsSDE_PatternSequenceWrapper->_removeItsSDE_PatternIteratorWrapper(this);
    itsSDE_PatternSequenceWrapper = nullptr;
}

// Runs inside the sequence wrapper's destructor. It drops the link without calling the remove
// method, because that would erase from the list the destructor is looping over. The item wrappers
// stay alive and find no iterator from now on.
void SDE_PatternIteratorWrapper::DesignGone()
{
    itsSDE_PatternSequenceWrapper = nullptr;
    delete itsIfcSDPatternIterator;
    itsIfcSDPatternIterator = nullptr;
}

// Null in two cases: the inner iterator is missing, or it gives no pattern for the current item.
// The pattern calls below treat both alike.
ifcSDPattern* SDE_PatternIteratorWrapper::item() const
{
    return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GetPatternIfc() : nullptr;
}

// The flags pass through the sequence wrapper to the pattern wrapper's
// HelperSequenceStatusChanged(). After DesignGone() they are dropped.
void SDE_PatternIteratorWrapper::notify(unsigned int flags)
{
    if (itsSDE_PatternSequenceWrapper) itsSDE_PatternSequenceWrapper->HelperIteratorStatusChanged(flags);
}

template <class Call>
int SDE_PatternIteratorWrapper::changing(unsigned int flags, Call&& call)
{
    // The report follows the call, so whoever reads the pattern in response sees the new value. It
    // is sent whatever the call returned. For example, LengthInc() on a pattern item calls the
    // item's LengthInc(), sends 0x20 and returns the item's answer, even if that is 0. On a
    // command item it returns 0 and sends nothing, so a 0 alone does not tell the two apart.
    ifcSDPattern* p = item();
    if (!p) return 0;
    const int result = call(p);
    notify(flags);
    return result;
}

// Walking.
void SDE_PatternIteratorWrapper::First(SD_DIRECTION d)
{
    if (itsIfcSDPatternIterator) itsIfcSDPatternIterator->First(d);
}

void SDE_PatternIteratorWrapper::FirstLengthMirrored()
{
    if (itsIfcSDPatternIterator) itsIfcSDPatternIterator->FirstLengthMirrored();
}

void SDE_PatternIteratorWrapper::Next(SD_DIRECTION d)
{
    if (itsIfcSDPatternIterator) itsIfcSDPatternIterator->Next(d);
}

void SDE_PatternIteratorWrapper::NextLengthMirrored()
{
    if (itsIfcSDPatternIterator) itsIfcSDPatternIterator->NextLengthMirrored();
}

// Without an inner iterator the caller's array is left untouched, so it should be filled
// beforehand if it is read regardless.
void SDE_PatternIteratorWrapper::GetNodes(unsigned short* nodes, unsigned int capacity, int option)
{
    if (itsIfcSDPatternIterator) itsIfcSDPatternIterator->GetNodes(nodes, capacity, option);
}

// Without an inner iterator the answer is 1 here and in the two done queries, so a loop that runs
// until done ends at once instead of spinning on Next() calls that do nothing.
int SDE_PatternIteratorWrapper::IsFirst(SD_DIRECTION d) const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->IsFirst(d) : 1; }
int SDE_PatternIteratorWrapper::IsDone(SD_DIRECTION d) const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->IsDone(d) : 1; }
int SDE_PatternIteratorWrapper::IsDoneLengthMirrored() const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->IsDoneLengthMirrored() : 1; }
int SDE_PatternIteratorWrapper::IsCurrentPattern() const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->IsCurrentPattern() : 1; }
int SDE_PatternIteratorWrapper::IsCurrentCommand() const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->IsCurrentCommand() : 1; }
unsigned int SDE_PatternIteratorWrapper::GetPosition() const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GetPosition() : 0u; }
unsigned short SDE_PatternIteratorWrapper::GetCurrentNodeId() const { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GetCurrentNodeId() : 0; }
// A 0 is also the answer when there is no inner iterator left to move.
int SDE_PatternIteratorWrapper::GoToNodeId(unsigned short id) { return itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GoToNodeId(id) : 0; }

// Returns this same object seen as a pattern, so changes made through it are reported. It is not a
// separate object: it follows later moves of the iterator and must not be deleted on its own.
ifcSDPattern* SDE_PatternIteratorWrapper::GetPatternIfc() { return item() ? static_cast<ifcSDPattern*>(this) : nullptr; }

// The inner command only decides whether there is a face to give. The caller gets the shared
// command wrapper, which looks the command up again on each call and so follows the iterator when
// it moves.
ifcSDCommand* SDE_PatternIteratorWrapper::GetCommandIfc()
{
    return itsIfcSDPatternIterator && itsIfcSDPatternIterator->GetCommandIfc() ? itsSDE_PI_CommandWrapper : nullptr;
}

// The pattern of the current item.
SD_DYNAMIC_PROPERTIES SDE_PatternIteratorWrapper::GetDynamicProperties() const
{
    ifcSDPattern* p = item();
    return p ? p->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES{};
}

SD_GEOMETRIC_PROPERTIES SDE_PatternIteratorWrapper::GetGeometricProperties() const
{
    ifcSDPattern* p = item();
    return p ? p->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES{};
}

// Attaches to the pattern of the current item only; moving on does not carry the observer along.
// Detach() likewise acts on the current item, so the iterator must stand on the same item again to
// undo this.
void SDE_PatternIteratorWrapper::Attach(ifcSDPatternObserver* o)
{
    if (ifcSDPattern* p = item()) p->Attach(o);
}

void SDE_PatternIteratorWrapper::Attach(ifcSDPatternObserver* o, SD_PATTERN_OBSERVER_TYPE t)
{
    if (ifcSDPattern* p = item()) p->Attach(o, t);
}

void SDE_PatternIteratorWrapper::Detach(ifcSDPatternObserver* o)
{
    if (ifcSDPattern* p = item()) p->Detach(o);
}

// The clone comes from the item's own pattern. It is not another iterator wrapper, so changes to
// it are not reported through this object.
ifcSDPattern* SDE_PatternIteratorWrapper::Clone()
{
    ifcSDPattern* p = item();
    return p ? p->Clone() : nullptr;
}

// Both overloads give null on any item, so callers have to test for it.
ifcSDSewingIterator* SDE_PatternIteratorWrapper::CreateSewingIterator() { return nullptr; }
ifcSDSewingIterator* SDE_PatternIteratorWrapper::CreateSewingIterator(unsigned int) { return nullptr; }

// One of the calls that also work on a command item: with no pattern, the command supplies the
// stitches. Null is left for when neither exists.
ifcSDStitchIterator* SDE_PatternIteratorWrapper::CreateStitchIterator()
{
    if (ifcSDPattern* p = item()) return p->CreateStitchIterator();
    ifcSDCommand* c = itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GetCommandIfc() : nullptr;
    return c ? c->CreateStitchIterator() : nullptr;
}

// Unlike the overload without options, this one has no fallback, so a command item gives null.
ifcSDStitchIterator* SDE_PatternIteratorWrapper::CreateStitchIterator(unsigned int options)
{
    ifcSDPattern* p = item();
    return p ? p->CreateStitchIterator(options) : nullptr;
}

// A command is asked for its ordinary stitch iterator here, the same one that
// CreateStitchIterator() would give.
ifcSDStitchIterator* SDE_PatternIteratorWrapper::CreateStaticStitchIterator()
{
    if (ifcSDPattern* p = item()) return p->CreateStaticStitchIterator();
    ifcSDCommand* c = itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GetCommandIfc() : nullptr;
    return c ? c->CreateStitchIterator() : nullptr;
}

// Asks the item itself, pattern first and then command, while GetCurrentNodeId() asks the inner
// iterator. Without an item both give 0.
unsigned short SDE_PatternIteratorWrapper::GetNodeId() const
{
    if (ifcSDPattern* p = item()) return p->GetNodeId();
    ifcSDCommand* c = itsIfcSDPatternIterator ? itsIfcSDPatternIterator->GetCommandIfc() : nullptr;
    return c ? c->GetNodeId() : 0;
}

// The adjusting calls from here to ThreadTensionSet() differ only in flag and target. Decrement,
// increment, scale and set calls for one property share its flag, so the flag says what was
// adjusted but not in which direction.
int SDE_PatternIteratorWrapper::DensityDec() { return changing(kDensity, [](ifcSDPattern* p) { return p->DensityDec(); }); }
int SDE_PatternIteratorWrapper::DensityInc() { return changing(kDensity, [](ifcSDPattern* p) { return p->DensityInc(); }); }
int SDE_PatternIteratorWrapper::LengthDec() { return changing(kLength, [](ifcSDPattern* p) { return p->LengthDec(); }); }
int SDE_PatternIteratorWrapper::LengthInc() { return changing(kLength, [](ifcSDPattern* p) { return p->LengthInc(); }); }
int SDE_PatternIteratorWrapper::LengthScale(float f) { return changing(kLength, [&](ifcSDPattern* p) { return p->LengthScale(f); }); }
int SDE_PatternIteratorWrapper::LengthMirror() { return changing(kLengthMirror, [](ifcSDPattern* p) { return p->LengthMirror(); }); }
int SDE_PatternIteratorWrapper::WidthDec() { return changing(kWidth, [](ifcSDPattern* p) { return p->WidthDec(); }); }
int SDE_PatternIteratorWrapper::WidthInc() { return changing(kWidth, [](ifcSDPattern* p) { return p->WidthInc(); }); }
int SDE_PatternIteratorWrapper::WidthScale(float f) { return changing(kWidth, [&](ifcSDPattern* p) { return p->WidthScale(f); }); }
int SDE_PatternIteratorWrapper::WidthMirror() { return changing(kWidthMirror, [](ifcSDPattern* p) { return p->WidthMirror(); }); }
int SDE_PatternIteratorWrapper::LengthBalanceDec() { return changing(kLengthBalance, [](ifcSDPattern* p) { return p->LengthBalanceDec(); }); }
int SDE_PatternIteratorWrapper::LengthBalanceInc() { return changing(kLengthBalance, [](ifcSDPattern* p) { return p->LengthBalanceInc(); }); }
int SDE_PatternIteratorWrapper::WidthBalanceDec() { return changing(kWidthBalance, [](ifcSDPattern* p) { return p->WidthBalanceDec(); }); }
int SDE_PatternIteratorWrapper::WidthBalanceInc() { return changing(kWidthBalance, [](ifcSDPattern* p) { return p->WidthBalanceInc(); }); }
int SDE_PatternIteratorWrapper::NeedleStartPosDec() { return changing(kNeedleStart, [](ifcSDPattern* p) { return p->NeedleStartPosDec(); }); }
int SDE_PatternIteratorWrapper::NeedleStartPosInc() { return changing(kNeedleStart, [](ifcSDPattern* p) { return p->NeedleStartPosInc(); }); }
int SDE_PatternIteratorWrapper::PresserFootPressureDec() { return changing(kPresserFoot, [](ifcSDPattern* p) { return p->PresserFootPressureDec(); }); }
int SDE_PatternIteratorWrapper::PresserFootPressureInc() { return changing(kPresserFoot, [](ifcSDPattern* p) { return p->PresserFootPressureInc(); }); }
// Thread portion and thread tension both report kThread, so a receiver that needs to know which
// one moved has to read both.
int SDE_PatternIteratorWrapper::ThreadPortionDec() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadPortionDec(); }); }
int SDE_PatternIteratorWrapper::ThreadPortionInc() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadPortionInc(); }); }
int SDE_PatternIteratorWrapper::ThreadPortionSet(int v) { return changing(kThread, [&](ifcSDPattern* p) { return p->ThreadPortionSet(v); }); }
int SDE_PatternIteratorWrapper::ThreadTensionDec() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadTensionDec(); }); }
int SDE_PatternIteratorWrapper::ThreadTensionInc() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadTensionInc(); }); }
int SDE_PatternIteratorWrapper::ThreadTensionSet(unsigned char v) { return changing(kThread, [&](ifcSDPattern* p) { return p->ThreadTensionSet(v); }); }

// Does not use changing(), because the report here depends on the result: a 0 from the pattern
// sends nothing. Any other result sends kEverything, so receivers should treat no property as
// unchanged.
int SDE_PatternIteratorWrapper::SelectFabric(SD_FABRIC fabric, int merge)
{
    ifcSDPattern* p = item();
    if (!p) return 0;
    const int result = p->SelectFabric(fabric, merge);
    if (result) notify(kEverything);
    return result;
}

// Passed on without a report, unlike the adjusting calls above.
void SDE_PatternIteratorWrapper::SetMachineSettingsAwareness()
{
    if (ifcSDPattern* p = item()) p->SetMachineSettingsAwareness();
}

// This and the next call have no effect and send no report. GetBrand() and
// GetMaxNumberOfRepetitions() keep answering from the item's pattern.
void SDE_PatternIteratorWrapper::SetBrand(SL_PRODUCT_BRAND) {}
void SDE_PatternIteratorWrapper::SetMaxNumberOfRepetitions(unsigned int) {}

// Without an item pattern the limits are left as the caller set them.
void SDE_PatternIteratorWrapper::DensityLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->DensityLimit(a, b); }
void SDE_PatternIteratorWrapper::LengthLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->LengthLimit(a, b); }
void SDE_PatternIteratorWrapper::WidthLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->WidthLimit(a, b); }
void SDE_PatternIteratorWrapper::LengthBalanceLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->LengthBalanceLimit(a, b); }
void SDE_PatternIteratorWrapper::WidthBalanceLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->WidthBalanceLimit(a, b); }
void SDE_PatternIteratorWrapper::NeedleStartPosLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->NeedleStartPosLimit(a, b); }
void SDE_PatternIteratorWrapper::PresserFootPressureLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->PresserFootPressureLimit(a, b); }
void SDE_PatternIteratorWrapper::ThreadPortionLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->ThreadPortionLimit(a, b); }
void SDE_PatternIteratorWrapper::ThreadTensionLimit(int& a, int& b) const { if (ifcSDPattern* p = item()) p->ThreadTensionLimit(a, b); }

SL_PRODUCT_BRAND SDE_PatternIteratorWrapper::GetBrand() const
{
    ifcSDPattern* p = item();
    return p ? p->GetBrand() : static_cast<SL_PRODUCT_BRAND>(0);
}

unsigned int SDE_PatternIteratorWrapper::GetControllableProperties() const
{
    ifcSDPattern* p = item();
    return p ? p->GetControllableProperties() : 0u;
}

// Without an item pattern the caller's rectangle is not written, so it must hold a sensible value
// beforehand.
void SDE_PatternIteratorWrapper::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    if (ifcSDPattern* p = item()) p->GetCoveredArea(transform, area);
}

// Without an item pattern the answer is -1, not 0 as in GetBrand(), so a test against zero does
// not detect a missing item.
SD_FABRIC SDE_PatternIteratorWrapper::GetCurrentFabric() const
{
    ifcSDPattern* p = item();
    return p ? p->GetCurrentFabric() : static_cast<SD_FABRIC>(-1);
}

unsigned int SDE_PatternIteratorWrapper::GetCurrentFabricDataStatus() const
{
    ifcSDPattern* p = item();
    return p ? p->GetCurrentFabricDataStatus() : 0u;
}

// As with the command face, the item's own face is only tested and the shared wrapper is returned.
// The wrapper reads through the inner iterator, which keeps it from calling back into this method.
ifcSDFontCharacterPattern* SDE_PatternIteratorWrapper::GetFontCharacterPatternIfc()
{
    ifcSDPattern* p = item();
    return p && p->GetFontCharacterPatternIfc() ? itsSDE_PI_FontCharacterPatternWrapper : nullptr;
}

ifcSDNormalPattern* SDE_PatternIteratorWrapper::GetNormalPatternIfc()
{
    ifcSDPattern* p = item();
    return p && p->GetNormalPatternIfc() ? itsSDE_PI_NormalPatternWrapper : nullptr;
}

unsigned int SDE_PatternIteratorWrapper::GetMaxNumberOfRepetitions() const
{
    ifcSDPattern* p = item();
    return p ? p->GetMaxNumberOfRepetitions() : 0u;
}

// Hands out the item's own face instead of a wrapper, as do the part, sequence, programmable and
// tapering getters below. Calls made on such a face go straight to it and do not pass through
// notify().
ifcSDOutlinePattern* SDE_PatternIteratorWrapper::GetOutlinePatternIfc()
{
    ifcSDPattern* p = item();
    return p ? p->GetOutlinePatternIfc() : nullptr;
}

ifcSDPartPattern* SDE_PatternIteratorWrapper::GetPartPatternIfc()
{
    ifcSDPattern* p = item();
    return p ? p->GetPartPatternIfc() : nullptr;
}

ifcSDPatternSequence* SDE_PatternIteratorWrapper::GetPatternSequenceIfc()
{
    ifcSDPattern* p = item();
    return p ? p->GetPatternSequenceIfc() : nullptr;
}

ifcSDProgrammablePattern* SDE_PatternIteratorWrapper::GetProgrammablePatternIfc()
{
    ifcSDPattern* p = item();
    return p ? p->GetProgrammablePatternIfc() : nullptr;
}

ifcSDTaperingPattern* SDE_PatternIteratorWrapper::GetTaperingPatternIfc()
{
    ifcSDPattern* p = item();
    return p ? p->GetTaperingPatternIfc() : nullptr;
}

// Without an item pattern presserFoot is 0xFF, not 0, so callers should check for that before
// using it as a foot type.
SD_SEW_RECOMMENDATIONS SDE_PatternIteratorWrapper::GetRecommendations() const
{
    if (ifcSDPattern* p = item()) return p->GetRecommendations();
    SD_SEW_RECOMMENDATIONS none;
    none.presserFoot = static_cast<SD_P_FOOT_TYPE>(0xFF);
    return none;
}

int SDE_PatternIteratorWrapper::GetScaleCenter() const
{
    ifcSDPattern* p = item();
    return p ? p->GetScaleCenter() : 0;
}

SD_SCALE_SETTINGS SDE_PatternIteratorWrapper::GetScaleSettings() const
{
    if (ifcSDPattern* p = item()) return p->GetScaleSettings();
    SD_SCALE_SETTINGS none;
    none.scaleKind = 0;
    return none;
}

SD_SETTING SDE_PatternIteratorWrapper::GetSettings() const
{
    ifcSDPattern* p = item();
    return p ? p->GetSettings() : zeroSetting();
}

SD_PATTERN_STATIC_PARAMETERS SDE_PatternIteratorWrapper::GetStaticParameters() const
{
    ifcSDPattern* p = item();
    return p ? p->GetStaticParameters() : SDE_PatternWrapper::ZeroStaticParameters();
}

// The design's thread, not the item's.
ifcSDThread* SDE_PatternIteratorWrapper::GetThread()
{
    // Goes up through the sequence wrapper rather than to the item, so it also answers on a
    // command item. It gives null once DesignGone() has cut the link.
    SDE_PatternWrapper* pattern = itsSDE_PatternSequenceWrapper ? itsSDE_PatternSequenceWrapper->getItsSDE_PatternWrapper() : nullptr;
    return pattern ? pattern->GetThread() : nullptr;
}

SD_SETTING SDE_PatternIteratorWrapper::GetUserSettings() const
{
    ifcSDPattern* p = item();
    return p ? p->GetUserSettings() : zeroSetting();
}

// Returns 0 and leaves the caller's record unwritten when there is no item pattern, whereas the
// overload above returns a zero record. Check the result before reading the record.
int SDE_PatternIteratorWrapper::GetUserSettings(SD_SETTING& settings) const
{
    ifcSDPattern* p = item();
    return p ? p->GetUserSettings(settings) : 0;
}

int SDE_PatternIteratorWrapper::IsTwinNeedleSettingAllowed() const
{
    ifcSDPattern* p = item();
    return p ? p->IsTwinNeedleSettingAllowed() : 0;
}
