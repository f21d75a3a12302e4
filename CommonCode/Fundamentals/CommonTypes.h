#pragma once
// The engine's small value types. Design coordinates are in units of 0.1 mm; the
// integer rectangle holds a far corner, the float rectangle a size.
#include <cstdint>
#include <ostream>

namespace QorSoftware::CommonTypes {

struct PointI {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const PointI&, const PointI&) = default;
};

struct SizeI {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const SizeI&, const SizeI&) = default;
};

struct RectI {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const RectI&, const RectI&) = default;
};

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct SizeF {
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const SizeF&, const SizeF&) = default;
};

struct RectF {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const RectF&, const RectF&) = default;
};

// Diagnostic text forms; numbers follow the stream's current settings.
std::ostream& operator<<(std::ostream& os, const PointI& p);
std::ostream& operator<<(std::ostream& os, const SizeI& s);
std::ostream& operator<<(std::ostream& os, const RectI& r);
std::ostream& operator<<(std::ostream& os, const PointF& p);
std::ostream& operator<<(std::ostream& os, const SizeF& s);
std::ostream& operator<<(std::ostream& os, const RectF& r);

// Strict weak orders on the full 32-bit range: x first, or y first.
struct LessXY {
    bool operator()(const PointI& a, const PointI& b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};
struct LessYX {
    bool operator()(const PointI& a, const PointI& b) const { return a.y < b.y || (a.y == b.y && a.x < b.x); }
};

} // namespace QorSoftware::CommonTypes
