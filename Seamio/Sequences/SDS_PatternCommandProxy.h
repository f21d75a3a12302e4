/*
 * Lets a caller treat a moving position in a sequence as one fixed object. A call locks first,
 * asks a hook for the current pattern or command, and forwards while the lock is still held, so
 * the lookup and the operation form one step. The proxy keeps no item itself: two calls in a row
 * may reach different items if the walk moves between them. A derived class supplies the two
 * hooks, and proxies built from the same mutex exclude each other.
 */
#pragma once
// Stands for the current item of a walk: every pattern and command operation called
// on it takes the shared mutex and goes to the item the hooks name, or does nothing
// and answers empty when there is none. Operations both faces have go to the
// pattern first. A limit neither side can pass reads (1, 1).
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Services/RCObject.h"

// Both interfaces are inherited, so one object can be passed wherever either is expected. Attach
// and Detach exist for both and are told apart by the observer's type alone.
class SDS_PatternCommandProxy : public ifcSDPattern, public ifcSDCommand {
public:
    // Given both to the factory that creates the mutex and to the wrapper around it, so the two
    // agree.
    static constexpr int kMutexPriority = 101;

    // A mutex of its own: it serialises only the calls made through this proxy.
    SDS_PatternCommandProxy()
        : m_mutex(new SharedMutex(OMOSFactory::instance()->createOMOSMutex(kMutexPriority), kMutexPriority))
    {
    }
    // Joins an existing group of proxies: calls through this one wait for calls through the others
    // that hold the same mutex. With an empty pointer, sharedMutex returns null and the guards get
    // that.
    explicit SDS_PatternCommandProxy(RCPtr<SharedMutex> mutex) : m_mutex(mutex) {}
    // Takes over the source's mutex rather than making a new one, so copy and source exclude each
    // other. A null source leaves the proxy without a mutex.
    explicit SDS_PatternCommandProxy(SDS_PatternCommandProxy const* source)
    {
        if (source) m_mutex = source->m_mutex;
    }
    ~SDS_PatternCommandProxy() override = default;

