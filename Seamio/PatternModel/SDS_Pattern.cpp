/*
 * Keeps a pattern's settings in work sets, with key 0 as the root and the other keys standing for
 * fabrics, and applies the user's adjustments to them. A typical adjustment copies the user
 * settings, tests the new value against its range, stores the copy and returns 1, or returns 0 and
 * changes nothing. Observers hear of changes through notifyPropertyStatusChanged, which gathers
 * status bits while notifications are locked. Width and needle limits also depend on machine
 * settings, which count only once SetMachineSettingsAwareness has run. A root work set must be
 * installed before settings are used.
 */
#include "Seamio/PatternModel/SDS_Pattern.h"

#include "Seamio/PatternModel/SDS_PatternForwarding.h"

#include <algorithm>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/SDS_UniqueIDGenerator.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Interfaces/ServiceLayer.h"

unsigned int SDS_SewingIteratorModeMask = 0xFFFFFFFFu;

namespace {
// Both makers stay null until installed from outside; without a prefetch maker, sewing iterators
// are handed out undecorated.
SDS_PrefetchDecoratorMaker gPrefetchDecoratorMaker = nullptr;
SDS_TaperingDecoratorMaker gTaperingDecoratorMaker = nullptr;

// Removes one entry at most, so an observer attached twice stays attached once. An unknown
// observer is ignored.
void removeFirst(std::vector<ifcSDPatternObserver*>& list, ifcSDPatternObserver* observer)
{
    auto at = std::find(list.begin(), list.end(), observer);
    if (at != list.end()) list.erase(at);
}
} // namespace

void SDS_InstallPrefetchDecoratorMaker(SDS_PrefetchDecoratorMaker maker) { gPrefetchDecoratorMaker = maker; }
void SDS_InstallTaperingDecoratorMaker(SDS_TaperingDecoratorMaker maker) { gTaperingDecoratorMaker = maker; }
SDS_TaperingDecoratorMaker SDS_GetTaperingDecoratorMaker() { return gTaperingDecoratorMaker; }

SDS_Pattern::SDS_Pattern()
{
    itsSDS_PatternProperties = new SDS_PatternProperties();
    registerWithMachine();
}

// Clones the work sets but not the observers, so the copy starts with nobody attached. A null
// source gives the same state as the default constructor.
SDS_Pattern::SDS_Pattern(SDS_Pattern const* source)
{
    itsSDS_PatternProperties = new SDS_PatternProperties();
    // The source's current work set is remembered by key, because the copy needs its own clone
    // with that key, not the source's object.
    unsigned int currentKey = source && source->itsCurrentWorkSet ? source->itsCurrentWorkSet->GetId() : 0;
    if (source) {
        m_brand = source->m_brand;
        m_machineSettingsAwareness = source->m_machineSettingsAwareness;
    }
    registerWithMachine();
    if (!source) return;
    SDS_PatternWorkSet* sourceBase = source->getItsSDS_PatternWorkSet(0);
    if (!sourceBase) return;
    // The root is cloned first because every other clone takes the new root as its base. If it
    // kept the old one, the copy would depend on the source's lifetime.
    SDS_PatternWorkSet* base = sourceBase->Clone(nullptr);
    addItsSDS_PatternWorkSet(0, base);
    if (currentKey == 0) itsCurrentWorkSet = base;
    for (const auto& [key, workSet] : source->itsSDS_PatternWorkSet) {
        if (key == 0) continue;
        SDS_PatternWorkSet* clone = workSet->Clone(base);
        addItsSDS_PatternWorkSet(key, clone);
        if (key == currentKey) itsCurrentWorkSet = clone;
    }
    *itsSDS_PatternProperties = *source->itsSDS_PatternProperties;
}

// Shared by both constructors; the destructor undoes the attachment and gives the id back. The
// mutex is created first because the observer methods lock it.
void SDS_Pattern::registerWithMachine()
{
    m_mutex = SharedMutex::CreateModelMutex();
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance()) machine->AttachInternal(this);
    m_nodeId = SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->GetUnique();
}

SDS_Pattern::~SDS_Pattern()
{
    // Detaching comes first so that machine changes no longer reach a pattern being taken down.
    // The observers are told next, while their lists still exist, and only then are the work sets
    // deleted.
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance()) {
        machine->DetachInternal(static_cast<ifcSDMachineSettingsObserver*>(this));
    }
    notifyDelete();
    SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->DeleteUnique(m_nodeId);
    for (auto& [key, workSet] : itsSDS_PatternWorkSet) delete workSet;
    cleanUpRelations();
}

// Clears the pointers to work sets without deleting the objects, so the destructor must delete
// those before calling this.
void SDS_Pattern::cleanUpRelations()
{
    delete itsSDS_PatternProperties;
    itsSDS_PatternProperties = nullptr;
    itsCurrentWorkSet = nullptr;
    itsIfcSDPatternInternalObserver.clear();
    itsIfcSDPatternObserver.clear();
    itsIfcSDPatternSequenceObserver = nullptr;
    itsSDS_PatternWorkSet.clear();
}

SDS_PatternWorkSet* SDS_Pattern::getItsSDS_PatternWorkSet(unsigned int key) const
{
    auto at = itsSDS_PatternWorkSet.find(key);
    return at == itsSDS_PatternWorkSet.end() ? nullptr : at->second;
}

