#pragma once
// The tree's shape as a short text for the log: the root and groups as brace blocks,
// paths as a letter and a running number, "*" on selected nodes, names on request.
#include "Brushwise/Draw/Node.h"

#include <string>

namespace QorSoftware::Brushwise {

// At most this many blocks are closed at one node, and the tidying passes stop after
// this many deletions.
inline constexpr std::size_t kDumpMaxBlocksClosed = 100;
inline constexpr std::size_t kDumpMaxTidyings = 10000;

// "{ G1 { C2 B3 } c4 }" in the one-line form; the multi-line form puts each block's
// lines under an indent of two spaces a level.
std::string DumpStructure(const CNode& node, bool oneLine, bool withNames);

} // namespace QorSoftware::Brushwise
