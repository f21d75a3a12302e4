#pragma once
// What every pattern kind has: settings in work sets (key 0 the pattern's own,
// fabric f under f + 1), the current work set, properties, brand and node id,
// observers with batched notifications, the shared mutex handed to iterators and
// the reaction to the machine settings. The kinds supply the stitch data, the
// sewing iterator, the property update and the twin-needle start offset.
#include <map>
#include <vector>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/PatternModel/SDS_IfcSewingIterator.h"
#include "Seamio/PatternModel/SDS_PatternWorkSet.h"
#include "Seamio/Services/RCObject.h"

class ifcSDPattern;
class ifcSDPatternObserver;
class ifcSDProgrammablePattern;

// Every mode bit passes unless a client clears some; read at each use.
extern unsigned int SDS_SewingIteratorModeMask;

enum SDS_PATTERN_OPERATION : int { SDS_PATTERN_OPERATION_DEC = 0, SDS_PATTERN_OPERATION_INC = 1 };

// Mode bits of sewing iterators: prefetch for thread portions, and switch them on.
constexpr unsigned int SDS_SEWING_MODE_PREFETCH = 0x10;
constexpr unsigned int SDS_SEWING_MODE_THREAD_PORTION = 0x20;
// Property-status bits sent after a width-safety change.
constexpr unsigned int SDS_STATUS_WIDTH_SAFETY = 0x2440;
// Masks the pattern kinds send when one of their settings changed.
constexpr unsigned int SDS_STATUS_EVERYTHING = 0xFFFFFFFF;
constexpr unsigned int SDS_STATUS_THREAD = 0x20000;
constexpr unsigned int SDS_STATUS_PRESSER_FOOT = 0x8000;
constexpr unsigned int SDS_STATUS_LENGTH_BALANCE = 0x400000;
constexpr unsigned int SDS_STATUS_WIDTH_BALANCE = 0x800000;
constexpr unsigned int SDS_STATUS_MAX_REPETITIONS = 0x10000;
constexpr unsigned int SDS_STATUS_WIDTH_MIRROR = 0x600C;

// Wraps a sewing iterator in the prefetching decorator of the sewing iterators;
// installed by the sewing iterators' set-up, null until then.
using SDS_PrefetchDecoratorMaker = SDS_IfcSewingIterator* (*)(SDS_IfcSewingIterator* iterator,
    SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex);
void SDS_InstallPrefetchDecoratorMaker(SDS_PrefetchDecoratorMaker maker);

class SDS_Pattern : public SDS_IfcPattern, public ifcSDMachineSettingsObserver {
public:
    // Step limits of the simple adjustments.
    static constexpr int kBalanceLimit = 12;
    static constexpr int kThreadTensionMax = 98;
    static constexpr int kThreadTensionStep = 2;
    static constexpr int kPresserFootPressureMax = 85;
    static constexpr int kPresserFootPressureStep = 5;
    static constexpr int kThreadPortionMin = 28;
    static constexpr int kThreadPortionMax = 128;
    static constexpr int kThreadPortionStep = 5;
    static constexpr int kNeedleStartStep = 250;

    SDS_Pattern(const SDS_Pattern&) = delete;
    SDS_Pattern& operator=(const SDS_Pattern&) = delete;
    ~SDS_Pattern() override;

