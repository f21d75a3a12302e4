#pragma once
// A thread lookup over a list of threads: the nearest by RGB distance among those of
// the asked range, as the database lookup answers once its range is cached. For the
// tests and the benchmark of the drawing conversion.
#include "Databases/ThreadLookup.h"
#include "Qh4Values/EmbThread.h"

#include <string>
#include <vector>

namespace BrushwiseTest {

class NearestThreadStandIn : public QorSoftware::Data::IThreadLookup {
public:
    // Every range asked for, in order, when given.
    NearestThreadStandIn(const std::vector<QorSoftware::Qh4::CEmbThread>& threads, std::vector<std::string>* asked)
        : m_threads(threads), m_asked(asked)
    {
    }
    using IThreadLookup::GetNearestThread;
    bool GetNearestThread(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::string range,
                          QorSoftware::Qh4::CEmbThread& thread) override
    {
        if (m_asked)
            m_asked->push_back(range);
        long best = -1;
        for (const QorSoftware::Qh4::CEmbThread& t : m_threads) {
            if (t.manufacturerName != range || t.colours.empty())
                continue;
            const std::uint32_t c = t.colours.front().rgb;
            const long dr = long(c & 0xFF) - r, dg = long((c >> 8) & 0xFF) - g, db = long((c >> 16) & 0xFF) - b;
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                thread = t;
            }
        }
        return best >= 0;
    }

private:
    const std::vector<QorSoftware::Qh4::CEmbThread>& m_threads;
    std::vector<std::string>* m_asked;
};

} // namespace BrushwiseTest
