#include "CanFileManager/CreateStitches/PatternFill.h"

#include <atomic>

namespace ShapeListObjects {

namespace {
std::atomic<IPatternFillStitching*> g_patternFill{nullptr};
}

IPatternFillStitching* GetPatternFillStitching() { return g_patternFill.load(); }
void SetPatternFillStitching(IPatternFillStitching* stitching) { g_patternFill.store(stitching); }

} // namespace ShapeListObjects
