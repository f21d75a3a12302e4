#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::CommonTypes {

std::ostream& operator<<(std::ostream& os, const PointI& p) { return os << "PointI(" << p.x << ", " << p.y << ")"; }

std::ostream& operator<<(std::ostream& os, const SizeI& s)
{
    return os << "SizeI(" << s.width << ", " << s.height << ")";
}

std::ostream& operator<<(std::ostream& os, const RectI& r)
{
    // The size is computed in 64 bits so extreme rectangles print their true extent.
    return os << "RectI(LTRB=" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "|"
              << (int64_t(r.right) - r.left) << ", " << (int64_t(r.bottom) - r.top) << "|)";
}

std::ostream& operator<<(std::ostream& os, const PointF& p) { return os << "PointF(" << p.x << ", " << p.y << ")"; }

std::ostream& operator<<(std::ostream& os, const SizeF& s)
{
    return os << "SizeF(" << s.width << ", " << s.height << ")";
}

std::ostream& operator<<(std::ostream& os, const RectF& r)
{
    // Same prefix as the integer rectangle: edges first, then the size.
    return os << "RectI(LTRB=" << r.left << ", " << r.top << ", " << (r.left + r.width) << ", " << (r.top + r.height)
              << "|" << r.width << ", " << r.height << "|)";
}

} // namespace QorSoftware::CommonTypes
