#pragma once
// One entry point for the cleaning filters: a filter type and one parameter, run on a
// working copy of the picture that is written back fully opaque.
#include "Graphics/BitmapFilters/IpBmp.h"

#include <cstdint>

namespace QorSoftware::Graphics {

enum EFilterType : uint32_t {
    FILTER_DESPECKLE = 0,
    FILTER_EXPAND_OBJECT_COLOUR = 1,
    FILTER_EXPAND_FOREGROUND = 2,
    FILTER_FIND_OUTLINES = 3,
    FILTER_THIN_OUTLINES = 4,
};

class CFiltersHandler {
public:
    virtual ~CFiltersHandler() = default;

    // False, picture untouched, for an unknown type. a: object colour, e: background.
    bool ApplyFilter(CColourMap32bit* picture, uint32_t a, uint32_t e);
    void ApplyFilter(CMyRGB* pixels, const SizeI& size, uint32_t a, uint32_t e);
    // The thinner's 5-pixel border takes borderColour instead of a.
    bool ApplyFilter(CColourMap32bit* picture, uint32_t a, uint32_t e, uint32_t borderColour);

    uint32_t type = FILTER_DESPECKLE;
    int32_t parameter = 0;

private:
    bool Known() const { return type <= FILTER_THIN_OUTLINES; }
    int BorderWidth() const;
    void Run(CIpBmp& bmp, uint32_t a) const;
};

} // namespace QorSoftware::Graphics
