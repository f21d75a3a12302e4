/*
 * Gives callers one lasting pattern object in front of a design whose pattern may be replaced.
 * Calls look up the design's current pattern afresh and use a fallback or do nothing when there is
 * none. Reads mostly go through forward(); changes that the design must hear of go through
 * changing() or locked(), which run the call and then report a flag through notify(). Two
 * sub-wrappers, created and deleted with this object, stand in for the part, programmable and
 * sequence interfaces. The length mirror is read from and toggled on the design instead of the
 * pattern.
 */
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"

#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Interfaces/ifcSDThread.h"
#include "Seamio/DesignIteration/SDE_FacadeForwarding.h"
#include "Seamio/DesignIteration/SDE_PatternButtonHoleWrapper.h"
#include "Seamio/DesignIteration/SDE_PatternSequenceWrapper.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Shapes/SDE_IfcPatternDesign.h"

namespace {
// What each change tells the design.
constexpr unsigned int kLengthMirror = 0x2;
constexpr unsigned int kWidthMirror = 0x4;
constexpr unsigned int kLength = 0x20;
constexpr unsigned int kWidth = 0x40;
constexpr unsigned int kNeedleStart = 0x2000;
constexpr unsigned int kPresserFoot = 0x8000;
// Portion and tension share this flag, so the flag alone does not tell the design which of the two
// changed.
constexpr unsigned int kThread = 0x20000;
constexpr unsigned int kDensity = 0x80000;
constexpr unsigned int kLengthBalance = 0x400000;
constexpr unsigned int kWidthBalance = 0x800000;
constexpr unsigned int kEverything = 0xFFFFFFFFu;
// Zero makes notify() return without a call, which lets locked() be used for its lock alone.
constexpr unsigned int kNone = 0;
}

// The mutex is stored before the body runs, because initRelations() passes m_mutex on to both
// sub-wrappers. The design is held as a plain pointer and is not deleted here.
SDE_PatternWrapper::SDE_PatternWrapper(SDE_IfcPatternDesign* design, RCPtr<SharedMutex> mutex) : m_mutex(mutex)
{
    initRelations();
    itsSDE_IfcPatternDesign = design;
}

SDE_PatternWrapper::~SDE_PatternWrapper() { cleanUpRelations(); }

void SDE_PatternWrapper::initRelations()
{
    itsSDE_PatternButtonHoleWrapper = new SDE_PatternButtonHoleWrapper(m_mutex);
    itsSDE_PatternButtonHoleWrapper->__setItsSDE_PatternWrapper(this);
    itsSDE_PatternSequenceWrapper = new SDE_PatternSequenceWrapper(m_mutex);
    // The sequence wrapper holds no sequence and reaches the pattern through this back pointer, so
    // it has to be set before the wrapper is handed out.
    itsSDE_PatternSequenceWrapper->__setItsSDE_PatternWrapper(this);
}

// Each back pointer is cleared before its sub-wrapper is deleted, so that a sub-wrapper's
// destructor finds no owner to call back into during the teardown. The members are nulled as well,
// so a second call deletes nothing.
void SDE_PatternWrapper::cleanUpRelations()
{
    if (itsSDE_PatternSequenceWrapper) {
        itsSDE_PatternSequenceWrapper->_clearItsSDE_PatternWrapper();
        delete itsSDE_PatternSequenceWrapper;
        itsSDE_PatternSequenceWrapper = nullptr;
    }
    if (itsSDE_PatternButtonHoleWrapper) {
        itsSDE_PatternButtonHoleWrapper->_clearItsSDE_PatternWrapper();
        delete itsSDE_PatternButtonHoleWrapper;
        itsSDE_PatternButtonHoleWrapper = nullptr;
    }
    itsSDE_IfcPatternDesign = nullptr;
}

// The sub-wrappers hold the mutex themselves and must be switched along with this object.
// Otherwise they would go on using the former mutex while locked() takes the new one, and the two
// would no longer exclude each other.
void SDE_PatternWrapper::SetMutex(RCPtr<SharedMutex> mutex)
{
    m_mutex = mutex;
    if (itsSDE_PatternButtonHoleWrapper) itsSDE_PatternButtonHoleWrapper->SetMutex(mutex);
    if (itsSDE_PatternSequenceWrapper) itsSDE_PatternSequenceWrapper->SetMutex(mutex);
}

