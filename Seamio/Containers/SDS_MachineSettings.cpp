/*
 * Stores the machine settings and tells two groups of observers about changes, the internal ones
 * and the clients. The setters go through setValue, which stores the value, informs the internal
 * observers between a begin and an end call, and then informs the clients. SetSDModifyMode keeps a
 * nesting count; while it is above zero, setValue leaves the internal observers out, and the
 * outermost switch announces the restricting settings to them as 0 or with their real values. One
 * mutex guards the lists and stays held during the callbacks.
 */
#include "Seamio/Containers/SDS_MachineSettings.h"

#include <algorithm>

#include "Seamio/Services/RCObject.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDMachineSettings)
SEAMIO_FACTORY_REGISTRATION_BODY(SDS_IfcMachineSettings)

namespace {
// Takes out one entry only, so an observer attached twice must be detached twice.
template <class T>
void removeFirst(std::vector<T*>& list, T* item)
{
    auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end()) list.erase(at);
}

template <class T>
bool contains(const std::vector<T*>& list, T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}
} // namespace

SDS_MachineSettings::SDS_MachineSettings() : m_settingsMutex(OMOSFactory::instance()->createOMOSMutex()) {}

SDS_MachineSettings::~SDS_MachineSettings()
{
    // The lists hold plain pointers to observers owned elsewhere; they are emptied, not deleted.
    // The mutex, in contrast, belongs to this object.
    cleanUpRelations();
    delete m_settingsMutex;
}

void SDS_MachineSettings::cleanUpRelations()
{
    m_observers.clear();
    m_internalObservers.clear();
    m_sequenceObservers.clear();
}

bool SDS_MachineSettings::GetCutNeedleMovementAllowed() const
{
    // Uses the stored width safety mode, not the effective one, so turning on the modify mode does
    // not change the answer.
    return m_cutNeedleMovementAllowed != 0 && m_widthSafetyMode == 0;
}

void SDS_MachineSettings::Attach(ifcSDMachineSettingsObserver* observer)
{
    QORGuard guard(m_settingsMutex);
    m_observers.push_back(observer);
}

void SDS_MachineSettings::Detach(ifcSDMachineSettingsObserver* observer)
{
    // Callbacks run with this mutex held, so detaching from inside one relies on the same thread
    // being able to lock it again.
    QORGuard guard(m_settingsMutex);
    removeFirst(m_observers, observer);
}

void SDS_MachineSettings::AttachInternal(ifcSDMachineSettingsObserver* observer)
{
    QORGuard guard(m_settingsMutex);
    m_internalObservers.push_back(observer);
}

void SDS_MachineSettings::AttachInternal(SDS_IfcMachineSettingsSequenceObserver* observer)
{
    QORGuard guard(m_settingsMutex);
    m_sequenceObservers.push_back(observer);
}

void SDS_MachineSettings::DetachInternal(ifcSDMachineSettingsObserver* observer)
{
    QORGuard guard(m_settingsMutex);
    removeFirst(m_internalObservers, observer);
}

void SDS_MachineSettings::DetachInternal(SDS_IfcMachineSettingsSequenceObserver* observer)
{
    QORGuard guard(m_settingsMutex);
    removeFirst(m_sequenceObservers, observer);
}

void SDS_MachineSettings::notify(const std::vector<ifcSDMachineSettingsObserver*>& list, Notification notification,
    int value)
{
    // The list parameter refers to the member itself, so contains sees detachments made by earlier
    // callbacks, while the copy keeps the loop's iterators valid. An observer attached during the
    // round is first called in the next one.
    std::vector<ifcSDMachineSettingsObserver*> copy = list;
    for (ifcSDMachineSettingsObserver* observer : copy) {
        if (contains(list, observer)) (observer->*notification)(value);
    }
}

void SDS_MachineSettings::notifyBegin()
{
    std::vector<SDS_IfcMachineSettingsSequenceObserver*> copy = m_sequenceObservers;
    for (SDS_IfcMachineSettingsSequenceObserver* observer : copy) {
        if (contains(m_sequenceObservers, observer)) observer->NotifyNotificationBegin();
    }
}

