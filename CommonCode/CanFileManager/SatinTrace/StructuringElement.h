#pragma once
// A pattern of pixel offsets with one value per offset: the 3×3 patterns the quick
// satin tracer simplifies its skeleton with.
#include <cstdint>
#include <vector>

namespace QorSoftware {

class CStructuringElement {
public:
    struct Offset {
        int32_t dx = 0;
        int32_t dy = 0;
    };

    CStructuringElement() = default;
    virtual ~CStructuringElement() = default;

    // count offsets; the values copied, or zeroed when values is null.
    void Set(int32_t count, const int32_t* offsets, const int32_t* values);
    // The 3×3 window in row order, values 0.
    void SetSimple();
    // Copies Count() values.
    void SetInfo(const int32_t* values);

    int32_t Count() const { return static_cast<int32_t>(m_offsets.size()); }
    const Offset& OffsetAt(int32_t i) const { return m_offsets[size_t(i)]; }
    int32_t ValueAt(int32_t i) const { return m_values[size_t(i)]; }

private:
    std::vector<Offset> m_offsets;
    std::vector<int32_t> m_values;
};

} // namespace QorSoftware
