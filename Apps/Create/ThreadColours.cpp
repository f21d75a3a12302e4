#include "Apps/Create/ThreadColours.h"

#include "Databases/ThreadLookup.h"

#include <mutex>

namespace QorSoftware::Create {

Data::ColourDBs::Handle ThreadColours::getDB()
{
    static std::once_flag once;
    static Data::ColourDBs::Handle db = nullptr;
    std::call_once(once, [] {
        db = Data::ColourDBs::CreateColourDBs();
        if (db) {
            Data::ColourDBs::OpenSystemDb(db);
            Data::ColourDBs::OpenUserDb(db);
        }
    });
    return db;
}

bool ThreadColours::nearestColourWithRed(uint8_t red, uint8_t green, uint8_t blue, const std::string& manufacturer,
                                         Qh4::CEmbThread& thread)
{
    auto lookup = Data::MakeThreadLookupForPlatform();
    if (!lookup)
        return false;
    return lookup->GetNearestThread(red, green, blue, manufacturer, thread);
}

Qh4::CEmbThread ThreadColours::fallbackColour() { return Qh4::MakeSoldierBlue(); }

} // namespace QorSoftware::Create