    // SDS_IfcPattern
    void AttachInternalObserver(ifcSDPatternObserver* observer) override;
    void DetachInternalObserver(ifcSDPatternObserver* observer) override;
    int GetFabricSettings(SD_FABRIC fabric, SD_SETTING& settings, SD_SETTING& userSettings,
        SD_SEW_RECOMMENDATIONS& recommendations, SD_SCALE_SETTINGS& scale,
        SD_PATTERN_STATIC_PARAMETERS& parameters) const override;
    unsigned int GetLength() const override { return GetUserSettings().length; }
    int GetLengthBalance() const override { return GetUserSettings().lengthBalance; }
    int GetMachineSettingsAwareness() const override { return m_machineSettingsAwareness; }
    int GetMirrorLength() const override { return GetUserSettings().lengthMirrored; }
    int GetMirrorWidth() const override { return GetUserSettings().widthMirrored; }
    // 0 while width safety is on.
    int GetNeedleStartPos() const override;
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& properties, SD_TAPERING_SHAPE_TYPE& beginShape,
        SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle,
        unsigned int& beginLength, unsigned int& endLength) const override;
    unsigned int GetWidth() const override;
    int GetWidthBalance() const override { return GetUserSettings().widthBalance; }
    unsigned int GetWidthBaseline() const override { return GetStaticParameters().widthBaseline; }
    void notifyPropertyStatusChanged(unsigned int status) override;

    // Observers
    virtual void Attach(ifcSDPatternObserver* observer);
    virtual void Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type);
    virtual void Detach(ifcSDPatternObserver* observer);

    // Sewing iterators
    virtual SDS_IfcSewingIterator* CreateSewingIterator() { return createSewingIterator(SDS_SewingIteratorModeMask); }
    virtual SDS_IfcSewingIterator* CreateSewingIterator(unsigned int mode)
    {
        return createSewingIterator(mode & SDS_SewingIteratorModeMask);
    }

    // Identity, properties, thread
    virtual SL_PRODUCT_BRAND GetBrand() const { return m_brand; }
    virtual void SetBrand(SL_PRODUCT_BRAND brand) { m_brand = brand; }
    virtual unsigned short GetNodeId() const { return m_nodeId; }
    virtual int IsTwinNeedleSettingAllowed() const { return m_twinNeedleAllowed; }
    virtual ifcSDProgrammablePattern* GetProgrammablePatternIfc() { return nullptr; }
    virtual SD_DYNAMIC_PROPERTIES GetDynamicProperties() const { return itsSDS_PatternProperties->GetDynamicProperties(); }
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const
    {
        return itsSDS_PatternProperties->GetGeometricProperties();
    }
    virtual ifcSDThread* GetThread() { return itsCurrentWorkSet ? itsCurrentWorkSet->GetThread() : nullptr; }
    virtual void CreateThread()
    {
        if (itsCurrentWorkSet) itsCurrentWorkSet->CreateThread();
    }

    // Records
    virtual SD_SETTING GetUserSettings() const { return itsCurrentWorkSet->GetUserSettings(); }
    // True when the user changed anything but the thread portion.
    virtual int GetUserSettings(SD_SETTING& settings) const;
    virtual SD_SETTING GetSettings() const { return itsCurrentWorkSet->GetSettings(); }
    virtual SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const { return itsCurrentWorkSet->GetStaticParameters(); }
    virtual SD_SEW_RECOMMENDATIONS GetRecommendations() const { return itsCurrentWorkSet->GetRecommendations(); }
    virtual SD_SCALE_SETTINGS GetScaleSettings() const { return itsCurrentWorkSet->GetScaleSettings(); }
    virtual unsigned int GetMaxNumberOfRepetitions() const { return GetUserSettings().maxNumberOfRepetitions; }
    virtual void SetUserSettings(SD_SETTING settings) { itsCurrentWorkSet->SetUserSettings(settings, 0); }
    virtual void SetSettings(SD_SETTING settings);
    virtual void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS parameters)
    {
        itsCurrentWorkSet->SetStaticParameters(parameters, 0);
    }
    virtual void SetRecommendations(SD_SEW_RECOMMENDATIONS recommendations)
    {
        itsCurrentWorkSet->SetRecommendations(recommendations, 0);
    }
    virtual void SetScaleSettings(SD_SCALE_SETTINGS scale) { itsCurrentWorkSet->SetScaleSettings(scale, 0); }
    virtual void SetMaxNumberOfRepetitions(unsigned int count);

    // Simple adjustments: 1 when a value was stored, 0 at a limit.
    virtual int LengthMirror();
    virtual int WidthMirror();
    virtual int LengthBalanceInc();
    virtual int LengthBalanceDec();
    virtual void LengthBalanceLimit(int& low, int& high) const;
    virtual int WidthBalanceInc();
    virtual int WidthBalanceDec();
    virtual void WidthBalanceLimit(int& low, int& high) const;
    virtual int ThreadTensionInc();
    virtual int ThreadTensionDec();
    virtual void ThreadTensionLimit(int& low, int& high) const;
    virtual int ThreadTensionSet(unsigned char tension);
    virtual int PresserFootPressureInc();
    virtual int PresserFootPressureDec();
    virtual void PresserFootPressureLimit(int& low, int& high) const;
    virtual int xyz_ThreadPortionInc();
    virtual int xyz_ThreadPortionDec();
    virtual void ThreadPortionLimit(int& low, int& high) const;
    virtual int ThreadPortionSet(int portion);
    virtual int xyz_DensityInc();
    virtual int xyz_DensityDec();
    virtual void DensityLimit(int& low, int& high) const;
    virtual bool threadPortionOperation(SDS_PATTERN_OPERATION operation);
    bool densityOperation(SDS_PATTERN_OPERATION operation);

    // Length, width and needle start position, stepped through the scale tables.
    virtual int LengthInc();
    virtual int LengthDec();
    virtual void LengthLimit(int& low, int& high) const;
    virtual int LengthScale(float factor);
    virtual int WidthInc();
    virtual int WidthDec();
    virtual int WidthDefault();
    virtual void WidthLimit(int& low, int& high) const;
    virtual int WidthScale(float factor);
    virtual int NeedleStartPosInc();
    virtual int NeedleStartPosDec();
    virtual void NeedleStartPosLimit(int& low, int& high) const;
    virtual int GetScaleCenter() const;
    unsigned int calculateMaxWidth() const;
    // The grid point above or below v in a scale table (the unchanged v when none).
    static unsigned int StepUp(unsigned int v, unsigned int count, const unsigned int* limits,
        const unsigned int* steps, unsigned int defaultValue, unsigned int cap);
    static unsigned int StepDown(unsigned int v, unsigned int count, const unsigned int* limits,
        const unsigned int* steps, unsigned int defaultValue, unsigned int minimum, bool capAbove, unsigned int cap);

    // Fabrics: each in the work set under its key, made with its fabric's defaults.
    template <class WorkSet>
    int createFabric(SD_FABRIC fabric);
    static void setDefaultPresserFootPressure(SDS_PatternWorkSet* workSet, SD_FABRIC fabric);
    static void setDefaultNeedleType(SDS_PatternWorkSet* workSet, SD_FABRIC fabric);
    // Carries the user's adjustments of one work set over to another.
    virtual int mergeFabricSettings(unsigned int fromKey, unsigned int toKey);
    virtual void setScaleSettingsToFabric(SD_SCALE_SETTINGS scale, SD_FABRIC fabric);
    virtual SD_FABRIC GetCurrentFabric() const;
    // One bit per group the current work set holds itself.
    virtual unsigned int GetCurrentFabricDataStatus() const;

    // The balance limits of a kind: both reached when its balance does nothing on the pattern.
    void balanceLimits(const ifcSDPattern* face, bool length, int& low, int& high) const;
    // The kinds' maximum of repetitions, told whether or not it changed.
    void setMaxRepetitionsAndTell(unsigned int count)
    {
        SDS_Pattern::SetMaxNumberOfRepetitions(count);
        notifyPropertyStatusChanged(SDS_STATUS_MAX_REPETITIONS);
    }

    // Machine settings
    virtual void SetMachineSettingsAwareness();
    void NotifyFreeMotionModeChanged(int) override {}
    void NotifySDModifyModeChanged(int) override {}
    void NotifySideMotionBalanceOffsetChanged(int) override {}
    void NotifyTwinNeedleChanged(int distance) override;
    void NotifyWidthSafetyModeChanged(int mode) override;

    // Notifications
    void notifyLock();
    void notifyUnlock();
    void notifyDelete();
    bool isThreadPortionCalculationSupported() const;
    SDS_IfcSewingIterator* handleIteratorPrefetchDecoration(unsigned int mode, SDS_IfcSewingIterator* iterator);

    // Relations
    SDS_PatternWorkSet* getItsCurrentWorkSet() const { return itsCurrentWorkSet; }
    void setItsCurrentWorkSet(SDS_PatternWorkSet* workSet) { itsCurrentWorkSet = workSet; }
    ifcSDPatternObserver* getItsIfcSDPatternSequenceObserver() const { return itsIfcSDPatternSequenceObserver; }
    void setItsIfcSDPatternSequenceObserver(ifcSDPatternObserver* o) { itsIfcSDPatternSequenceObserver = o; }
    SDS_PatternProperties* getItsSDS_PatternProperties() const { return itsSDS_PatternProperties; }
    const std::map<unsigned int, SDS_PatternWorkSet*>& getItsSDS_PatternWorkSets() const { return itsSDS_PatternWorkSet; }
    SDS_PatternWorkSet* getItsSDS_PatternWorkSet(unsigned int key) const;
    // An existing key keeps its entry.
    void addItsSDS_PatternWorkSet(unsigned int key, SDS_PatternWorkSet* workSet)
    {
        itsSDS_PatternWorkSet.emplace(key, workSet);
    }
    void removeItsSDS_PatternWorkSet(unsigned int key) { itsSDS_PatternWorkSet.erase(key); }
    RCPtr<SharedMutex> getM_mutex() const { return m_mutex; }
    int getM_twinNeedleStartOffset() const { return m_twinNeedleStartOffset; }
    std::size_t observerCount() const { return itsIfcSDPatternObserver.size(); }

