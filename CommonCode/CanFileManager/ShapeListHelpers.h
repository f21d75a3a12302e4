#pragma once
// Whole-design operations on a shape list: cutting off the alignment runs at its
// start and end, and replacing satin-like wrappers by the objects they wrap.
#include "CanFileManager/ShapeList.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {

enum class SplitType : int32_t { LeadingAlignment = 0, Design = 1, TrailingAlignment = 2 };

using SplitShapeLists = std::vector<std::pair<std::shared_ptr<CShapeList>, SplitType>>;

// The leading alignment run, the design and the trailing alignment run, in that
// order, each only when it holds entries. Without a run the one part shares the
// input's entries; otherwise no part shares anything with the input, and each
// alignment part opens with a colour change of the supplier's next thread (asked
// once per part, so an empty supplier throws only then). The input is not changed.
SplitShapeLists SplitShapeListsForAlignment(const CShapeList& list,
                                            const std::function<QorSoftware::Qh4::CEmbThread()>& nextThread);

// Each satin-like wrapper that holds an object is replaced in its entry by a copy of
// that object; the number replaced.
uint32_t ConvertContinuousSatinLikeToPrimitives(CShapeList& list);

} // namespace ShapeListObjects
