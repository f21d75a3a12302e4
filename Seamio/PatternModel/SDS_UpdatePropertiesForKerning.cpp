#include "Seamio/PatternModel/SDS_UpdatePropertiesForKerning.h"

#include <algorithm>
#include <cstdlib>

#include "Seamio/Interfaces/ifcSDStitchXyz.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;

int absolute(int v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); }
} // namespace

void SDS_UpdatePropertiesForKerning(int k, RCPtr<SDC_StitchDataContainer>* data, SD_GEOMETRIC_PROPERTIES& g,
    SD_DYNAMIC_PROPERTIES& d)
{
    if (!data || !data->get() || !(*data)->getData() || (*data)->getSize() == 0) return;
    const SDC_StitchDataContainer& c = **data;
    unsigned char* last = c.GetFirstStitchData(SD_DIRECTION_BACKWARD);
    unsigned char* forward = last;
    ifcSDStitchXyz A;
    if (c.GetNextStitch(forward, SD_DIRECTION_FORWARD, A)) return;
    if (A.GetCommand() != SDS_KERNING_STITCH_COMMAND) return;
    if (static_cast<unsigned int>(g.stitchCount) <= SDS_KERNING_SHORT_CHARACTER) {
        g.endY = add32(g.endY, k);
        g.maxY = add32(g.maxY, k);
        d.lastFeed = sub32(d.lastFeed, k);
        return;
    }
    // The stitch before the closing one; none leaves its step at 0.
    ifcSDStitchXyz B;
    unsigned char* backward = last;
    c.GetNextStitch(backward, SD_DIRECTION_BACKWARD, B);
    int ay = SeamioDetail::truncToInt32(A.GetY());
    int by = SeamioDetail::truncToInt32(B.GetY());
    d.lastFeed = k;
    d.maxForwardFeed = std::max(d.maxForwardFeed, k);
    d.maxBackwardFeed = std::max(d.maxBackwardFeed, sub32(0, k));
    d.maxFeedChange = std::max(d.maxFeedChange, absolute(sub32(k, by)));
    if (g.endX == 0) d.maxFeedChangeRepeated = std::max(absolute(sub32(d.lastFeed, d.firstFeed)), d.maxFeedChange);
    else d.maxFeedChangeRepeated = std::max({absolute(d.lastFeed), d.maxFeedChange, absolute(d.firstFeed)});
    g.endY = add32(g.endY, sub32(k, ay));
    g.maxY = add32(g.maxY, ay < 0 ? k : sub32(k, ay));
}
