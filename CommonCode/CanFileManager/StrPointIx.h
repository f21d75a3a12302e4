#pragma once
// A point path: a group name, a dot and the decimal index of a point ("outline.1").
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>

namespace ShapeListObjects {

class StrPointIx {
public:
    struct HeadTailResult {
        std::string head; // before the last dot
        std::string tail; // after it
        QorSoftware::optional<int32_t> index;
    };

    StrPointIx() = default;
    StrPointIx(std::string path) : m_path(std::move(path)) {}
    StrPointIx(const char* path) : m_path(path ? path : "") {}

    const std::string& str() const { return m_path; }
    bool empty() const { return m_path.empty(); }
    bool operator==(const StrPointIx& other) const = default;

    // The path followed by "." and the decimal index.
    StrPointIx operator/(int64_t index) const;
    // Absent for an empty path or one without a dot; the index only when the tail is
    // all digits or '-' and reads as a 32-bit integer.
    QorSoftware::optional<HeadTailResult> HeadTail() const;

private:
    std::string m_path;
};

} // namespace ShapeListObjects