int SDS_Pattern::GetFabricSettings(SD_FABRIC fabric, SD_SETTING& settings, SD_SETTING& userSettings,
    SD_SEW_RECOMMENDATIONS& recommendations, SD_SCALE_SETTINGS& scale, SD_PATTERN_STATIC_PARAMETERS& parameters) const
{
    unsigned int key = static_cast<unsigned int>(SDFabricKey(fabric));
    SDS_PatternWorkSet* w = getItsSDS_PatternWorkSet(key);
    // A fabric without a work set leaves all the output arguments as they were.
    if (!w) return 0;
    // Reading another fabric first carries the current adjustments over to it.
    if (itsCurrentWorkSet && key != itsCurrentWorkSet->GetId()) {
        // This const query can therefore change the stored user settings of the requested fabric.
        // The merge has to come before the getters below, or they would return the values from
        // before it.
        const_cast<SDS_Pattern*>(this)->mergeFabricSettings(itsCurrentWorkSet->GetId(), key);
    }
    settings = w->GetSettings();
    userSettings = w->GetUserSettings();
    recommendations = w->GetRecommendations();
    scale = w->GetScaleSettings();
    parameters = w->GetStaticParameters();
    return 1;
}

void SDS_Pattern::GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const&, SD_TAPERING_SHAPE_TYPE& beginShape,
    SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle, unsigned int& beginLength,
    unsigned int& endLength) const
{
    // The answer here is no tapering at either end, whatever the geometry.
    beginShape = endShape = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
    beginAngle = endAngle = 0;
    beginLength = endLength = 0;
}

// Observers

void SDS_Pattern::Attach(ifcSDPatternObserver* observer)
{
    QORGuard guard(m_mutex->GetTheMutex());
    itsIfcSDPatternObserver.push_back(observer);
}

void SDS_Pattern::Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type)
{
    if (type == SD_PATTERN_OBSERVER_SEQUENCE) {
        QORGuard guard(m_mutex->GetTheMutex());
        // There is a single place for a sequence observer, so a new one replaces the earlier one.
        itsIfcSDPatternSequenceObserver = observer;
        return;
    }
    Attach(observer);
}

void SDS_Pattern::Detach(ifcSDPatternObserver* observer)
{
    QORGuard guard(m_mutex->GetTheMutex());
    // The sequence place is tested first and ends the call, so an observer attached in both roles
    // needs two Detach calls.
    if (observer && observer == itsIfcSDPatternSequenceObserver) {
        itsIfcSDPatternSequenceObserver = nullptr;
        return;
    }
    removeFirst(itsIfcSDPatternObserver, observer);
}

void SDS_Pattern::AttachInternalObserver(ifcSDPatternObserver* observer)
{
    QORGuard guard(m_mutex->GetTheMutex());
    itsIfcSDPatternInternalObserver.push_back(observer);
}

void SDS_Pattern::DetachInternalObserver(ifcSDPatternObserver* observer)
{
    QORGuard guard(m_mutex->GetTheMutex());
    removeFirst(itsIfcSDPatternInternalObserver, observer);
}

// Locks the mutex itself although some callers, such as notifyDelete, already hold it, so the
// mutex must let the same thread lock it again.
bool SDS_Pattern::stillAttached(const std::vector<ifcSDPatternObserver*>& list, ifcSDPatternObserver* observer) const
{
    QORGuard guard(m_mutex->GetTheMutex());
    return std::find(list.begin(), list.end(), observer) != list.end();
}

// Internal observers are called first and under the lock. The sequence observer and then the
// ordinary ones follow after the lock is released, so their callbacks do not hold up other threads
// that need the mutex.
void SDS_Pattern::notifyPropertyStatusChanged(unsigned int status)
{
    std::vector<ifcSDPatternObserver*> ordinary;
    ifcSDPatternObserver* sequence = nullptr;
    {
        QORGuard guard(m_mutex->GetTheMutex());
        if (m_notifyLockCount != 0) {
            // Statuses gather with OR: a width change of 0x440 and a length change of 0x420 end up
            // as one call with 0x460.
            m_pendingPropertyStatus |= status;
            return;
        }
        // Walked over copies: an observer may detach itself or another meanwhile,
        // and one detached before its turn is not called.
        for (ifcSDPatternObserver* o : snapshot(itsIfcSDPatternInternalObserver)) {
            if (stillAttached(itsIfcSDPatternInternalObserver, o)) o->NotifyPropertyStatusChanged(status);
        }
        ordinary = itsIfcSDPatternObserver;
        sequence = itsIfcSDPatternSequenceObserver;
    }
    if (sequence) {
        bool current;
        {
            QORGuard guard(m_mutex->GetTheMutex());
            // An internal observer or another thread may have replaced the sequence observer since
            // it was copied; the replaced one is not called.
            current = sequence == itsIfcSDPatternSequenceObserver;
        }
        if (current) sequence->NotifyPropertyStatusChanged(status);
    }
    for (ifcSDPatternObserver* o : ordinary) {
        if (stillAttached(itsIfcSDPatternObserver, o)) o->NotifyPropertyStatusChanged(status);
    }
}

void SDS_Pattern::notifyLock()
{
    QORGuard guard(m_mutex->GetTheMutex());
    // Only the outermost lock clears the gathered status; a nested lock must keep what was
    // gathered before it.
    if (m_notifyLockCount == 0) m_pendingPropertyStatus = 0;
    ++m_notifyLockCount;
}

// Each notifyLock needs one matching call here. Only the call that brings the count to 0 sends the
// gathered status, and nothing is sent if no change was reported.
void SDS_Pattern::notifyUnlock()
{
    unsigned int fire = 0;
    {
        QORGuard guard(m_mutex->GetTheMutex());
        if (m_notifyLockCount > 0) --m_notifyLockCount;
        if (m_notifyLockCount == 0) fire = m_pendingPropertyStatus;
    }
    // Sent after the guard's block ends, so that ordinary observers are not called with the mutex
    // held.
    if (fire) notifyPropertyStatusChanged(fire);
}

