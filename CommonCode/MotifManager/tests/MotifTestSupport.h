#pragma once
// Small motifs made by the tests, their stored form, and a motif source over a list.
#include "MotifManager/MotifPointRun.h"
#include "MotifManager/tests/MotifStoredForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MotifTest {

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
