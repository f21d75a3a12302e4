#pragma once
// The user's own fill patterns (table UserFillPattern of the database "UserFillsDb"),
// copied into memory and read again when the database file's modification time has
// changed. One process-wide copy, reached only while an IUserFills::Lock is held.
// User pattern number n is 500 plus the pattern's sequence number (1 for the lowest id).
#include "Graphics/BWMap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class IUserFills {
public:
    // A record whose size is not positive or beyond this on either side gives no bitmap.
    static constexpr int kMaxPatternSide = 8192;

    virtual ~IUserFills() = default;
    virtual int GetNumberFillPatterns() = 0;
    // Marks the copy for reloading when the database file's modification time changed.
    virtual void BumpForPossibleFillDbChange() = 0;
    // In ascending id order: sequence numbers (sequential) or ids, each plus offset. Rows
    // emptied by a delete count in the sequence but are not listed.
    virtual std::vector<int> GetUserFillNumbers(bool sequential, int offset) const = 0;
    // The pattern of that sequence number (bySequence) or id, decompressed; null when absent.
    virtual std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int number, bool bySequence) = 0;

    // Holds the user fills' process-wide critical section while it lives.
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        // The one copy, (re)loaded first when it is marked for it.
        IUserFills* get();
        // As ISystemFills::Lock::CanEnterNow.
        static bool CanEnterNow();
    };
};

} // namespace ShapeListObjects