void SDS_Pattern::notifyDelete()
{
    QORGuard guard(m_mutex->GetTheMutex());
    // Copies are walked here as well, since an observer may detach itself while handling
    // NotifyDelete.
    for (ifcSDPatternObserver* o : snapshot(itsIfcSDPatternInternalObserver)) {
        if (stillAttached(itsIfcSDPatternInternalObserver, o)) o->NotifyDelete();
    }
    for (ifcSDPatternObserver* o : snapshot(itsIfcSDPatternObserver)) {
        if (stillAttached(itsIfcSDPatternObserver, o)) o->NotifyDelete();
    }
}

// Machine settings

void SDS_Pattern::SetMachineSettingsAwareness()
{
    // Awareness is switched on once; later calls do nothing.
    if (m_machineSettingsAwareness) return;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    int freeMotion = machine ? machine->GetSDFreeMotionMode() : 0;
    int twinNeedle = machine ? machine->GetSDTwinNeedleDistance() : 0;
    int widthSafety = machine ? machine->GetSDWidthSafetyMode() : 0;
    // The flag has to be set before the calls below, because handlers such as
    // NotifyTwinNeedleChanged return at once while it is 0. Settings that are 0 need no call.
    m_machineSettingsAwareness = 1;
    if (twinNeedle) NotifyTwinNeedleChanged(twinNeedle);
    if (freeMotion) NotifyFreeMotionModeChanged(freeMotion);
    if (widthSafety) NotifyWidthSafetyModeChanged(widthSafety);
}

// The argument is ignored because widthSafetyOn() asks the machine for the current mode. The
// properties are updated first, so observers read the new ones.
void SDS_Pattern::NotifyWidthSafetyModeChanged(int)
{
    if (!m_machineSettingsAwareness) return;
    updateProperties();
    notifyPropertyStatusChanged(SDS_STATUS_WIDTH_SAFETY);
}

bool SDS_Pattern::isThreadPortionCalculationSupported() const { return SDThreadPortionCalculationSupported(); }

// Returns the iterator it was given whenever it cannot be decorated: the mode bit is off, the
// calculation is unsupported, or no maker is installed or it returns null. Thread portion
// calculation is switched on only on a decorator.
SDS_IfcSewingIterator* SDS_Pattern::handleIteratorPrefetchDecoration(unsigned int mode, SDS_IfcSewingIterator* iterator)
{
    if (!(mode & SDS_SEWING_MODE_PREFETCH) || !isThreadPortionCalculationSupported()) return iterator;
    SDS_IfcSewingIterator* decorator =
        gPrefetchDecoratorMaker ? gPrefetchDecoratorMaker(iterator, this, m_mutex) : nullptr;
    if (!decorator) return iterator;
    if ((mode & SDS_SEWING_MODE_THREAD_PORTION) && isThreadPortionCalculationSupported()) {
        decorator->SetThreadPortionCalculation(1, 0);
    }
    return decorator;
}

// Records and simple adjustments

int SDS_Pattern::GetUserSettings(SD_SETTING& settings) const
{
    settings = GetUserSettings();
    SD_SETTING own = GetSettings();
    // The thread portion is made equal before the comparison, so a changed thread portion alone
    // does not count as a user change and the result stays 0.
    own.threadPortion = settings.threadPortion;
    return own == settings ? 0 : 1;
}

// Writing both records drops the earlier user adjustments: afterwards the user settings equal the
// pattern's own.
void SDS_Pattern::SetSettings(SD_SETTING settings)
{
    itsCurrentWorkSet->SetSettings(settings, 0);
    itsCurrentWorkSet->SetUserSettings(settings, 0);
}

void SDS_Pattern::SetMaxNumberOfRepetitions(unsigned int count)
{
    SD_SETTING s = GetUserSettings();
    s.maxNumberOfRepetitions = count;
    storeUser(s);
}

int SDS_Pattern::LengthMirror()
{
    SD_SETTING s = GetUserSettings();
    s.lengthMirrored = s.lengthMirrored ? 0 : 1;
    storeUser(s);
    return 1;
}

int SDS_Pattern::WidthMirror()
{
    SD_SETTING s = GetUserSettings();
    s.widthMirrored = s.widthMirrored ? 0 : 1;
    storeUser(s);
    return 1;
}

// Refuses a step that would leave the range instead of shortening it to the bound. The sum is made
// in int, so a small unsigned field cannot wrap before the test: 3 with a delta of -5 gives -2 and
// is refused when low is 0.
template <class Field>
int SDS_Pattern::step(Field SD_SETTING::*field, int delta, int low, int high)
{
    SD_SETTING s = GetUserSettings();
    int value = static_cast<int>(s.*field) + delta;
    if (value < low || value > high) return 0;
    s.*field = static_cast<Field>(value);
    storeUser(s);
    return 1;
}

// Reports whether the next step would be refused, not whether the value sits on the bound. With a
// step of 5 and a low of 0, a value of 3 already sets atLow.
template <class Field>
void SDS_Pattern::limit(Field SD_SETTING::*field, int delta, int low, int high, int& atLow, int& atHigh) const
{
    int value = static_cast<int>(GetUserSettings().*field);
    atLow = value - delta < low ? 1 : 0;
    atHigh = value + delta > high ? 1 : 0;
}

