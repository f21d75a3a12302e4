#pragma once
// Separable windowed-filter resampling of one channel, fed and drained row by row so
// that memory stays proportional to the width. Edges are clamped; output samples are
// limited to 0..1.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {

class CResampler {
public:
    struct Contributor {
        int32_t index;
        float weight;
    };
    using ContributorList = std::vector<std::vector<Contributor>>;
    struct Contributors {
        ContributorList horizontal;
        ContributorList vertical;
    };

    // filter: "box", "tent" or "b-spline". shared: another resampler's lists (same
    // sizes and filter), or null. Check IsValid before use.
    CResampler(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight, const std::string& filter,
               std::shared_ptr<const Contributors> shared = nullptr);

    bool IsValid() const { return m_lists != nullptr; }
    std::shared_ptr<const Contributors> GetContributors() const { return m_lists; }
    // False when more rows are fed than the source has.
    bool PutLine(const float* row);
    // The next finished target row, or null while more source rows are needed.
    const float* GetLine();

private:
    uint32_t m_srcH, m_dstW, m_dstH;
    std::shared_ptr<const Contributors> m_lists;
    uint32_t m_rowsIn = 0;
    uint32_t m_rowsOut = 0;
    int32_t m_firstBuffered = 0;          // source row of m_rows.front()
    std::deque<std::vector<float>> m_rows; // horizontally filtered source rows
    std::vector<float> m_out;
};

} // namespace QorSoftware::Graphics