SD_SETTING SDE_PatternWrapper::DefaultSetting()
{
    SD_SETTING setting;
    setting.density = 0;
    setting.length = 0;
    setting.width = 0;
    // GetScaleSettings() falls back to the same kind, 2; change the two together so that both
    // records agree without a pattern.
    setting.scaleKind = 2;
    return setting;
}

ifcSDPattern* SDE_PatternWrapper::getItsIfcSDPattern() const
{
    // A missing design and a design without a pattern look the same to callers. Conversely, a
    // non-null result proves that the design pointer is set, which the lambdas that use the design
    // rely on.
    return itsSDE_IfcPatternDesign ? itsSDE_IfcPatternDesign->GetPattern() : nullptr;
}

// Reports from this class and from its sub-wrappers meet here. A flag word of 0 is dropped, and so
// is a report made while no design is set.
void SDE_PatternWrapper::notify(unsigned int flags) const
{
    if (flags && itsSDE_IfcPatternDesign) itsSDE_IfcPatternDesign->PatternStatusChanged(flags);
}

void SDE_PatternWrapper::HelperButtonHoleStatusChanged(unsigned int flags) { notify(flags); }
void SDE_PatternWrapper::HelperSequenceStatusChanged(unsigned int flags) { notify(flags); }

// The fallback also fixes the return type, which is why null fallbacks are cast to a pointer type
// at the call sites. It is built before the pattern is looked up, even if it is then not needed,
// so it should have no side effects.
template <class Result, class Call>
Result SDE_PatternWrapper::forward(Result fallback, Call&& call) const
{
    ifcSDPattern* pattern = getItsIfcSDPattern();
    return pattern ? call(pattern) : fallback;
}

// The report follows the call, so that the design reacts to the pattern's new state. The result is
// handed back but not examined: a call that returns 0 is still reported. Without a pattern the
// result is 0 and nothing is reported.
template <class Call>
int SDE_PatternWrapper::changing(unsigned int flags, Call&& call)
{
    ifcSDPattern* pattern = getItsIfcSDPattern();
    if (!pattern) return 0;
    const int result = call(pattern);
    notify(flags);
    return result;
}

// The pattern is fetched under the lock too: a SetPattern on another thread
// would otherwise delete it between the fetch and the call.
template <class Call>
int SDE_PatternWrapper::locked(unsigned int flags, Call&& call)
{
    int result = 0;
    {
        // The guard lasts to the end of this block, so it is released before notify() and the
        // design's reaction does not run inside it.
        QORGuard guard(ModelMutexOf(m_mutex));
        ifcSDPattern* pattern = getItsIfcSDPattern();
        // Leaving here releases the guard and skips the report, since nothing was changed.
        if (!pattern) return 0;
        result = call(pattern);
    }
    notify(flags);
    return result;
}

SD_DYNAMIC_PROPERTIES SDE_PatternWrapper::GetDynamicProperties() const
{
    return forward(SD_DYNAMIC_PROPERTIES{}, [](ifcSDPattern* p) { return p->GetDynamicProperties(); });
}

SD_GEOMETRIC_PROPERTIES SDE_PatternWrapper::GetGeometricProperties() const
{
    return forward(SD_GEOMETRIC_PROPERTIES{}, [](ifcSDPattern* p) { return p->GetGeometricProperties(); });
}

// Observers are attached to the pattern itself, not to this wrapper, so an attachment concerns the
// pattern held at the time of the call. Without a pattern the request is dropped and not
// remembered.
void SDE_PatternWrapper::Attach(ifcSDPatternObserver* observer)
{
    if (ifcSDPattern* p = getItsIfcSDPattern()) p->Attach(observer);
}

void SDE_PatternWrapper::Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type)
{
    if (ifcSDPattern* p = getItsIfcSDPattern()) p->Attach(observer, type);
}

void SDE_PatternWrapper::Detach(ifcSDPatternObserver* observer)
{
    if (ifcSDPattern* p = getItsIfcSDPattern()) p->Detach(observer);
}