int SDS_Pattern::LengthBalanceInc() { return step(&SD_SETTING::lengthBalance, 1, -kBalanceLimit, kBalanceLimit); }
int SDS_Pattern::LengthBalanceDec() { return step(&SD_SETTING::lengthBalance, -1, -kBalanceLimit, kBalanceLimit); }
void SDS_Pattern::LengthBalanceLimit(int& low, int& high) const
{
    limit(&SD_SETTING::lengthBalance, 1, -kBalanceLimit, kBalanceLimit, low, high);
}
int SDS_Pattern::WidthBalanceInc() { return step(&SD_SETTING::widthBalance, 1, -kBalanceLimit, kBalanceLimit); }
int SDS_Pattern::WidthBalanceDec() { return step(&SD_SETTING::widthBalance, -1, -kBalanceLimit, kBalanceLimit); }
void SDS_Pattern::WidthBalanceLimit(int& low, int& high) const
{
    limit(&SD_SETTING::widthBalance, 1, -kBalanceLimit, kBalanceLimit, low, high);
}
int SDS_Pattern::ThreadTensionInc()
{
    return step(&SD_SETTING::threadTension, kThreadTensionStep, 0, kThreadTensionMax);
}
int SDS_Pattern::ThreadTensionDec()
{
    return step(&SD_SETTING::threadTension, -kThreadTensionStep, 0, kThreadTensionMax);
}
void SDS_Pattern::ThreadTensionLimit(int& low, int& high) const
{
    limit(&SD_SETTING::threadTension, kThreadTensionStep, 0, kThreadTensionMax, low, high);
}
int SDS_Pattern::PresserFootPressureInc()
{
    return step(&SD_SETTING::presserFootPressure, kPresserFootPressureStep, 0, kPresserFootPressureMax);
}
int SDS_Pattern::PresserFootPressureDec()
{
    return step(&SD_SETTING::presserFootPressure, -kPresserFootPressureStep, 0, kPresserFootPressureMax);
}
void SDS_Pattern::PresserFootPressureLimit(int& low, int& high) const
{
    limit(&SD_SETTING::presserFootPressure, kPresserFootPressureStep, 0, kPresserFootPressureMax, low, high);
}
int SDS_Pattern::xyz_ThreadPortionInc()
{
    return step(&SD_SETTING::threadPortion, kThreadPortionStep, kThreadPortionMin, kThreadPortionMax);
}
int SDS_Pattern::xyz_ThreadPortionDec()
{
    return step(&SD_SETTING::threadPortion, -kThreadPortionStep, kThreadPortionMin, kThreadPortionMax);
}
void SDS_Pattern::ThreadPortionLimit(int& low, int& high) const
{
    limit(&SD_SETTING::threadPortion, kThreadPortionStep, kThreadPortionMin, kThreadPortionMax, low, high);
}

int SDS_Pattern::xyz_DensityInc()
{
    SD_PATTERN_STATIC_PARAMETERS p = GetStaticParameters();
    SD_SETTING s = GetUserSettings();
    // Being below densityMax guarantees that the increment cannot wrap the field.
    if (!(s.density < p.densityMax)) return 0;
    ++s.density;
    storeUser(s);
    return 1;
}

int SDS_Pattern::xyz_DensityDec()
{
    SD_PATTERN_STATIC_PARAMETERS p = GetStaticParameters();
    SD_SETTING s = GetUserSettings();
    if (!(s.density > p.densityMin)) return 0;
    --s.density;
    storeUser(s);
    return 1;
}

// A density outside its range also counts as at the limit, which agrees with the tests in
// xyz_DensityInc and xyz_DensityDec.
void SDS_Pattern::DensityLimit(int& low, int& high) const
{
    SD_PATTERN_STATIC_PARAMETERS p = GetStaticParameters();
    unsigned char density = GetUserSettings().density;
    low = density <= p.densityMin ? 1 : 0;
    high = density >= p.densityMax ? 1 : 0;
}

// Any operation other than DEC or INC changes nothing and returns false; densityOperation does the
// same.
bool SDS_Pattern::threadPortionOperation(SDS_PATTERN_OPERATION operation)
{
    if (operation == SDS_PATTERN_OPERATION_DEC) return xyz_ThreadPortionDec() != 0;
    if (operation == SDS_PATTERN_OPERATION_INC) return xyz_ThreadPortionInc() != 0;
    return false;
}

bool SDS_Pattern::densityOperation(SDS_PATTERN_OPERATION operation)
{
    if (operation == SDS_PATTERN_OPERATION_DEC) return xyz_DensityDec() != 0;
    if (operation == SDS_PATTERN_OPERATION_INC) return xyz_DensityInc() != 0;
    return false;
}

int SDS_Pattern::ThreadTensionSet(unsigned char tension)
{
    if (tension > kThreadTensionMax) return 0;
    // The value goes into every work set, so it still holds after a change of fabric. The range is
    // tested before the loop, so either all of them change or none.
    for (auto& [key, workSet] : itsSDS_PatternWorkSet) {
        SD_SETTING s = workSet->GetUserSettings();
        s.threadTension = tension;
        workSet->SetUserSettings(s, 1);
    }
    return 1;
}

int SDS_Pattern::ThreadPortionSet(int portion)
{
    // As with the tension, an unsuitable value is refused before any work set is touched. It need
    // not lie on the grid that the single steps use.
    if (portion < kThreadPortionMin || portion > kThreadPortionMax) return 0;
    for (auto& [key, workSet] : itsSDS_PatternWorkSet) {
        SD_SETTING s = workSet->GetUserSettings();
        s.threadPortion = portion;
        workSet->SetUserSettings(s, 1);
    }
    return 1;
}

// Length, width and needle start position

namespace {
// A stored table may claim more ranges than it has room for.
unsigned int usedRanges(unsigned char count) { return std::min<unsigned int>(count, SD_SCALE_STEPS_MAX); }

// Needle edges in 64 bits: the records of a pattern from a file may hold anything.
long long edgeLeft(SD_GEOMETRIC_PROPERTIES const& g) { return static_cast<long long>(g.startPosition) + g.minNeedleX; }
long long edgeRight(SD_GEOMETRIC_PROPERTIES const& g) { return static_cast<long long>(g.startPosition) + g.maxNeedleX; }
int wrap(long long v) { return SeamioDetail::wrap32(v); }
} // namespace

// Always false before awareness is set, even if the machine has the mode switched on.
bool SDS_Pattern::widthSafetyOn() const
{
    if (!m_machineSettingsAwareness) return false;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    return machine && machine->GetSDWidthSafetyMode() != 0;
}

