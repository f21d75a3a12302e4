#pragma once
// The catalogue programs use: made from the process-wide catalogue file store, or a
// test catalogue installed in its place.
#include "Databases/HoopCatalogue.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Hoops {

// A new catalogue of the store's documents; outlines are read from the store when drawn.
std::unique_ptr<IDatabase> MakeHoopsDbOSX();
// The store's callback: the context is a std::string that becomes exactly the bytes.
void HoopDataCallback(const unsigned char* bytes, std::uint32_t count, void* context);
// The process-wide catalogue, made on first use.
std::shared_ptr<const IDatabase> HoopDatabaseOSXSingleton();

class MockHoopDatabaseForPlatform {
public:
    static void Set(std::shared_ptr<const IDatabase> db);
    // Empty unless a test catalogue was installed.
    static std::shared_ptr<const IDatabase> Get();
    // Installs the built-in test catalogue once; its outlines cannot be read.
    static void Setup();
};

} // namespace QorSoftware::Hoops
