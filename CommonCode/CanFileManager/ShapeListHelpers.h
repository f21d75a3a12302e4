#pragma once
// Whole-design operations on a shape list: cutting off the alignment runs at its
// start and end, and replacing satin-like wrappers by the objects they wrap.
#include "CanFileManager/ShapeList.h"
#include "Maths/Matrix3x3.h"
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

// Point transforms of every point the list's objects expose, in place; nothing is
// allocated per point. Results beyond the int range (or of a NaN factor) become
// INT32_MIN, as the processor's conversion gives.
namespace Helpers {

// Each coordinate times its factor, halves rounded away from zero.
void ScaleShapeList(CShapeList& list, double sx, double sy);
// Wraps around on overflow.
void OffsetShapeList(CShapeList& list, int32_t dx, int32_t dy);
// In single precision with the matrix's first two rows: x' = (m00 x + m01 y) + m02, y'
// likewise; the matrix is read during the call only.
void TransformPointsByMatrix(CShapeList& list, const QorSoftware::Maths::CMatrix3x3& matrix);

} // namespace Helpers

} // namespace ShapeListObjects