int SDS_Pattern::twinNeedleDistance() const
{
    if (!m_machineSettingsAwareness) return 0;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    return machine ? machine->GetSDTwinNeedleDistance() : 0;
}

// Finds the next stop above v, where range i runs from L[i] to L[i + 1] in steps of S[i]; L
// therefore holds one entry more than count. With a range from 0 to 1000 in steps of 100, 250 goes
// to 300. Callers make sure that v is below M.
unsigned int SDS_Pattern::StepUp(unsigned int v, unsigned int count, const unsigned int* L, const unsigned int* S,
    unsigned int d, unsigned int M)
{
    unsigned int candidate = M;
    bool found = false;
    for (unsigned int i = 0; i < count; ++i) {
        // A step of 0 breaks the table's rule: that range is passed over.
        if (L[i] <= v && v < L[i + 1] && S[i] != 0) {
            candidate = L[i] + S[i] * ((v - L[i]) / S[i] + 1);
            found = true;
            break;
        }
    }
    // A v in no usable range goes to the nearest range start above it, or to M if there is none.
    if (!found) {
        for (unsigned int i = 0; i < count; ++i) {
            if (L[i] > v && L[i] < M && L[i] < candidate) candidate = L[i];
        }
    }
    // The default d is a stop of its own even when it lies off the grid: with d at 275, the step
    // from 250 ends at 275 instead of 300.
    if (v < d && d < candidate) return std::min(d, M);
    return candidate > M ? M : candidate;
}

// The counterpart of StepUp, except that a value on the border of two ranges belongs to the lower
// one, so it moves down by that range's step.
unsigned int SDS_Pattern::StepDown(unsigned int v, unsigned int count, const unsigned int* L, const unsigned int* S,
    unsigned int d, unsigned int m, bool capAbove, unsigned int cap)
{
    for (unsigned int i = 0; i < count; ++i) {
        if (L[i] < v && v <= L[i + 1] && S[i] != 0) {
            // k is the distance from the range start in steps, rounded up, and at least 1 because
            // v lies above L[i]. With steps of 100 from 0, 250 gives k = 3 and the stop 200, while
            // 200 gives k = 2 and the stop 100.
            unsigned int k = (v - L[i] + S[i] - 1) / S[i];
            unsigned int candidate = L[i] + S[i] * (k - 1);
            if (v > d && candidate < d) return d;
            return std::max(candidate, m);
        }
    }
    unsigned int candidate = m;
    for (unsigned int i = 0; i < count; ++i) {
        if (S[i] == 0) continue;
        // The highest stop that fits in the range: from 0 to 250 in steps of 100 it is 200. The
        // highest such stop below v wins.
        unsigned int top = L[i] + S[i] * ((L[i + 1] - L[i]) / S[i]);
        if (top < v && top > candidate) candidate = top;
    }
    // Applies only to a v outside the ranges, since the others have returned above. A width larger
    // than the needle room allows then drops to that maximum first instead of passing over it.
    if (capAbove && v > cap && candidate < cap) return cap;
    if (v > d && candidate < d) return d;
    return std::max(candidate, m);
}

int SDS_Pattern::LengthInc()
{
    SD_SCALE_SETTINGS t = GetScaleSettings();
    SD_SETTING s = GetUserSettings();
    // Keeps StepUp's condition that the value is below the maximum; at or above it the step is
    // refused.
    if (!(s.length < t.lengthMax)) return 0;
    s.length = StepUp(s.length, usedRanges(t.lengthStepCount), t.lengthRangeLimits, t.lengthSteps, t.lengthDefault,
        t.lengthMax);
    storeUser(s);
    return 1;
}

int SDS_Pattern::LengthDec()
{
    SD_SCALE_SETTINGS t = GetScaleSettings();
    SD_SETTING s = GetUserSettings();
    if (!(s.length > t.lengthMin)) return 0;
    s.length = StepDown(s.length, usedRanges(t.lengthStepCount), t.lengthRangeLimits, t.lengthSteps, t.lengthDefault,
        t.lengthMin, false, 0);
    storeUser(s);
    return 1;
}

void SDS_Pattern::LengthLimit(int& low, int& high) const
{
    SD_SCALE_SETTINGS t = GetScaleSettings();
    unsigned int length = GetUserSettings().length;
    low = length <= t.lengthMin ? 1 : 0;
    high = length >= t.lengthMax ? 1 : 0;
}

int SDS_Pattern::LengthScale(float factor)
{
    SD_SCALE_SETTINGS t = GetScaleSettings();
    // The factor applies to the pattern's own length, not to the user's, so calls do not add up:
    // 1.5 twice still gives 1.5 times the own length.
    float own = static_cast<float>(static_cast<int>(GetSettings().length));
    int l = FloatingPointUtility::ToInt32(own * factor);
    // Compared as signed numbers, so a negative result is refused instead of turning into a huge
    // length.
    if (l < static_cast<int>(t.lengthMin) || l > static_cast<int>(t.lengthMax)) return false;
    SD_SETTING s = GetUserSettings();
    s.length = static_cast<unsigned int>(l);
    storeUser(s);
    return true;
}

int SDS_Pattern::WidthInc()
{
    if (widthSafetyOn()) return 0;
    SD_SCALE_SETTINGS t = GetScaleSettings();
    SD_SETTING s = GetUserSettings();
    // The upper bound is what the needle position leaves room for, which can be less than
    // widthMax.
    unsigned int maxWidth = calculateMaxWidth();
    if (!(s.width < maxWidth)) return 0;
    s.width = StepUp(s.width, usedRanges(t.widthStepCount), t.widthRangeLimits, t.widthSteps, t.widthDefault, maxWidth);
    storeUser(s);
    return 1;
}

