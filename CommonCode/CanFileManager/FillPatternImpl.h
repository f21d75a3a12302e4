#pragma once
// Where along each scan row of a fill the needle goes in: a 1-bit bitmap over the
// rotated fill area (one pixel per design unit, set = penetration), made for a
// pattern number from the built-in rules, a system fill page or a user fill.
// Numbers: 1 to 16 offset patterns, 17 to 20 diagonals, 21 to the system count the
// system pages, 491 the same as 3, 501 up the user fills; anything else is pattern 3.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/BWMap.h"

#include <memory>

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::SizeI;

class FillPatternImpl {
public:
    FillPatternImpl();
    ~FillPatternImpl();
    FillPatternImpl(const FillPatternImpl&) = delete;
    FillPatternImpl& operator=(const FillPatternImpl&) = delete;

    // density is the scan-row spacing (below 1 counts as 1); the tiles of bitmap
    // patterns have their origin at origin.
    void SetUpPattern(int pattern, int density, SizeI size, PointI origin, bool unused = false);
    // pattern above 500; a missing user fill leaves the area without penetrations.
    bool SetUpUserPattern(int pattern, SizeI size, PointI origin);
    // 1 for a penetration, and for every point outside the area.
    int GetPointInPattern(int x, int y) const { return m_map->GetPixelSolidBorder(x, y) ? 1 : 0; }
    const Graphics::BWMap& GetBitmap() const { return *m_map; }

    // The user fill's decompressed bitmap, read under IUserFills::Lock; null when absent.
    static std::unique_ptr<Graphics::BWMap> GetUserFillPattern(int userFillNumber);

private:
    std::unique_ptr<Graphics::BWMap> m_map;
};

// The index of a pattern number below 501 for a system fill database of systemCount
// patterns: 491 is pattern 3; a number up to the count gives number - 1, any other
// pattern 3 (index 2); never below 0. Indexes from kFirstSystemFillPage on name the
// database's pages.
constexpr int kFirstSystemFillPage = 20;
int ResolvePatternIndex(int pattern, int systemCount);

// One repeat tile of the pattern; null only for a system page that cannot be read.
// A missing user fill gives pattern 3.
std::unique_ptr<Graphics::BWMap> GetPatternRepeat(int pattern, int density);

} // namespace QorSoftware
