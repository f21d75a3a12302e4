#include "Seamio/PatternModel/SDS_Pattern.h"

#include <algorithm>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDS_UniqueIDGenerator.h"
#include "Seamio/Services/ServiceLayer.h"

const unsigned int SDS_SewingIteratorModeMask = 0xFFFFFFFFu;

namespace {
SDS_PrefetchDecoratorMaker gPrefetchDecoratorMaker = nullptr;

void removeFirst(std::vector<ifcSDPatternObserver*>& list, ifcSDPatternObserver* observer)
{
    auto at = std::find(list.begin(), list.end(), observer);
    if (at != list.end()) list.erase(at);
}
} // namespace

void SDS_InstallPrefetchDecoratorMaker(SDS_PrefetchDecoratorMaker maker) { gPrefetchDecoratorMaker = maker; }

SDS_Pattern::SDS_Pattern()
{
    itsSDS_PatternProperties = new SDS_PatternProperties();
    registerWithMachine();
}

SDS_Pattern::SDS_Pattern(SDS_Pattern const* source)
{
    itsSDS_PatternProperties = new SDS_PatternProperties();
    unsigned int currentKey = source && source->itsCurrentWorkSet ? source->itsCurrentWorkSet->GetId() : 0;
    if (source) {
        m_brand = source->m_brand;
        m_machineSettingsAwareness = source->m_machineSettingsAwareness;
    }
    registerWithMachine();
    if (!source) return;
    SDS_PatternWorkSet* sourceBase = source->getItsSDS_PatternWorkSet(0);
    if (!sourceBase) return;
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

void SDS_Pattern::registerWithMachine()
{
    m_mutex = SharedMutex::CreateModelMutex();
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance()) machine->AttachInternal(this);
    m_nodeId = SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->GetUnique();
}

SDS_Pattern::~SDS_Pattern()
{
    if (SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance()) {
        machine->DetachInternal(static_cast<ifcSDMachineSettingsObserver*>(this));
    }
    notifyDelete();
    SDS_UniqueIDGenerator::Instance()->getItsUniqueId()->DeleteUnique(m_nodeId);
    for (auto& [key, workSet] : itsSDS_PatternWorkSet) delete workSet;
    cleanUpRelations();
}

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
    SDS_PatternWorkSet* w = getItsSDS_PatternWorkSet(static_cast<unsigned int>(SDFabricKey(fabric)));
    if (!w) return 0;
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
        itsIfcSDPatternSequenceObserver = observer;
        return;
    }
    Attach(observer);
}

void SDS_Pattern::Detach(ifcSDPatternObserver* observer)
{
    QORGuard guard(m_mutex->GetTheMutex());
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

bool SDS_Pattern::stillAttached(const std::vector<ifcSDPatternObserver*>& list, ifcSDPatternObserver* observer) const
{
    QORGuard guard(m_mutex->GetTheMutex());
    return std::find(list.begin(), list.end(), observer) != list.end();
}

void SDS_Pattern::notifyPropertyStatusChanged(unsigned int status)
{
    std::vector<ifcSDPatternObserver*> ordinary;
    ifcSDPatternObserver* sequence = nullptr;
    {
        QORGuard guard(m_mutex->GetTheMutex());
        if (m_notifyLockCount != 0) {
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
    if (m_notifyLockCount == 0) m_pendingPropertyStatus = 0;
    ++m_notifyLockCount;
}

void SDS_Pattern::notifyUnlock()
{
    unsigned int fire = 0;
    {
        QORGuard guard(m_mutex->GetTheMutex());
        if (m_notifyLockCount > 0) --m_notifyLockCount;
        if (m_notifyLockCount == 0) fire = m_pendingPropertyStatus;
    }
    if (fire) notifyPropertyStatusChanged(fire);
}

void SDS_Pattern::notifyDelete()
{
    QORGuard guard(m_mutex->GetTheMutex());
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
    if (m_machineSettingsAwareness) return;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    int freeMotion = machine ? machine->GetSDFreeMotionMode() : 0;
    int twinNeedle = machine ? machine->GetSDTwinNeedleDistance() : 0;
    int widthSafety = machine ? machine->GetSDWidthSafetyMode() : 0;
    m_machineSettingsAwareness = 1;
    if (twinNeedle) NotifyTwinNeedleChanged(twinNeedle);
    if (freeMotion) NotifyFreeMotionModeChanged(freeMotion);
    if (widthSafety) NotifyWidthSafetyModeChanged(widthSafety);
}

void SDS_Pattern::NotifyWidthSafetyModeChanged(int)
{
    if (!m_machineSettingsAwareness) return;
    updateProperties();
    notifyPropertyStatusChanged(SDS_STATUS_WIDTH_SAFETY);
}

bool SDS_Pattern::isThreadPortionCalculationSupported() const { return SDThreadPortionCalculationSupported(); }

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

bool SDS_Pattern::GetUserSettings(SD_SETTING& settings) const
{
    settings = GetUserSettings();
    SD_SETTING own = GetSettings();
    own.threadPortion = settings.threadPortion;
    return !(own == settings);
}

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

void SDS_Pattern::DensityLimit(int& low, int& high) const
{
    SD_PATTERN_STATIC_PARAMETERS p = GetStaticParameters();
    unsigned char density = GetUserSettings().density;
    low = density <= p.densityMin ? 1 : 0;
    high = density >= p.densityMax ? 1 : 0;
}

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
    for (auto& [key, workSet] : itsSDS_PatternWorkSet) {
        SD_SETTING s = workSet->GetUserSettings();
        s.threadTension = tension;
        workSet->SetUserSettings(s, 1);
    }
    return 1;
}

int SDS_Pattern::ThreadPortionSet(int portion)
{
    if (portion < kThreadPortionMin || portion > kThreadPortionMax) return 0;
    for (auto& [key, workSet] : itsSDS_PatternWorkSet) {
        SD_SETTING s = workSet->GetUserSettings();
        s.threadPortion = portion;
        workSet->SetUserSettings(s, 1);
    }
    return 1;
}
