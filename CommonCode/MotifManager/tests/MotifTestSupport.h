#pragma once
// Small motifs made by the tests, their stored form, and a motif source over a list.
#include "MotifManager/MotifPointRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MotifTest {

using QorSoftware::CommonTypes::PointI;

// The stored form of the points with the given corner bytes (all corners when empty).
inline std::vector<uint8_t> Stored(const std::vector<PointI>& points, const std::vector<uint8_t>& types = {})
{
    std::vector<uint8_t> out;
    auto put = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(int32_t(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        put(points[i].x);
        put(points[i].y);
        out.push_back(types.empty() ? 1 : types[i]);
    }
    return out;
}

// A wave of one period: up and down across its base line, 40 long and 20 high.
inline std::vector<PointI> WavePoints() { return {{0, 0}, {10, -10}, {20, 0}, {30, 10}, {40, 0}}; }

inline std::unique_ptr<MotifRun::CPointRunMotif> Motif(const std::vector<PointI>& points,
                                                       const std::vector<uint8_t>& types = {},
                                                       MotifRun::SizeI size = {40, 20}, int runLength = 20)
{
    auto m = std::make_unique<MotifRun::CPointRunMotif>();
    EXPECT_TRUE(m->SerializeRead(Stored(points, types)));
    m->defaultSize = size;
    m->minSize = {1, 1};
    m->maxSize = {2000, 2000};
    m->defaultRunLength = runLength;
    return m;
}

// Answers copies of its motifs by number; the first one is the default.
class ListSource : public MotifRun::IGetMotifByID {
public:
    std::shared_ptr<const MotifRun::IMotif> GetMotifByID(const MotifRun::MotifIdentifier& id, bool useDefault) override
    {
        ++lookups;
        auto it = motifs.find(id.id);
        if (it == motifs.end()) {
            if (!useDefault || motifs.empty())
                return nullptr;
            it = motifs.begin();
        }
        return std::shared_ptr<const MotifRun::IMotif>(it->second->Clone());
    }
    std::map<int, std::unique_ptr<MotifRun::CBaseMotif>> motifs;
    int lookups = 0;
};

} // namespace MotifTest