protected:
    SDS_Pattern();
    explicit SDS_Pattern(SDS_Pattern const* source);

    // Makes the fabric's work set current: true when it changed (previous gets the old
    // key); otherwise result holds the answer (1 already current, 0 no such fabric).
    bool switchFabric(SD_FABRIC fabric, unsigned int& previous, int& result);
    // The kind's root work set, stamped with the kind's SD type, made current.
    void installRootWorkSet(SDS_PatternWorkSet* root, unsigned short sdType);

    virtual void calculateTwinNeedleStartOffset(int distance) = 0;
    virtual SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) = 0;
    virtual void updateProperties() = 0;

    int m_twinNeedleAllowed = 1;
    int m_twinNeedleStartOffset = 0;

private:
    bool widthSafetyOn() const;
    int twinNeedleDistance() const;
    bool needleMovable() const;
    void registerWithMachine();
    // Stores a changed copy of the current user settings (level 0).
    void storeUser(SD_SETTING const& settings) { itsCurrentWorkSet->SetUserSettings(settings, 0); }
    static std::vector<ifcSDPatternObserver*> snapshot(const std::vector<ifcSDPatternObserver*>& list)
    {
        return list;
    }
    bool stillAttached(const std::vector<ifcSDPatternObserver*>& list, ifcSDPatternObserver* observer) const;
    template <class Field>
    int step(Field SD_SETTING::*field, int delta, int low, int high);
    template <class Field>
    void limit(Field SD_SETTING::*field, int delta, int low, int high, int& atLow, int& atHigh) const;
    void cleanUpRelations();

    SL_PRODUCT_BRAND m_brand = SL_PRODUCT_BRAND_MOLNE;
    int m_machineSettingsAwareness = 0;
    unsigned short m_nodeId = 0;
    unsigned int m_notifyLockCount = 0;
    unsigned int m_pendingPropertyStatus = 0;
    RCPtr<SharedMutex> m_mutex;
    SDS_PatternWorkSet* itsCurrentWorkSet = nullptr;
    std::vector<ifcSDPatternObserver*> itsIfcSDPatternInternalObserver;
    std::vector<ifcSDPatternObserver*> itsIfcSDPatternObserver;
    ifcSDPatternObserver* itsIfcSDPatternSequenceObserver = nullptr;
    SDS_PatternProperties* itsSDS_PatternProperties = nullptr;
    std::map<unsigned int, SDS_PatternWorkSet*> itsSDS_PatternWorkSet;
};

