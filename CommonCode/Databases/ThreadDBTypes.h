#pragma once
// The values the thread-colour database hands out: threads, stock, ranges, collections
// and the user's chosen ranges.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <string>

namespace QorSoftware::Data::ThreadDBTypes {

struct Thread {
    std::int32_t id = 0; // InsertionID in its database
    Qh4::CEmbThread thread;
    std::string uuid;
    std::string sysUuid; // always empty for a thread of the system database
};

struct ThreadStockInfo {
    float spoolCount = 0;
    float spoolSize = 1000;
    std::uint16_t spoolUnit = 0;
    std::string notes;
    bool starred = false;
    friend bool operator==(const ThreadStockInfo&, const ThreadStockInfo&) = default;
};

struct UserThreadInfo {
    Thread thread;
    ThreadStockInfo stockInfo;
};

struct Manufacturer {
    std::int32_t id = 0;
    std::string name;
    std::int32_t collectionId = 0;
    std::int32_t whichDb = 0; // 1 user database, 0 system database
};

struct ManufacturerCollection {
    std::string name;
    std::int32_t whichDb = 0;
    std::int32_t id = 0;
};

struct MyThreadRange {
    std::string name;
    std::int32_t manufacturerId = 0;
    std::int32_t whichDb = 0;
    std::int32_t displayOrder = 0;
};

} // namespace QorSoftware::Data::ThreadDBTypes