    // The observer is attached to the current item, not to the proxy. When the walk moves on it
    // stays with the old item and does not follow. Without a current pattern the call is dropped,
    // and the caller is not told.
    void Attach(ifcSDPatternObserver* observer) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) o->Attach(observer);
    }
    void Attach(ifcSDPatternObserver* observer, SD_PATTERN_OBSERVER_TYPE type) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) o->Attach(observer, type);
    }
    // Copies the current pattern, not the proxy. On a command the answer is null, since there is
    // no second try on the command side.
    ifcSDPattern* Clone() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->Clone();
        return nullptr;
    }
    // A command is asked only when there is no pattern; a null answer from a pattern is returned
    // as it is and does not lead to the command.
    ifcSDSewingIterator* CreateSewingIterator() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->CreateSewingIterator();
        if (auto* c = currentCommand()) return c->CreateSewingIterator();
        return nullptr;
    }
    ifcSDSewingIterator* CreateSewingIterator(unsigned int options) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->CreateSewingIterator(options);
        // The command's call takes no options, so they are dropped here.
        if (auto* c = currentCommand()) return c->CreateSewingIterator();
        return nullptr;
    }
    // Same order as for sewing iterators: pattern, then command, then null.
    ifcSDStitchIterator* CreateStitchIterator() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->CreateStitchIterator();
        if (auto* c = currentCommand()) return c->CreateStitchIterator();
        return nullptr;
    }
    ifcSDStitchIterator* CreateStitchIterator(unsigned int options) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->CreateStitchIterator(options);
        // Options apply to patterns only; a command gives its plain iterator whatever was passed.
        if (auto* c = currentCommand()) return c->CreateStitchIterator();
        return nullptr;
    }
    // The empty braces yield 0, so a missing pattern reads like an adjustment that changed
    // nothing.
    int DensityDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->DensityDec();
        return {};
    }
    int DensityInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->DensityInc();
        return {};
    }
    void DensityLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        // Both ends are set before the lookup, so the caller's variables have a value even without
        // a pattern; a pattern then writes its own limits over them.
        min = max = 1;
        if (auto* o = currentPattern()) o->DensityLimit(min, max);
    }
    // Goes to the pattern that is current now. An observer attached earlier has to be detached
    // before the walk moves on, or the call reaches another item.
    void Detach(ifcSDPatternObserver* observer) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) o->Detach(observer);
    }
    // A value-initialised brand stands for no pattern, so this answer alone does not tell the two
    // cases apart.
    SL_PRODUCT_BRAND GetBrand() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetBrand();
        return {};
    }
    unsigned int GetControllableProperties() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetControllableProperties();
        return {};
    }
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override
    {
        QORGuard guard(sharedMutex());
        // Without a pattern the area keeps what the caller put in it, so it should be initialised
        // beforehand.
        if (auto* o = currentPattern()) o->GetCoveredArea(transform, area);
    }
    SD_FABRIC GetCurrentFabric() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetCurrentFabric();
        // Uses -1 where other getters use a zero value, so having no pattern can be told from a
        // fabric numbered 0.
        return static_cast<SD_FABRIC>(-1);
    }
    unsigned int GetCurrentFabricDataStatus() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetCurrentFabricDataStatus();
        return {};
    }
    // The face comes from the current item. Calls made on it later go straight there, without this
    // proxy's mutex and without following the walk.
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetFontCharacterPatternIfc();
        return nullptr;
    }
    unsigned int GetMaxNumberOfRepetitions() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetMaxNumberOfRepetitions();
        return {};
    }
    // Works for either kind of item; 0 is the answer when there is neither, so it should not be
    // taken for the id of an item without checking.
    unsigned short GetNodeId() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetNodeId();
        if (auto* c = currentCommand()) return c->GetNodeId();
        return {};
    }
    // Null has two meanings here: there is no current pattern, or there is one without this face.
    ifcSDNormalPattern* GetNormalPatternIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetNormalPatternIfc();
        return nullptr;
    }
    ifcSDOutlinePattern* GetOutlinePatternIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetOutlinePatternIfc();
        return nullptr;
    }
    ifcSDPartPattern* GetPartPatternIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetPartPatternIfc();
        return nullptr;
    }
    // Asks whether the current item is itself a sequence; it does not return the sequence being
    // walked.
    ifcSDPatternSequence* GetPatternSequenceIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetPatternSequenceIfc();
        return nullptr;
    }
    ifcSDProgrammablePattern* GetProgrammablePatternIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetProgrammablePatternIfc();
        return nullptr;
    }
    SD_SEW_RECOMMENDATIONS GetRecommendations() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetRecommendations();
        return {};
    }
    // A missing pattern reads as 0, the same as a pattern whose centre is 0.
    int GetScaleCenter() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetScaleCenter();
        return {};
    }
    SD_SCALE_SETTINGS GetScaleSettings() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetScaleSettings();
        return {};
    }
    // The return value is built before the guard is destroyed, so the settings are read in full
    // under the lock and the caller gets a copy of its own.
    SD_SETTING GetSettings() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetSettings();
        return {};
    }
    SD_PATTERN_STATIC_PARAMETERS GetStaticParameters() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetStaticParameters();
        return {};
    }
    ifcSDTaperingPattern* GetTaperingPatternIfc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetTaperingPatternIfc();
        return nullptr;
    }
    // A command has no thread here: only the pattern side is asked.
    ifcSDThread* GetThread() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetThread();
        return nullptr;
    }
    SD_SETTING GetUserSettings() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetUserSettings();
        return {};
    }
    // Unlike the overload that returns the settings, this one reports through its result: without
    // a pattern it gives 0 and leaves the caller's record untouched.
    int GetUserSettings(SD_SETTING& settings) const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetUserSettings(settings);
        return {};
    }
    int IsTwinNeedleSettingAllowed() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->IsTwinNeedleSettingAllowed();
        return {};
    }
    // Balance steps go to the pattern side alone; on a command they do nothing and return 0.
    int LengthBalanceDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->LengthBalanceDec();
        return {};
    }
    int LengthBalanceInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->LengthBalanceInc();
        return {};
    }
    void LengthBalanceLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        // The preset of 1 and 1 also covers a walk standing on a command, which has no balance to
        // limit.
        min = max = 1;
        if (auto* o = currentPattern()) o->LengthBalanceLimit(min, max);
    }
    int LengthDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->LengthDec();
        return {};
    }
    int LengthInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->LengthInc();
        return {};
    }
    // Limits are read under the lock, but they describe the item current at that moment; after a
    // move they have to be read again.
    void LengthLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->LengthLimit(min, max);
    }
    int LengthMirror() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->LengthMirror();
        return {};
    }
    // The factor is passed on as given; checking its range is left to the pattern.
    int LengthScale(float factor) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->LengthScale(factor);
        return {};
    }
    int NeedleStartPosDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->NeedleStartPosDec();
        return {};
    }
    int NeedleStartPosInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->NeedleStartPosInc();
        return {};
    }
    // A const call still locks: sharedMutex hands out a plain pointer to the mutex, so reads and
    // changes through the proxy exclude each other.
    void NeedleStartPosLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->NeedleStartPosLimit(min, max);
    }
    int PresserFootPressureDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->PresserFootPressureDec();
        return {};
    }
    int PresserFootPressureInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->PresserFootPressureInc();
        return {};
    }
    void PresserFootPressureLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->PresserFootPressureLimit(min, max);
    }
    // Affects the current pattern only; other items of the walk keep their fabric. The result is
    // the pattern's own, or 0 without one.
    int SelectFabric(SD_FABRIC fabric, int merge) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->SelectFabric(fabric, merge);
        return {};
    }
    // Not remembered: without a current pattern the brand is lost, and items reached later do not
    // receive it.
    void SetBrand(SL_PRODUCT_BRAND brand) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) o->SetBrand(brand);
    }
    // Has to be called again for each item that needs it, as nothing is carried over when the walk
    // moves.
    void SetMachineSettingsAwareness() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) o->SetMachineSettingsAwareness();
    }
    // The count is dropped without notice when no pattern is current; GetMaxNumberOfRepetitions
    // then reads 0.
    void SetMaxNumberOfRepetitions(unsigned int count) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) o->SetMaxNumberOfRepetitions(count);
    }
    int ThreadPortionDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->ThreadPortionDec();
        return {};
    }
    int ThreadPortionInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->ThreadPortionInc();
        return {};
    }
    void ThreadPortionLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->ThreadPortionLimit(min, max);
    }
    // Takes the value as a plain int and leaves the range to the pattern; ThreadPortionLimit tells
    // what it accepts for the current item.
    int ThreadPortionSet(int value) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->ThreadPortionSet(value);
        return {};
    }
    int ThreadTensionDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->ThreadTensionDec();
        return {};
    }
    int ThreadTensionInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->ThreadTensionInc();
        return {};
    }
    void ThreadTensionLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->ThreadTensionLimit(min, max);
    }
    // The parameter is a single byte, so a larger int is cut down before it gets here: 256 arrives
    // as 0 and 260 as 4. Callers should check the range while they still hold the int.
    int ThreadTensionSet(unsigned char value) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->ThreadTensionSet(value);
        return {};
    }
    int WidthBalanceDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->WidthBalanceDec();
        return {};
    }
    int WidthBalanceInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->WidthBalanceInc();
        return {};
    }
    // Same pattern as the other limits: preset first, then let the pattern overwrite, so neither
    // reference is left unset.
    void WidthBalanceLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->WidthBalanceLimit(min, max);
    }
    int WidthDec() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->WidthDec();
        return {};
    }
    int WidthInc() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->WidthInc();
        return {};
    }
    void WidthLimit(int& min, int& max) const override
    {
        QORGuard guard(sharedMutex());
        min = max = 1;
        if (auto* o = currentPattern()) o->WidthLimit(min, max);
    }
    // The pattern's result is passed back unchanged, so 0 means either that nothing was mirrored
    // or that there was nothing to mirror.
    int WidthMirror() override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->WidthMirror();
        return {};
    }
    int WidthScale(float factor) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->WidthScale(factor);
        return {};
    }
    // Returned by value: the record is a snapshot and does not change with later adjustments or
    // moves.
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetDynamicProperties();
        return {};
    }
    // Without a pattern the record is value-initialised, so a caller that lays out items should
    // first make sure there is one.
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentPattern()) return o->GetGeometricProperties();
        return {};
    }
    // The command side of observing. When a pattern is current the hook decides whether there is
    // also a command; a null command drops the call.
    void Attach(ifcSDCommandObserver* observer) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentCommand()) o->Attach(observer);
    }
    // As with patterns, the observer is removed from the command current now, which need not be
    // the one it was attached to.
    void Detach(ifcSDCommandObserver* observer) override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentCommand()) o->Detach(observer);
    }
    SD_CMD_PATTERN GetCommandType() const override
    {
        QORGuard guard(sharedMutex());
        if (auto* o = currentCommand()) return o->GetCommandType();
        // Value-initialised when there is no command, so the type says something only while the
        // walk stands on one.
        return {};
    }

protected:
    // Both hooks are called with the shared mutex already held, so an implementation has to allow
    // for that before locking again. Each returns null when the current item is not of its kind or
    // there is none; if both gave an item, the shared operations would use the pattern.
    virtual ifcSDCommand* getCurrentCommandIfc() const = 0;
    virtual ifcSDPattern* getCurrentPatternIfc() const = 0;
    // Null for a proxy built without a mutex, such as one copied from a null source.
    OMOSMutex* sharedMutex() const { return m_mutex.get() ? m_mutex->GetTheMutex() : nullptr; }
    // For handing the same mutex to another proxy through the constructor that takes one.
    RCPtr<SharedMutex> getM_mutex() const { return m_mutex; }

private:
    // Forwarders keep the returned pointer in a local, so the test and the call use the same item
    // even if the hook works it out anew each time.
    ifcSDPattern* currentPattern() const { return getCurrentPatternIfc(); }
    ifcSDCommand* currentCommand() const { return getCurrentCommandIfc(); }

    // Counted, so the mutex lives until the last holder lets go of it, whichever proxy is
    // destroyed first.
    RCPtr<SharedMutex> m_mutex;
};
