/*
 * Keeps one option dictionary per live owner and moves values between it, a job's dictionary and
 * the user defaults. The per-owner operations go through StoreOf, which drops dead owners and
 * creates a missing store, and a single recursive lock guards them. Storing writes both the
 * owner's dictionary and the defaults, so an owner first seen later starts from the last stored
 * values, while existing owners keep theirs.
 */
#include "SkeinhubUI1/Export/Printing/PrintSettings.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>

using QorPlatform::Foundation::UserDefaults;

const std::vector<std::pair<const char*, PrintSettings::Value>>& PrintSettings::Keys()
{
    static const std::vector<std::pair<const char*, Value>> keys{
        {kQorPrintingScaleDesign, Value(100)},      {kQorPrintingGridDesign, Value(true)},
        {kQorPrintingAllDesigns, Value(true)},      {kQorPrintingDesignFlipped, Value(false)},
        {kQorPrintingDesignDimensions, Value(true)}, {kQorPrintingDesignHoop, Value(true)},
        {kQorPrintingColorInfo, Value(true)},       {kQorPrintingDecorationInfo, Value(true)},
        {kQorPrintingDesignNotes, Value(true)},     {kQorPrintingDesignSettings, Value(true)},
        {kQorPrintingExportOptions, Value(true)},   {kQorPrintingTechnical, Value(true)},
        {kQorPrintingUnitsMetric, Value(1)},        {kQorPrintingPlanView, Value(true)},
        {kQorPrintingWholeEmbr, Value(true)},       {kQorPrintingPicture, Value(true)},
        {kQorPrintingFlipPicture, Value(true)},     {kQorPrintingFadePicture, Value(true)},
        {kQorPrintingFadeLevel, Value(50)},         {kQorPrintingAlignPosition, Value(1)},
        {kQorPrintingOverview, Value(true)},        {kQorPrintingOverviewScale, Value(1)},
        {kQorPrintingOverviewGrid, Value(true)},    {kQorPrintingGridSize, Value(100)},
    };
    return keys;
}

PrintSettings& PrintSettings::sharedPrintSettings()
{
    // The source is asked at each use instead of once here, so defaults that become available
    // after the first call are still picked up.
    static PrintSettings shared([]() -> UserDefaults* {
        const auto application = QorPlatform::AppKit::Application::Shared();
        return application ? application->Defaults() : nullptr;
    });
    return shared;
}

PrintSettings::PrintSettings(DefaultsSource defaults) : m_defaults(std::move(defaults)) {}

UserDefaults* PrintSettings::Defaults()
{
    UserDefaults* defaults = m_defaults ? m_defaults() : nullptr;
    // The defaults answer for keys never stored; a program that changes its domain gets
    // them registered again.
    if (defaults && defaults != m_registeredWith) {
        ValueDictionary registered;
        for (const auto& [key, value] : Keys())
            registered.emplace(key, value);
        defaults->RegisterDefaults(registered);
        m_registeredWith = defaults;
    }
    return defaults;
}

PrintSettings::ValueDictionary& PrintSettings::StoreOf(const Owner& owner)
{
    // The public methods already hold this lock, so it has to be recursive. The reference returned
    // is good only until the next StoreOf call, which may erase entries or grow the vector and
    // move them.
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::erase_if(m_stores, [](const Entry& e) { return e.owner.expired(); });
    // Neither owner ordering before the other means both share one control block; this compares
    // ownership, not addresses. An empty owner counts as expired, so its store is rebuilt at each
    // call.
    for (Entry& e : m_stores)
        if (!e.owner.owner_before(owner) && !owner.owner_before(e.owner))
            return e.store;
    Entry entry{owner, {}};
    const UserDefaults* defaults = Defaults();
    for (const auto& [key, fallback] : Keys()) {
        // Without user defaults a new owner starts from the table's values.
        const Value value = defaults ? defaults->ObjectForKey(key) : fallback;
        // A nil is left out, and readSettingsForObject then erases that key from its target.
        if (!value.IsNil())
            entry.store[key] = value;
    }
    m_stores.push_back(std::move(entry));
    return m_stores.back().store;
}

PrintSettings::ValueDictionary PrintSettings::getStoreForObject(const Owner& owner)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    return StoreOf(owner);
}

void PrintSettings::readSettingsForObject(const Owner& owner, ValueDictionary& target)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    const ValueDictionary& store = StoreOf(owner);
    for (const auto& [key, unused] : Keys()) {
        const auto found = store.find(key);
        // Erasing a key the store lacks keeps an old value in the target from passing for this
        // owner's; keys outside the table stay untouched.
        if (found != store.end())
            target[key] = found->second;
        else
            target.erase(key);
    }
}

void PrintSettings::storeSettingsForObject(const Owner& owner, const ValueDictionary& source)
{
    const std::lock_guard<std::recursive_mutex> guard(m_lock);
    ValueDictionary& store = StoreOf(owner);
    UserDefaults* defaults = Defaults();
    for (const auto& [key, unused] : Keys()) {
        const auto found = source.find(key);
        // A key the source does not hold keeps its stored value.
        if (found == source.end())
            continue;
        if (defaults)
            defaults->SetObject(key, found->second);
        store[key] = found->second;
    }
    // One synchronize after the loop covers all the keys written.
    if (defaults)
        defaults->Synchronize();
}
