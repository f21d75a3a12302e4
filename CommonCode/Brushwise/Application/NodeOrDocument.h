#pragma once
// The line for a machine stitch pattern or a motif looked for in a document's drawing
// or below a node, as the commands that save, send or store one ask for it.
#include "Brushwise/Application/Document.h"
#include "Brushwise/Draw/CurveForSpxOrMotifs.h"

namespace QorSoftware::Brushwise {

// With a document the search starts at its root, else at the node.
struct NodeOrDocument {
    const CNode* node = nullptr;
    const IDocument* document = nullptr;
};

inline QorCurveForSpxOrMotifsResult ExtractQorCurveForSpxOrMotifs(const NodeOrDocument& from,
                                                                  EQorCurveForSpxOrMotifsStrategy strategy,
                                                                  bool leftToRight, int maxEndHeightDifference)
{
    return ExtractQorCurveForSpxOrMotifs(from.document ? from.document->RootNode().GetAsNode() : from.node,
                                         strategy, leftToRight, maxEndHeightDifference);
}

} // namespace QorSoftware::Brushwise