// The clone comes from the pattern and is not wrapped, so changes made to it do not pass through
// notify().
ifcSDPattern* SDE_PatternWrapper::Clone()
{
    return forward(static_cast<ifcSDPattern*>(nullptr), [](ifcSDPattern* p) { return p->Clone(); });
}

ifcSDSewingIterator* SDE_PatternWrapper::CreateSewingIterator()
{
    return forward(static_cast<ifcSDSewingIterator*>(nullptr), [](ifcSDPattern* p) { return p->CreateSewingIterator(); });
}

ifcSDSewingIterator* SDE_PatternWrapper::CreateSewingIterator(unsigned int options)
{
    return forward(static_cast<ifcSDSewingIterator*>(nullptr), [&](ifcSDPattern* p) { return p->CreateSewingIterator(options); });
}

ifcSDStitchIterator* SDE_PatternWrapper::CreateStaticStitchIterator()
{
    return forward(static_cast<ifcSDStitchIterator*>(nullptr), [](ifcSDPattern* p) { return p->CreateStaticStitchIterator(); });
}

ifcSDStitchIterator* SDE_PatternWrapper::CreateStitchIterator()
{
    return forward(static_cast<ifcSDStitchIterator*>(nullptr), [](ifcSDPattern* p) { return p->CreateStitchIterator(); });
}

ifcSDStitchIterator* SDE_PatternWrapper::CreateStitchIterator(unsigned int options)
{
    return forward(static_cast<ifcSDStitchIterator*>(nullptr), [&](ifcSDPattern* p) { return p->CreateStitchIterator(options); });
}

// The single steps for density, length and width run under the lock. For example, DensityInc()
// locks, fetches the pattern, calls its DensityInc(), unlocks and then reports 0x80000.
int SDE_PatternWrapper::DensityDec() { return locked(kDensity, [](ifcSDPattern* p) { return p->DensityDec(); }); }
int SDE_PatternWrapper::DensityInc() { return locked(kDensity, [](ifcSDPattern* p) { return p->DensityInc(); }); }
int SDE_PatternWrapper::LengthDec() { return locked(kLength, [](ifcSDPattern* p) { return p->LengthDec(); }); }
int SDE_PatternWrapper::LengthInc() { return locked(kLength, [](ifcSDPattern* p) { return p->LengthInc(); }); }
int SDE_PatternWrapper::WidthDec() { return locked(kWidth, [](ifcSDPattern* p) { return p->WidthDec(); }); }
int SDE_PatternWrapper::WidthInc() { return locked(kWidth, [](ifcSDPattern* p) { return p->WidthInc(); }); }
// Unlike the length mirror below, this one is left to the pattern: one call, after which the
// design only hears the flag.
int SDE_PatternWrapper::WidthMirror() { return locked(kWidthMirror, [](ifcSDPattern* p) { return p->WidthMirror(); }); }

// The mirror lives on the design: the pattern is mirrored twice so that its
// own state ends where it began, and the design's flag is toggled.
int SDE_PatternWrapper::LengthMirror()
{
    return locked(kLengthMirror, [this](ifcSDPattern* p) {
        p->LengthMirror();
        p->LengthMirror();
        // The design pointer needs no check: this lambda runs only if a pattern was found, and the
        // pattern is found through the design.
        itsSDE_IfcPatternDesign->PatternMirrorLength();
        return 1;
    });
}

int SDE_PatternWrapper::SelectFabric(SD_FABRIC fabric, int merge)
{
    int result = 0;
    // kNone holds back the report that locked() would send whatever the result. The result is then
    // tested below, so a selection that returns 0 tells the design nothing, while a successful one
    // reports all bits.
    locked(kNone, [&](ifcSDPattern* p) { return result = p->SelectFabric(fabric, merge); });
    if (result) notify(kEverything);
    return result;
}

void SDE_PatternWrapper::SetMachineSettingsAwareness()
{
    // The pattern's method returns nothing, so the lambda supplies the int that locked() expects.
    // Here too the design gets no report.
    locked(kNone, [](ifcSDPattern* p) {
        p->SetMachineSettingsAwareness();
        return 0;
    });
}

