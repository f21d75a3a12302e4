#pragma once
// The machine-wide settings every pattern observes: width safety, twin needle,
// side-motion balance offset, free motion, cut-needle movement and the counted
// modify mode, during which the machine's restrictions are suspended for the
// library's own objects. Clients use ifcSDMachineSettings; the library reads the
// effective values through SDS_IfcMachineSettings.
#include <atomic>
#include <vector>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/SDFactoryRegistration.h"

class ifcSDMachineSettingsObserver {
public:
    virtual ~ifcSDMachineSettingsObserver() = default;
    virtual void NotifyFreeMotionModeChanged(int mode) = 0;
    virtual void NotifySDModifyModeChanged(int on) = 0;
    virtual void NotifySideMotionBalanceOffsetChanged(int offset) = 0;
    virtual void NotifyTwinNeedleChanged(int distance) = 0;
    virtual void NotifyWidthSafetyModeChanged(int mode) = 0;
};

// Brackets the internal notifications of one change, so a sequence can treat them
// as one batch.
class SDS_IfcMachineSettingsSequenceObserver {
public:
    virtual ~SDS_IfcMachineSettingsSequenceObserver() = default;
    virtual void NotifyNotificationBegin() = 0;
    virtual void NotifyNotificationEnd() = 0;
};

class ifcSDMachineSettings {
    SEAMIO_FACTORY_REGISTRATION(ifcSDMachineSettings)
    virtual void Attach(ifcSDMachineSettingsObserver* observer) = 0;
    virtual void Detach(ifcSDMachineSettingsObserver* observer) = 0;
    virtual bool GetCutNeedleMovementAllowed() const = 0;
    virtual int GetFreeMotionMode() const = 0;
    virtual bool GetSDModifyMode() const { return false; }
    virtual int GetSideMotionBalanceOffset() const = 0;
    virtual int GetTwinNeedleDistance() const = 0;
    virtual int GetWidthSafetyMode() const = 0;
    virtual void SetCutNeedleMovementAllowed(int allowed) = 0;
    virtual bool SetFreeMotionMode(int mode) = 0;
    virtual bool SetSDModifyMode(int on) = 0;
    virtual bool SetSideMotionBalanceOffset(int offset) = 0;
    virtual bool SetTwinNeedleDistance(int distance) = 0;
    virtual bool SetWidthSafetyMode(int mode) = 0;
};

class SDS_IfcMachineSettings {
    SEAMIO_FACTORY_REGISTRATION(SDS_IfcMachineSettings)
    virtual void AttachInternal(ifcSDMachineSettingsObserver* observer) = 0;
    virtual void AttachInternal(SDS_IfcMachineSettingsSequenceObserver* observer) = 0;
    virtual void DetachInternal(ifcSDMachineSettingsObserver* observer) = 0;
    virtual void DetachInternal(SDS_IfcMachineSettingsSequenceObserver* observer) = 0;
    // 0 while the modify mode is on.
    virtual int GetSDFreeMotionMode() const = 0;
    virtual int GetSDSideMotionBalanceOffset() const = 0;
    virtual int GetSDTwinNeedleDistance() const = 0;
    virtual int GetSDWidthSafetyMode() const = 0;
};

class SDS_MachineSettings : public ifcSDMachineSettings, public SDS_IfcMachineSettings {
public:
    SDS_MachineSettings();
    ~SDS_MachineSettings() override;

    void Attach(ifcSDMachineSettingsObserver* observer) override;
    void Detach(ifcSDMachineSettingsObserver* observer) override;
    bool GetCutNeedleMovementAllowed() const override;
    int GetFreeMotionMode() const override { return m_freeMotionMode; }
    bool GetSDModifyMode() const override { return m_sdModifyCount != 0; }
    int GetSideMotionBalanceOffset() const override { return m_sideMotionBalanceOffset; }
    int GetTwinNeedleDistance() const override { return m_twinNeedleDistance; }
    int GetWidthSafetyMode() const override { return m_widthSafetyMode; }
    void SetCutNeedleMovementAllowed(int allowed) override { m_cutNeedleMovementAllowed = allowed; }
    bool SetFreeMotionMode(int mode) override;
    bool SetSDModifyMode(int on) override;
    bool SetSideMotionBalanceOffset(int offset) override;
    bool SetTwinNeedleDistance(int distance) override;
    bool SetWidthSafetyMode(int mode) override;

    void AttachInternal(ifcSDMachineSettingsObserver* observer) override;
    void AttachInternal(SDS_IfcMachineSettingsSequenceObserver* observer) override;
    void DetachInternal(ifcSDMachineSettingsObserver* observer) override;
    void DetachInternal(SDS_IfcMachineSettingsSequenceObserver* observer) override;
    int GetSDFreeMotionMode() const override { return GetSDModifyMode() ? 0 : m_freeMotionMode.load(); }
    int GetSDSideMotionBalanceOffset() const override { return m_sideMotionBalanceOffset; }
    int GetSDTwinNeedleDistance() const override { return GetSDModifyMode() ? 0 : m_twinNeedleDistance.load(); }
    int GetSDWidthSafetyMode() const override { return GetSDModifyMode() ? 0 : m_widthSafetyMode.load(); }

    unsigned int getM_sdModifyCount() const { return m_sdModifyCount; }

private:
    using Notification = void (ifcSDMachineSettingsObserver::*)(int);
    bool setValue(std::atomic<int>& field, int value, Notification notification);
    // Each list is walked over a copy taken under the lock, so an observer may
    // detach itself or another from inside a notification; one detached meanwhile
    // is not called.
    void notify(const std::vector<ifcSDMachineSettingsObserver*>& list, Notification notification, int value);
    void notifyBegin();
    void notifyEnd();
    void cleanUpRelations();

    // Readers take no lock: the values are atomic so they never see a torn write.
    std::atomic<unsigned int> m_sdModifyCount {0};
    std::atomic<int> m_cutNeedleMovementAllowed {1};
    std::atomic<int> m_freeMotionMode {0};
    OMOSMutex* m_settingsMutex;
    std::atomic<int> m_sideMotionBalanceOffset {0};
    std::atomic<int> m_twinNeedleDistance {0};
    std::atomic<int> m_widthSafetyMode {0};
    std::vector<ifcSDMachineSettingsObserver*> m_observers;
    std::vector<ifcSDMachineSettingsObserver*> m_internalObservers;
    std::vector<SDS_IfcMachineSettingsSequenceObserver*> m_sequenceObservers;
};