int SDS_Pattern::WidthDec()
{
    if (widthSafetyOn()) return 0;
    SD_SCALE_SETTINGS t = GetScaleSettings();
    SD_SETTING s = GetUserSettings();
    if (!(s.width > t.widthMin)) return 0;
    // Passing the calculated maximum as cap lets an oversized width stop there on its way down.
    s.width = StepDown(s.width, usedRanges(t.widthStepCount), t.widthRangeLimits, t.widthSteps, t.widthDefault,
        t.widthMin, true, calculateMaxWidth());
    storeUser(s);
    return 1;
}

int SDS_Pattern::WidthDefault()
{
    if (widthSafetyOn()) return 0;
    SD_SETTING s = GetUserSettings();
    // The default is cut to the available room, so it can come out below widthDefault. While width
    // safety is on, the call fails before this point.
    s.width = std::min(GetScaleSettings().widthDefault, calculateMaxWidth());
    storeUser(s);
    return 1;
}

void SDS_Pattern::WidthLimit(int& low, int& high) const
{
    if (widthSafetyOn()) {
        // Both flags set means that the width cannot move either way.
        low = high = 1;
        return;
    }
    unsigned int width = GetUserSettings().width;
    low = width <= GetScaleSettings().widthMin ? 1 : 0;
    high = width >= calculateMaxWidth() ? 1 : 0;
}

int SDS_Pattern::WidthScale(float factor)
{
    if (widthSafetyOn()) return false;
    SD_SCALE_SETTINGS t = GetScaleSettings();
    // Starts from the pattern's own width, as LengthScale does with the length, and refuses a
    // result outside the limits.
    float own = static_cast<float>(static_cast<int>(GetSettings().width));
    int w = FloatingPointUtility::ToInt32(own * factor);
    if (w < static_cast<int>(t.widthMin) || w > static_cast<int>(calculateMaxWidth())) return false;
    SD_SETTING s = GetUserSettings();
    s.width = static_cast<unsigned int>(w);
    storeUser(s);
    return true;
}

// Only the reported width becomes 0 under width safety; the stored one stays and shows again when
// the mode ends.
unsigned int SDS_Pattern::GetWidth() const { return widthSafetyOn() ? 0 : GetUserSettings().width; }

int SDS_Pattern::GetNeedleStartPos() const
{
    // The twin-needle offset is added on reading, so the stored needleStartPos remains the user's
    // own choice.
    return widthSafetyOn() ? 0 : SeamioDetail::add32(GetUserSettings().needleStartPos, m_twinNeedleStartOffset);
}

// Gives the largest width that keeps both needles of a twin needle, t apart, within the needle
// range. Width adjustments use it as their upper bound, so it follows changes of needle position,
// mirroring and twin needle.
unsigned int SDS_Pattern::calculateMaxWidth() const
{
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    SD_SCALE_SETTINGS scale = GetScaleSettings();
    int t = twinNeedleDistance();
    int range = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
    if (g.hasSideMotion) {
        // With side motion widthMax shrinks in proportion to the lost needle range: if t takes a
        // third of the range, two thirds of widthMax remain.
        float share = static_cast<float>(range - t) / static_cast<float>(range);
        return static_cast<unsigned int>(FloatingPointUtility::ToInt32(share * static_cast<float>(scale.widthMax)));
    }
    int cap = std::min(static_cast<int>(scale.widthMax), range - t);
    unsigned int baseline = GetWidthBaseline();
    // Mirroring swaps the two edges, so baseline 1 becomes 2 and 2 becomes 1; any other baseline
    // stays.
    if (GetUserSettings().widthMirrored && (baseline == 1 || baseline == 2)) baseline = 3 - baseline;
    long long w0 = static_cast<long long>(g.maxX) - g.minX;
    // The free room beyond each needle edge, with half the twin distance kept clear on both sides.
    long long left = edgeLeft(g) - (t / 2 + SD_NEEDLE_POS_MIN);
    long long right = (SD_NEEDLE_POS_MAX - t / 2) - edgeRight(g);
    long long w;
    // Baseline 2 holds the right edge and grows to the left, baseline 1 the reverse; otherwise
    // both sides grow and the smaller room counts twice. With w0 4000, left 500 and right 1500,
    // the results are 4500, 5500 and 5000.
    if (baseline == 2) w = w0 + left;
    else if (baseline == 1) w = w0 + right;
    else w = w0 + 2 * std::min(left, right);
    return std::min(static_cast<unsigned int>(wrap(w)), static_cast<unsigned int>(cap));
}

// Returns the X position that stays in place when the width changes, in line with the growth
// directions in calculateMaxWidth: one needle edge for baselines 1 and 2, swapped when mirrored,
// and the middle of the needle range otherwise.
int SDS_Pattern::GetScaleCenter() const
{
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    unsigned int baseline = GetWidthBaseline();
    bool mirrored = GetUserSettings().widthMirrored != 0;
    if (baseline == 1) return wrap(mirrored ? edgeRight(g) : edgeLeft(g));
    if (baseline == 2) return wrap(mirrored ? edgeLeft(g) : edgeRight(g));
    return wrap(g.startPosition + (static_cast<long long>(g.minNeedleX) + g.maxNeedleX) / 2);
}

// Shared condition of the needle start methods: a pattern with side motion, or any pattern under
// width safety, keeps its start position.
bool SDS_Pattern::needleMovable() const { return !widthSafetyOn() && GetGeometricProperties().hasSideMotion == 0; }

int SDS_Pattern::NeedleStartPosInc()
{
    if (!needleMovable()) return 0;
    int half = twinNeedleDistance() / 2;
    // The outer needle sits half the twin distance beyond the edge, so the step must leave room
    // for that as well.
    if (edgeRight(GetGeometricProperties()) + kNeedleStartStep + half > SD_NEEDLE_POS_MAX) return 0;
    SD_SETTING s = GetUserSettings();
    // The stored position runs the opposite way when the width is mirrored. Turning the sign keeps
    // the movement towards the right limit that was just tested.
    s.needleStartPos = SeamioDetail::add32(s.needleStartPos, GetMirrorWidth() ? -kNeedleStartStep : kNeedleStartStep);
    SetUserSettings(s);
    return 1;
}

