#pragma once
// The summary a design or colour block keeps of itself: counts, outline, windows
// and where its stitching starts and ends. Of the record's three trailing
// coordinates the first is the size, the second the start and the third the end.
#include "Seamio/Interfaces/SDDesignProperties.h"

class AffineTransform;

// Bit of the record's flags: the static window is up to date.
constexpr std::uint32_t kStaticWindowValid = 1;

inline Coordinate_T<int>& SizeOf(SD_DESIGN_PROPERTIES& p) { return p.extra[0]; }
inline Coordinate_T<int>& StartPositionOf(SD_DESIGN_PROPERTIES& p) { return p.extra[1]; }
inline Coordinate_T<int>& EndPositionOf(SD_DESIGN_PROPERTIES& p) { return p.extra[2]; }
inline Coordinate_T<int> const& SizeOf(SD_DESIGN_PROPERTIES const& p) { return p.extra[0]; }
inline Coordinate_T<int> const& StartPositionOf(SD_DESIGN_PROPERTIES const& p) { return p.extra[1]; }
inline Coordinate_T<int> const& EndPositionOf(SD_DESIGN_PROPERTIES const& p) { return p.extra[2]; }

// What a covered area starts from: a child that covers nothing leaves it so.
inline const Rect_T<int> kNoArea(2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1);
inline bool IsEmptyWindow(Rect_T<int> const& w) { return w.x1 > w.x2 || w.y1 > w.y2; }
// Unites a window that is not empty into another, which has content when
// hasContent is true and is replaced otherwise; answers whether it took part.
bool UniteWindow(Rect_T<int>& into, bool hasContent, Rect_T<int> const& other);

// The axis-aligned window around an outline's four corners.
Rect_T<int> WindowAround(SD_DESIGN_BOUNDARY const& boundary);

class SDE_DesignProperties {
public:
    SDE_DesignProperties();
    SDE_DesignProperties(const SDE_DesignProperties&) = default;
    SDE_DesignProperties& operator=(const SDE_DesignProperties&) = default;
    virtual ~SDE_DesignProperties() = default;

    virtual void GetFlags(unsigned int& flags) const { flags = m_properties.flags; }
    virtual SD_DESIGN_PROPERTIES const& GetProperties() const { return m_properties; }
    virtual void GetStaticWindow(Rect_T<int>& window) const { window = m_properties.StaticWindow; }
    // A record without stitches has no static window to give: it takes no part
    // in the merged window or its validity, unless neither record has stitches.
    virtual void MergeProperties(SD_DESIGN_PROPERTIES const& other);
    virtual void SetFlags(unsigned int flags) { m_properties.flags = flags; }
    virtual void SetProperties(SD_DESIGN_PROPERTIES const& properties) { m_properties = properties; }
    virtual void SetStaticWindow(Rect_T<int> const& window) { m_properties.StaticWindow = window; }
    // Moves the outline through the transform and refits its window around it.
    void ApplyTransform(AffineTransform& transform);

private:
    SD_DESIGN_PROPERTIES m_properties;
};
