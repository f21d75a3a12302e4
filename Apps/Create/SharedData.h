#pragma once
// The digitizer's two process-wide singletons: its preferences and the hoop catalogue.
#include "Databases/HoopCatalogue.h"

#include <memory>

namespace QorSoftware::Create {

class ConfigureSettings;

class SharedData {
public:
    // Made on first call, kept until the process ends.
    static std::shared_ptr<ConfigureSettings> configureSettings();
    // The installed mock catalogue, else the platform's; chosen once. Not owned; null
    // when no catalogue can be read.
    static const Hoops::IDatabase* hoopDatabase();
};

} // namespace QorSoftware::Create