// Scaling and stepping report alike: LengthScale() sends 0x20 just as LengthInc() does.
int SDE_PatternWrapper::LengthScale(float f) { return changing(kLength, [&](ifcSDPattern* p) { return p->LengthScale(f); }); }
int SDE_PatternWrapper::WidthScale(float f) { return changing(kWidth, [&](ifcSDPattern* p) { return p->WidthScale(f); }); }
int SDE_PatternWrapper::LengthBalanceDec() { return changing(kLengthBalance, [](ifcSDPattern* p) { return p->LengthBalanceDec(); }); }
int SDE_PatternWrapper::LengthBalanceInc() { return changing(kLengthBalance, [](ifcSDPattern* p) { return p->LengthBalanceInc(); }); }
int SDE_PatternWrapper::WidthBalanceDec() { return changing(kWidthBalance, [](ifcSDPattern* p) { return p->WidthBalanceDec(); }); }
int SDE_PatternWrapper::WidthBalanceInc() { return changing(kWidthBalance, [](ifcSDPattern* p) { return p->WidthBalanceInc(); }); }
int SDE_PatternWrapper::NeedleStartPosDec() { return changing(kNeedleStart, [](ifcSDPattern* p) { return p->NeedleStartPosDec(); }); }
int SDE_PatternWrapper::NeedleStartPosInc() { return changing(kNeedleStart, [](ifcSDPattern* p) { return p->NeedleStartPosInc(); }); }
int SDE_PatternWrapper::PresserFootPressureDec() { return changing(kPresserFoot, [](ifcSDPattern* p) { return p->PresserFootPressureDec(); }); }
int SDE_PatternWrapper::PresserFootPressureInc() { return changing(kPresserFoot, [](ifcSDPattern* p) { return p->PresserFootPressureInc(); }); }
int SDE_PatternWrapper::ThreadPortionDec() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadPortionDec(); }); }
int SDE_PatternWrapper::ThreadPortionInc() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadPortionInc(); }); }
// The value goes to the pattern as given; applying the bounds of ThreadPortionLimit() is left to
// the pattern.
int SDE_PatternWrapper::ThreadPortionSet(int v) { return changing(kThread, [&](ifcSDPattern* p) { return p->ThreadPortionSet(v); }); }
int SDE_PatternWrapper::ThreadTensionDec() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadTensionDec(); }); }
int SDE_PatternWrapper::ThreadTensionInc() { return changing(kThread, [](ifcSDPattern* p) { return p->ThreadTensionInc(); }); }
int SDE_PatternWrapper::ThreadTensionSet(unsigned char v) { return changing(kThread, [&](ifcSDPattern* p) { return p->ThreadTensionSet(v); }); }

namespace {
// Without a pattern a limit reads low..high.
template <class Limit>
void limitOr(ifcSDPattern* pattern, int& min, int& max, int fallback, Limit&& limit)
{
    // The lambda captures the same two variables that min and max refer to, so the pattern fills
    // them directly and the fallback is not used.
    if (pattern) {
        limit(pattern);
    } else {
        // Both ends get the same value, which makes the range a single point: 1..1 for density,
        // length and width, and 0..0 for the balances, needle start, presser foot and thread
        // limits.
        min = fallback;
        max = fallback;
    }
}
}

void SDE_PatternWrapper::DensityLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 1, [&](ifcSDPattern* p) { p->DensityLimit(a, b); }); }
void SDE_PatternWrapper::LengthLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 1, [&](ifcSDPattern* p) { p->LengthLimit(a, b); }); }
void SDE_PatternWrapper::WidthLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 1, [&](ifcSDPattern* p) { p->WidthLimit(a, b); }); }
void SDE_PatternWrapper::LengthBalanceLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 0, [&](ifcSDPattern* p) { p->LengthBalanceLimit(a, b); }); }
void SDE_PatternWrapper::WidthBalanceLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 0, [&](ifcSDPattern* p) { p->WidthBalanceLimit(a, b); }); }
void SDE_PatternWrapper::NeedleStartPosLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 0, [&](ifcSDPattern* p) { p->NeedleStartPosLimit(a, b); }); }
void SDE_PatternWrapper::PresserFootPressureLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 0, [&](ifcSDPattern* p) { p->PresserFootPressureLimit(a, b); }); }
void SDE_PatternWrapper::ThreadPortionLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 0, [&](ifcSDPattern* p) { p->ThreadPortionLimit(a, b); }); }
void SDE_PatternWrapper::ThreadTensionLimit(int& a, int& b) const { limitOr(getItsIfcSDPattern(), a, b, 0, [&](ifcSDPattern* p) { p->ThreadTensionLimit(a, b); }); }

