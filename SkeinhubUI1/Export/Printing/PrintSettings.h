#pragma once
// The options of design worksheets: twenty-four named numbers kept for each owner (as a
// rule a document) for the life of the process, copied into a print job's dictionary
// before its panel opens and stored back after a print that ran. The last stored values
// also go to the user defaults, where a new owner, and the next launch, start from.
#include "Platform/Foundation/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace QorPlatform::Foundation {
class UserDefaults;
}

inline constexpr const char* kQorPrintingScaleDesign = "qorPrintingScaleDesign";
inline constexpr const char* kQorPrintingGridDesign = "qorPrintingGridDesign";
inline constexpr const char* kQorPrintingAllDesigns = "qorPrintingAllDesigns";
inline constexpr const char* kQorPrintingDesignFlipped = "qorPrintingDesignFlipped";
inline constexpr const char* kQorPrintingDesignDimensions = "qorPrintingDesignDimensions";
inline constexpr const char* kQorPrintingDesignHoop = "qorPrintingDesignHoop";
inline constexpr const char* kQorPrintingColorInfo = "qorPrintingColorInfo";
inline constexpr const char* kQorPrintingDecorationInfo = "qorPrintingDecorationInfo";
inline constexpr const char* kQorPrintingDesignNotes = "qorPrintingDesignNotes";
inline constexpr const char* kQorPrintingDesignSettings = "qorPrintingDesignSettings";
inline constexpr const char* kQorPrintingExportOptions = "qorPrintingExportOptions";
inline constexpr const char* kQorPrintingTechnical = "qorPrintingTechnical";
inline constexpr const char* kQorPrintingUnitsMetric = "qorPrintingUnitsMetric";
inline constexpr const char* kQorPrintingPlanView = "qorPrintingPlanView";
inline constexpr const char* kQorPrintingWholeEmbr = "qorPrintingWholeEmbr";
inline constexpr const char* kQorPrintingPicture = "qorPrintingPicture";
inline constexpr const char* kQorPrintingFlipPicture = "qorPrintingFlipPicture";
inline constexpr const char* kQorPrintingFadePicture = "qorPrintingFadePicture";
inline constexpr const char* kQorPrintingFadeLevel = "qorPrintingFadeLevel";
inline constexpr const char* kQorPrintingAlignPosition = "qorPrintingAlignPosition";
inline constexpr const char* kQorPrintingOverview = "qorPrintingOverview";
inline constexpr const char* kQorPrintingOverviewScale = "qorPrintingOverviewScale";
inline constexpr const char* kQorPrintingOverviewGrid = "qorPrintingOverviewGrid";
inline constexpr const char* kQorPrintingGridSize = "qorPrintingGridSize";

class PrintSettings {
public:
    using Value = QorPlatform::Foundation::Value;
    using ValueDictionary = QorPlatform::Foundation::ValueDictionary;
    // Any object the caller keeps alive; its store goes with it, so a new owner made at
    // a freed address never inherits a closed one's options.
    using Owner = std::shared_ptr<const void>;
    // The user defaults to read and write, or null for none (the program has no domain).
    using DefaultsSource = std::function<QorPlatform::Foundation::UserDefaults*()>;

    // The one list of keys with their defaults, in the order every operation walks.
    static const std::vector<std::pair<const char*, Value>>& Keys();

    // Over the program's user defaults.
    static PrintSettings& sharedPrintSettings();
    explicit PrintSettings(DefaultsSource defaults);

    // The owner's options, made on first use from the user defaults.
    ValueDictionary getStoreForObject(const Owner& owner);
    // Each key set from the owner's store into the target (removed where the store has
    // none).
    void readSettingsForObject(const Owner& owner, ValueDictionary& target);
    // Each key the source holds written to the user defaults and into the owner's store;
    // call only after a print that ran.
    void storeSettingsForObject(const Owner& owner, const ValueDictionary& source);

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        ValueDictionary store;
    };
    QorPlatform::Foundation::UserDefaults* Defaults();
    ValueDictionary& StoreOf(const Owner& owner);

    DefaultsSource m_defaults;
    QorPlatform::Foundation::UserDefaults* m_registeredWith = nullptr;
    std::vector<Entry> m_stores;
    std::recursive_mutex m_lock;
};
