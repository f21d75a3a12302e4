#include "Apps/Create/SharedData.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Platform/Foundation/Log.h"

#include <mutex>

namespace QorSoftware::Create {

namespace {
std::mutex g_sharedDataMutex;
} // namespace

std::shared_ptr<ConfigureSettings> SharedData::configureSettings()
{
    std::lock_guard lock(g_sharedDataMutex);
    static std::shared_ptr<ConfigureSettings>* settings = nullptr;
    if (!settings) {
        settings = new std::shared_ptr<ConfigureSettings>(QorPlatform::Foundation::Make<ConfigureSettings>());
    }
    return *settings;
}

const Hoops::IDatabase* SharedData::hoopDatabase()
{
    std::lock_guard lock(g_sharedDataMutex);
    static bool chosen = false;
    static std::shared_ptr<const Hoops::IDatabase> database;
    if (!chosen) {
        chosen = true;
        database = Hoops::MockHoopDatabaseForPlatform::Get();
        if (!database) {
            try {
                database = Hoops::HoopDatabaseOSXSingleton();
            } catch (const std::exception& e) {
                QorPlatform::Foundation::Log("The hoop catalogue could not be read: %s", e.what());
            }
        }
    }
    return database.get();
}

} // namespace QorSoftware::Create