SL_PRODUCT_BRAND SDE_PatternWrapper::GetBrand() const
{
    return forward(static_cast<SL_PRODUCT_BRAND>(0), [](ifcSDPattern* p) { return p->GetBrand(); });
}

unsigned int SDE_PatternWrapper::GetControllableProperties() const
{
    return forward(0u, [](ifcSDPattern* p) { return p->GetControllableProperties(); });
}

void SDE_PatternWrapper::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    // Without a pattern the area keeps what the caller put in it, so the caller should initialise
    // it first.
    if (ifcSDPattern* p = getItsIfcSDPattern()) p->GetCoveredArea(transform, area);
}

SD_FABRIC SDE_PatternWrapper::GetCurrentFabric() const
{
    // The fallback is -1 and not 0 as for the brand and the node id, so it cannot be mistaken for
    // a fabric numbered 0.
    return forward(static_cast<SD_FABRIC>(-1), [](ifcSDPattern* p) { return p->GetCurrentFabric(); });
}

unsigned int SDE_PatternWrapper::GetCurrentFabricDataStatus() const
{
    return forward(0u, [](ifcSDPattern* p) { return p->GetCurrentFabricDataStatus(); });
}

// Passes on the pattern's own interface pointer, as the normal, outline and tapering getters do.
// Calls made through it do not run through this wrapper, so no flag is reported from here.
ifcSDFontCharacterPattern* SDE_PatternWrapper::GetFontCharacterPatternIfc()
{
    return forward(static_cast<ifcSDFontCharacterPattern*>(nullptr), [](ifcSDPattern* p) { return p->GetFontCharacterPatternIfc(); });
}

unsigned int SDE_PatternWrapper::GetMaxNumberOfRepetitions() const
{
    return forward(0u, [](ifcSDPattern* p) { return p->GetMaxNumberOfRepetitions(); });
}

unsigned short SDE_PatternWrapper::GetNodeId() const
{
    return forward(static_cast<unsigned short>(0), [](ifcSDPattern* p) { return p->GetNodeId(); });
}

ifcSDNormalPattern* SDE_PatternWrapper::GetNormalPatternIfc()
{
    return forward(static_cast<ifcSDNormalPattern*>(nullptr), [](ifcSDPattern* p) { return p->GetNormalPatternIfc(); });
}

ifcSDOutlinePattern* SDE_PatternWrapper::GetOutlinePatternIfc()
{
    return forward(static_cast<ifcSDOutlinePattern*>(nullptr), [](ifcSDPattern* p) { return p->GetOutlinePatternIfc(); });
}

ifcSDTaperingPattern* SDE_PatternWrapper::GetTaperingPatternIfc()
{
    return forward(static_cast<ifcSDTaperingPattern*>(nullptr), [](ifcSDPattern* p) { return p->GetTaperingPatternIfc(); });
}

// The pattern's own pointer serves only to test whether it has this interface; the caller receives
// the sub-wrapper, so that changes reach the design. The same button hole wrapper also answers for
// the programmable interface, because it implements both.
ifcSDPartPattern* SDE_PatternWrapper::GetPartPatternIfc()
{
    return forward(static_cast<ifcSDPartPattern*>(nullptr), [this](ifcSDPattern* p) -> ifcSDPartPattern* {
        return p->GetPartPatternIfc() && itsSDE_PatternButtonHoleWrapper ? itsSDE_PatternButtonHoleWrapper : nullptr;
    });
}

ifcSDProgrammablePattern* SDE_PatternWrapper::GetProgrammablePatternIfc()
{
    return forward(static_cast<ifcSDProgrammablePattern*>(nullptr), [this](ifcSDPattern* p) -> ifcSDProgrammablePattern* {
        return p->GetProgrammablePatternIfc() ? itsSDE_PatternButtonHoleWrapper : nullptr;
    });
}