void SDS_MachineSettings::notifyEnd()
{
    std::vector<SDS_IfcMachineSettingsSequenceObserver*> copy = m_sequenceObservers;
    for (SDS_IfcMachineSettingsSequenceObserver* observer : copy) {
        if (contains(m_sequenceObservers, observer)) observer->NotifyNotificationEnd();
    }
}

bool SDS_MachineSettings::setValue(std::atomic<int>& field, int value, Notification notification)
{
    QORGuard guard(m_settingsMutex);
    // Setting the current value again succeeds without any notification.
    if (field == value) return true;
    // Stored before anyone is told, so an observer that reads the setting back gets the new value.
    field = value;
    // In modify mode the internal observers have been told 0 for the restricting settings. If a
    // twin needle distance of 20 becomes 30 meanwhile, only the clients hear of it now, and the
    // internal observers get 30 when the mode ends.
    if (!GetSDModifyMode()) {
        notifyBegin();
        notify(m_internalObservers, notification, value);
        notifyEnd();
    }
    notify(m_observers, notification, value);
    return true;
}

bool SDS_MachineSettings::SetWidthSafetyMode(int mode)
{
    return setValue(m_widthSafetyMode, mode, &ifcSDMachineSettingsObserver::NotifyWidthSafetyModeChanged);
}

bool SDS_MachineSettings::SetSideMotionBalanceOffset(int offset)
{
    return setValue(m_sideMotionBalanceOffset, offset,
        &ifcSDMachineSettingsObserver::NotifySideMotionBalanceOffsetChanged);
}

bool SDS_MachineSettings::SetFreeMotionMode(int mode)
{
    return setValue(m_freeMotionMode, mode, &ifcSDMachineSettingsObserver::NotifyFreeMotionModeChanged);
}

bool SDS_MachineSettings::SetTwinNeedleDistance(int distance)
{
    // A negative distance is refused before the lock is taken, with nothing changed or notified.
    if (distance < 0) return false;
    return setValue(m_twinNeedleDistance, distance, &ifcSDMachineSettingsObserver::NotifyTwinNeedleChanged);
}

bool SDS_MachineSettings::SetSDModifyMode(int on)
{
    QORGuard guard(m_settingsMutex);
    unsigned int count = m_sdModifyCount;
    bool entering = on != 0 && count == 0;
    bool leaving = on == 0 && count == 1;
    // Nested calls only move the count: on, on, off, off gives 1, 2, 1, 0, and just the first and
    // last go on to notify. An off at count 0 is ignored and still returns true.
    if (!entering && !leaving) {
        if (on != 0) m_sdModifyCount = count + 1;
        else if (count > 0) m_sdModifyCount = count - 1;
        return true;
    }
    // The count changes ahead of the callbacks, so the effective getters already agree with the
    // values being announced. Settings that are 0 are skipped below, as they look the same in and
    // out of the mode.
    m_sdModifyCount = entering ? 1 : 0;
    notifyBegin();
    // Entering, the restricting settings look off to the library; leaving restores them.
    if (m_twinNeedleDistance != 0) {
        notify(m_internalObservers, &ifcSDMachineSettingsObserver::NotifyTwinNeedleChanged,
            entering ? 0 : m_twinNeedleDistance.load());
    }
    if (m_freeMotionMode != 0) {
        notify(m_internalObservers, &ifcSDMachineSettingsObserver::NotifyFreeMotionModeChanged,
            entering ? 0 : m_freeMotionMode.load());
    }
    if (m_widthSafetyMode != 0) {
        notify(m_internalObservers, &ifcSDMachineSettingsObserver::NotifyWidthSafetyModeChanged,
            entering ? 0 : m_widthSafetyMode.load());
    }
    notify(m_internalObservers, &ifcSDMachineSettingsObserver::NotifySDModifyModeChanged, on);
    notifyEnd();
    // Clients hear only of the mode itself, because the getters they use keep returning the stored
    // values.
    notify(m_observers, &ifcSDMachineSettingsObserver::NotifySDModifyModeChanged, on);
    return true;
}