template <class WorkSet>
int SDS_Pattern::createFabric(SD_FABRIC fabric)
{
    unsigned int key = static_cast<unsigned int>(SDFabricKey(fabric));
    SDS_PatternWorkSet* base = getItsSDS_PatternWorkSet(0);
    if (!base || getItsSDS_PatternWorkSet(key)) return 0;
    WorkSet* workSet = new WorkSet(key, base);
    setDefaultNeedleType(workSet, fabric);
    setDefaultPresserFootPressure(workSet, fabric);
    addItsSDS_PatternWorkSet(key, workSet);
    return 1;
}

// A scoped batch: the changes made while it lives reach the observers as one
// combined notification when the outermost batch ends.
class SDS_PatternNotificationSilencer {
public:
    explicit SDS_PatternNotificationSilencer(SDS_Pattern* pattern) : m_pattern(pattern)
    {
        if (m_pattern) m_pattern->notifyLock();
    }
    ~SDS_PatternNotificationSilencer()
    {
        if (m_pattern) m_pattern->notifyUnlock();
    }
    SDS_PatternNotificationSilencer(const SDS_PatternNotificationSilencer&) = delete;
    SDS_PatternNotificationSilencer& operator=(const SDS_PatternNotificationSilencer&) = delete;

private:
    SDS_Pattern* m_pattern;
};
