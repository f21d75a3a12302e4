#pragma once
// The system fill patterns beyond the 20 built-in ones: 1-bit pages of one multi-page
// TIFF file ("SystemFills") with the categories in page 0's description, and the
// preview parameters of the icon list ("SysFillsIconify"). One process-wide database,
// reached only while an ISystemFills::Lock is held.
#include "Fundamentals/Optional.h"
#include "Graphics/BWMap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

// Placement of a system pattern's preview as the icon list gives it.
struct FillIconLayout {
    float scale = 100;
    int32_t angle = 0;
    float tileXPercent = 0;
    float tileYPercent = 0;
};

namespace FillMock {
struct Data {
    bool bitmapRequest = false; // false: a count request
    int index = 0;
    const QorSoftware::Graphics::BWMap* bitmap = nullptr; // what the file gave, or null
};
struct Result {
    int count = 0;
    std::unique_ptr<QorSoftware::Graphics::BWMap> bitmap;
};
} // namespace FillMock

class ISystemFills {
public:
    virtual ~ISystemFills() = default;
    // 20 plus the bilevel pages from the first bilevel page on.
    virtual int GetNumberFillPatterns() = 0;
    // index = pattern number - 1; file patterns from 20 on. Null when there is none.
    virtual std::unique_ptr<QorSoftware::Graphics::BWMap> GetBitmap(int index) = 0;
    virtual QorSoftware::optional<FillIconLayout> LookupIconify(int index, int width, int height) = 0;
    // As loaded so far (the count query opens the file); valid while the database lives.
    virtual const std::vector<std::string>& GetSystemFillsCategories() = 0;
    // 0 for an unknown name (which is then remembered with 0).
    virtual int GetSystemFillsCategoryValue(std::string name) = 0;
    // Answers count and bitmap queries in place of the file; an empty function removes it.
    virtual void SetMock(std::function<FillMock::Result(const FillMock::Data&)> mock) = 0;

    // Holds the process-wide critical section "SystemFillsCS" while it lives.
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        // The one database, made on the first call.
        ISystemFills* get();
        // Whether the calling thread can take the lock at once (it lets it go again);
        // asked from another thread, tells whether a caller holds it.
        static bool CanEnterNow();
    };
};

// A database of its own over the current settings, for tests and tools; the engine
// uses the one behind ISystemFills::Lock.
std::unique_ptr<ISystemFills> MakeSystemFills();

} // namespace ShapeListObjects
