#pragma once
// Transforms of a whole drawing that are baked into the path points, so that node
// transforms and groups stay as they are.
#include "Brushwise/Draw/Node.h"

namespace QorSoftware::Brushwise {

// Scales every path about the document origin by (sx, sy), in document coordinates;
// paths under a degenerate transform are skipped. True when a path changed. Nodes
// carry no selection yet, so with selectedOnly nothing is scaled.
bool Scale(CNode& root, bool selectedOnly, float sx, float sy);

} // namespace QorSoftware::Brushwise