int SDS_Pattern::NeedleStartPosDec()
{
    if (!needleMovable()) return 0;
    int half = twinNeedleDistance() / 2;
    // The same test towards the left limit, with the same change of sign for mirroring below.
    if (edgeLeft(GetGeometricProperties()) - kNeedleStartStep - half < SD_NEEDLE_POS_MIN) return 0;
    SD_SETTING s = GetUserSettings();
    s.needleStartPos = SeamioDetail::add32(s.needleStartPos, GetMirrorWidth() ? kNeedleStartStep : -kNeedleStartStep);
    SetUserSettings(s);
    return 1;
}

void SDS_Pattern::NeedleStartPosLimit(int& low, int& high) const
{
    if (!needleMovable()) {
        low = high = 1;
        return;
    }
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    int half = twinNeedleDistance() / 2;
    // The same edge tests as in the two step methods, so a flag of 1 means that the step would be
    // refused.
    low = edgeLeft(g) - kNeedleStartStep < half + SD_NEEDLE_POS_MIN ? 1 : 0;
    high = SD_NEEDLE_POS_MAX - half < edgeRight(g) + kNeedleStartStep ? 1 : 0;
}

void SDS_Pattern::NotifyTwinNeedleChanged(int distance)
{
    if (!m_machineSettingsAwareness) return;
    // Lives until the method returns, whichever return is taken, so it covers every change made
    // below.
    SDS_PatternNotificationSilencer batch(this);
    calculateTwinNeedleStartOffset(distance);
    // With a sequence observer attached only the offset is renewed; the width and the twin-needle
    // permission stay as they were.
    if (itsIfcSDPatternSequenceObserver) return;
    // The width is reset before the edges are read, so the test below judges the default width. A
    // refused reset, as under width safety, rules out the twin needle.
    if (!WidthDefault()) {
        m_twinNeedleAllowed = 0;
        return;
    }
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    // Half the distance lies on each side: with the left edge at -1000 and a distance of 400, the
    // outer needle reaches -1200, which must not pass the minimum.
    m_twinNeedleAllowed =
        (edgeLeft(g) - distance / 2 < SD_NEEDLE_POS_MIN || edgeRight(g) + distance / 2 > SD_NEEDLE_POS_MAX) ? 0 : 1;
}

// Fabrics

namespace {
constexpr int kFabrics = 8;
// Both tables are indexed by fabric number, so a further fabric needs an entry in each as well as
// a higher kFabrics.
const unsigned char kFabricPresserFootPressure[kFabrics] = {60, 60, 60, 45, 30, 30, 45, 45};
const unsigned int kFabricNeedleType[kFabrics] = {0, 1, 5, 2, 3, 3, 3, 1};
constexpr unsigned char kOtherFabricPresserFootPressure = 60;

bool isKnownFabric(SD_FABRIC fabric) { return fabric >= 0 && fabric < kFabrics; }

template <class T>
T limited(T value, T low, T high)
{
    if (value <= low) return low;
    if (value >= high) return high;
    return value;
}
} // namespace

void SDS_Pattern::setDefaultPresserFootPressure(SDS_PatternWorkSet* workSet, SD_FABRIC fabric)
{
    unsigned char pressure = isKnownFabric(fabric) ? kFabricPresserFootPressure[fabric] : kOtherFabricPresserFootPressure;
    SD_SETTING settings = workSet->GetSettings();
    SD_SETTING user = workSet->GetUserSettings();
    // The own and the user value are set together, so the default does not look like a user
    // adjustment to later comparisons. A fabric outside the table gets 60.
    settings.presserFootPressure = pressure;
    user.presserFootPressure = pressure;
    workSet->SetSettings(settings, 0);
    workSet->SetUserSettings(user, 0);
}

void SDS_Pattern::setDefaultNeedleType(SDS_PatternWorkSet* workSet, SD_FABRIC fabric)
{
    // An unknown fabric keeps the needle type already recommended.
    if (!isKnownFabric(fabric)) return;
    SD_SEW_RECOMMENDATIONS r = workSet->GetRecommendations();
    r.needleType = kFabricNeedleType[fabric];
    workSet->SetRecommendations(r, 0);
}

