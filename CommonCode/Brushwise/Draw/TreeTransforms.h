#pragma once
// Transforms of a whole drawing that are baked into the path points, so that node
// transforms and groups stay as they are.
#include "Brushwise/Draw/Node.h"

#include <cstdint>
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;

// Scales every path (with selectedOnly, every selected path) about the document origin
// by (sx, sy), baked into its points; paths under a transform that cannot be inverted
// are skipped. Each changed path's change ids rise with its ancestors'. True when a
// path changed.
bool Scale(CNode& root, bool selectedOnly, float sx, float sy);
// The same with the mirror about the line through p0 and p1 (document coordinates);
// false, and nothing changed, for points closer than 0.001.
bool FlipAboutLine(CNode& root, bool selectedOnly, PointF p0, PointF p1);

enum class ECleanseGroups : int { KeepEmptyGroups = 0, RemoveEmptyGroups = 1 };
// Passes that each end at their first change, at most this many.
inline constexpr unsigned kMaxCleansePasses = 10000;
// Dissolves single-child groups into their parents (and with RemoveEmptyGroups takes
// out empty ones), pass after pass until one changes nothing; the root is never
// touched. Answers the passes that changed something.
unsigned CleanseGroups(CNode& root, ECleanseGroups mode);
// The same, each pass walking again from the root: the oracle of the form above.
unsigned CleanseGroupsPlain(CNode& root, ECleanseGroups mode);

// The affine inverse; none for a determinant of 0 or a matrix or inverse that is not finite.
optional<CMatrix3x3> FiniteAffineInverse(const CMatrix3x3& m);

// Moves the node (and its subtree) by m in document coordinates, through its parent's
// matrix, and raises the change ids with the ancestors. Under a parent matrix that
// cannot be inverted the node is left as it is.
void ApplyMatrix(CNode& node, const CMatrix3x3& m);

// Any mode but None sets line style 0, caps 2 and joins 2 on every path whose line differs.
enum class EFixUnexpectedStyles : std::uint32_t { None = 0 };
void FixUnexpectedStyles(CNode& root, EFixUnexpectedStyles mode);

} // namespace QorSoftware::Brushwise