// Null tells the caller that the current pattern has no sequence. Otherwise the same wrapper
// object is returned across pattern changes, so callers must ask again to learn whether a new
// pattern still has one.
ifcSDPatternSequence* SDE_PatternWrapper::GetPatternSequenceIfc()
{
    return forward(static_cast<ifcSDPatternSequence*>(nullptr), [this](ifcSDPattern* p) -> ifcSDPatternSequence* {
        return p->GetPatternSequenceIfc() ? itsSDE_PatternSequenceWrapper : nullptr;
    });
}

SD_SEW_RECOMMENDATIONS SDE_PatternWrapper::GetRecommendations() const
{
    return forward(SD_SEW_RECOMMENDATIONS{}, [](ifcSDPattern* p) { return p->GetRecommendations(); });
}

int SDE_PatternWrapper::GetScaleCenter() const
{
    return forward(0, [](ifcSDPattern* p) { return p->GetScaleCenter(); });
}

SD_SCALE_SETTINGS SDE_PatternWrapper::GetScaleSettings() const
{
    SD_SCALE_SETTINGS fallback;
    fallback.scaleKind = 2;
    return forward(fallback, [](ifcSDPattern* p) { return p->GetScaleSettings(); });
}

SD_SETTING SDE_PatternWrapper::GetSettings() const
{
    return forward(DefaultSetting(), [](ifcSDPattern* p) { return p->GetSettings(); });
}

SD_PATTERN_STATIC_PARAMETERS SDE_PatternWrapper::ZeroStaticParameters()
{
    SD_PATTERN_STATIC_PARAMETERS zero;
    zero.sdType = 0;
    zero.maxSpeed = 0;
    zero.trailing = 0;
    return zero;
}

SD_PATTERN_STATIC_PARAMETERS SDE_PatternWrapper::GetStaticParameters() const
{
    return forward(ZeroStaticParameters(), [](ifcSDPattern* p) { return p->GetStaticParameters(); });
}

ifcSDThread* SDE_PatternWrapper::GetThread()
{
    // Each call takes a new clone from the design and deletes the one before, so a pointer from an
    // earlier call must not be used after the next. Without a design the old clone is still
    // deleted and the result is null.
    m_thread.reset(itsSDE_IfcPatternDesign ? itsSDE_IfcPatternDesign->CreateThreadClone() : nullptr);
    return m_thread.get();
}

SD_SETTING SDE_PatternWrapper::GetUserSettings() const
{
    return forward(DefaultSetting(), [this](ifcSDPattern* p) {
        SD_SETTING settings = p->GetUserSettings();
        // LengthMirror() leaves the pattern's own state unchanged, so the record's mirror field is
        // overwritten with the design's value. The overload below must do the same for both to
        // agree; GetSettings() returns the pattern's record untouched.
        settings.lengthMirrored = itsSDE_IfcPatternDesign->GetPatternMirrorLength();
        return settings;
    });
}

int SDE_PatternWrapper::GetUserSettings(SD_SETTING& settings) const
{
    ifcSDPattern* p = getItsIfcSDPattern();
    if (!p) {
        settings = DefaultSetting();
        // Without a pattern the result is 1 along with the default record, whereas the changing
        // methods return 0 in that case.
        return 1;
    }
    const int result = p->GetUserSettings(settings);
    // Has to follow the pattern's call, which fills the record and could replace the design's
    // value.
    settings.lengthMirrored = itsSDE_IfcPatternDesign->GetPatternMirrorLength();
    return result;
}

int SDE_PatternWrapper::IsTwinNeedleSettingAllowed() const
{
    return forward(0, [](ifcSDPattern* p) { return p->IsTwinNeedleSettingAllowed(); });
}

// Setting the brand or the maximum number of repetitions sends the design no flag. Without a
// pattern the value is dropped, not kept for a later one.
void SDE_PatternWrapper::SetBrand(SL_PRODUCT_BRAND brand)
{
    if (ifcSDPattern* p = getItsIfcSDPattern()) p->SetBrand(brand);
}

void SDE_PatternWrapper::SetMaxNumberOfRepetitions(unsigned int count)
{
    if (ifcSDPattern* p = getItsIfcSDPattern()) p->SetMaxNumberOfRepetitions(count);
}