// Carries the user's adjustments from one fabric's work set to another: values the user left alone
// take the target's own, changed ones move along. Returns 0 and changes nothing if either work set
// does not exist.
int SDS_Pattern::mergeFabricSettings(unsigned int fromKey, unsigned int toKey)
{
    SDS_PatternWorkSet* A = getItsSDS_PatternWorkSet(fromKey);
    SDS_PatternWorkSet* B = getItsSDS_PatternWorkSet(toKey);
    if (!A || !B) return 0;
    SD_SETTING aSet = A->GetSettings(), aUser = A->GetUserSettings();
    SD_SETTING bSet = B->GetSettings(), bUser = B->GetUserSettings();
    SD_PATTERN_STATIC_PARAMETERS bStatic = B->GetStaticParameters();
    SD_SCALE_SETTINGS aScale = A->GetScaleSettings(), bScale = B->GetScaleSettings();
    // Starting from the target's user settings means that fields not treated below, such as
    // threadTension, keep the target's value.
    SD_SETTING n = bUser;
    auto follow = [&](auto SD_SETTING::*field) {
        // An unchanged value counts as no adjustment. With an own start position of 0 in A and 200
        // in B, a user value of 0 becomes 200, while 500 stays 500.
        n.*field = aUser.*field == aSet.*field ? bSet.*field : aUser.*field;
    };
    follow(&SD_SETTING::lengthMirrored);
    follow(&SD_SETTING::widthMirrored);
    follow(&SD_SETTING::feedTeethLowered);
    follow(&SD_SETTING::needleStartPos);
    follow(&SD_SETTING::maxNumberOfRepetitions);
    follow(&SD_SETTING::startOffsetY);
    follow(&SD_SETTING::taperingBeginShape);
    follow(&SD_SETTING::taperingBeginAngle);
    follow(&SD_SETTING::taperingEndShape);
    follow(&SD_SETTING::taperingEndAngle);
    // The not-set mark is passed on before limiting, because limiting could turn it into a real
    // density.
    if (aUser.density == aSet.density) n.density = bSet.density;
    else if (aUser.density == SD_DENSITY_NOT_SET) n.density = SD_DENSITY_NOT_SET;
    else n.density = limited(aUser.density, bStatic.densityMin, bStatic.densityMax);
    // Here the scale default, not the own setting, shows whether the user changed the size. Sizes
    // move only between equal scale kinds; otherwise the target keeps its value. A user length of
    // 3000 becomes 2800 if that is the target's maximum.
    auto size = [&](unsigned int SD_SETTING::*field, unsigned int aDefault, unsigned int bDefault, unsigned int bMin,
                    unsigned int bMax) {
        if (aUser.*field == aDefault && n.scaleKind == bScale.scaleKind) n.*field = bDefault;
        else if (n.scaleKind == bScale.scaleKind && n.scaleKind == aUser.scaleKind) n.*field = limited(aUser.*field, bMin, bMax);
    };
    size(&SD_SETTING::length, aScale.lengthDefault, bScale.lengthDefault, bScale.lengthMin, bScale.lengthMax);
    size(&SD_SETTING::width, aScale.widthDefault, bScale.widthDefault, bScale.widthMin, bScale.widthMax);
    B->SetUserSettings(n, 0);
    return 1;
}

void SDS_Pattern::setScaleSettingsToFabric(SD_SCALE_SETTINGS scale, SD_FABRIC fabric)
{
    // Keys are fabric numbers plus one, with 0 for no fabric: fabric 2 has key 3. A number outside
    // the table falls back to key 8.
    unsigned int key = fabric == -1 ? 0u : (fabric >= 0 && fabric < kFabrics ? static_cast<unsigned int>(fabric + 1) : 8u);
    if (SDS_PatternWorkSet* w = getItsSDS_PatternWorkSet(key)) w->SetScaleSettings(scale, 0);
}

SD_FABRIC SDS_Pattern::GetCurrentFabric() const
{
    unsigned int key = itsCurrentWorkSet ? itsCurrentWorkSet->GetId() : 0;
    // Reverses the key numbering: key 3 is fabric 2, and the root or a missing work set gives -1.
    return key == 0 ? -1 : static_cast<SD_FABRIC>(key) - 1;
}

unsigned int SDS_Pattern::GetCurrentFabricDataStatus() const
{
    if (!itsCurrentWorkSet) return 0;
    const SDS_PatternWorkSet* w = itsCurrentWorkSet;
    // Each getter reports the id of the work set that holds the data. Setting holder to ~own
    // before each call makes sure that a match comes from that call, so a bit means that the
    // current work set holds the record itself instead of reading it from a base.
    unsigned int own = w->GetId(), holder = ~own;
    unsigned int status = 0;
    w->GetRecommendations(&holder);
    if (holder == own) status |= 0x01;
    holder = ~own;
    w->GetStaticParameters(&holder);
    if (holder == own) status |= 0x02;
    holder = ~own;
    w->GetScaleSettings(&holder);
    if (holder == own) status |= 0x04;
    holder = ~own;
    w->GetSettings(&holder);
    if (holder == own) status |= 0x08;
    holder = ~own;
    w->GetUserSettings(&holder);
    if (holder == own) status |= 0x10;
    holder = ~own;
    // A thread record may be missing altogether, so the getter's result has to be tested too.
    if (w->GetThread(&holder) && holder == own) status |= 0x20;
    return status;
}

// Where the balance filter does not apply, both directions report a limit. The qualified calls
// reach this class's versions even if a derived class overrides them, so an override can use this
// helper without calling itself.
void SDS_Pattern::balanceLimits(const ifcSDPattern* face, bool length, int& low, int& high) const
{
    bool applicable = length ? SDS_LengthBalanceFilter::IsFilterApplicable(face) : SDS_WidthBalanceFilter::IsFilterApplicable(face);
    if (!applicable) low = high = 1;
    else if (length) SDS_Pattern::LengthBalanceLimit(low, high);
    else SDS_Pattern::WidthBalanceLimit(low, high);
}

// The type is written into the root before it becomes the current work set. The pattern takes the
// root over and deletes it in its destructor.
void SDS_Pattern::installRootWorkSet(SDS_PatternWorkSet* root, unsigned short sdType)
{
    SD_PATTERN_STATIC_PARAMETERS p = root->GetStaticParameters();
    p.sdType = sdType;
    root->SetStaticParameters(p, 0);
    addItsSDS_PatternWorkSet(0, root);
    setItsCurrentWorkSet(root);
}

// Returns true only if the current work set really changed. The result is 1 when the fabric was
// already current or has been switched to, and 0 when it has no work set. The key in previous is
// filled in every case, so the caller still knows the old work set after a switch.
bool SDS_Pattern::switchFabric(SD_FABRIC fabric, unsigned int& previous, int& result)
{
    unsigned int key = static_cast<unsigned int>(SDFabricKey(fabric));
    previous = itsCurrentWorkSet->GetId();
    result = 1;
    if (key == previous) return false;
    SDS_PatternWorkSet* w = getItsSDS_PatternWorkSet(key);
    if (!w) {
        result = 0;
        return false;
    }
    itsCurrentWorkSet = w;
    return true;
}
