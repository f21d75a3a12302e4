#pragma once
// Transforms of a whole drawing that are baked into the path points, so that node
// transforms and groups stay as they are.
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/Optional.h"

namespace QorSoftware::Brushwise {

// Scales every path about the document origin by (sx, sy), in document coordinates;
// paths under a degenerate transform are skipped. True when a path changed. Nodes
// carry no selection yet, so with selectedOnly nothing is scaled.
bool Scale(CNode& root, bool selectedOnly, float sx, float sy);

// The affine inverse; none for a determinant of 0 or a matrix or inverse that is not finite.
optional<CMatrix3x3> FiniteAffineInverse(const CMatrix3x3& m);

// Moves the node (and its subtree) by m in document coordinates, through its parent's
// matrix, and raises the change ids with the ancestors. Under a parent matrix that
// cannot be inverted the node is left as it is.
void ApplyMatrix(CNode& node, const CMatrix3x3& m);

} // namespace QorSoftware::Brushwise
