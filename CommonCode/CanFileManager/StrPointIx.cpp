/*
 * Builds and takes apart dotted point paths: the index that operator/ appends is what HeadTail
 * splits off again.
 */
#include "CanFileManager/StrPointIx.h"

#include <charconv>

namespace ShapeListObjects {

StrPointIx StrPointIx::operator/(int64_t index) const
{
    return StrPointIx(m_path + "." + std::to_string(index));
}

QorSoftware::optional<StrPointIx::HeadTailResult> StrPointIx::HeadTail() const
{
    // The last dot decides, so "a.b.2" gives the head "a.b" and index 2. A path such as "outline."
    // still yields a result, with an empty tail and no index.
    const size_t dot = m_path.rfind('.');
    if (m_path.empty() || dot == std::string::npos)
        return {};
    HeadTailResult r;
    r.head = m_path.substr(0, dot);
    r.tail = m_path.substr(dot + 1);
    bool digits = !r.tail.empty();
    for (char c : r.tail)
        if (!((c >= '0' && c <= '9') || c == '-'))
            digits = false;
    if (digits) {
        int32_t v = 0;
        const char* end = r.tail.data() + r.tail.size();
        const auto res = std::from_chars(r.tail.data(), end, v, 10);
        // "1-2", "-" or a value beyond 32 bits does not read as one integer.
        if (res.ec == std::errc{} && res.ptr == end)
            r.index = v;
    }
    return r;
}

} // namespace ShapeListObjects
