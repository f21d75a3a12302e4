/*
 * Each counted pixel descends from the root to a leaf at depth 8, creating nodes on the way, and
 * the leaf holds the colour with its count. CColorCount remembers the last leaf, so a run of one
 * colour skips the descent. Listing walks the tree and emits one entry per filled leaf.
 */
#include "Graphics/ColorCount.h"

namespace QorSoftware::Graphics {

CColorOctTree* CColorOctTree::InsertColor(const ARGBu32le& colour)
{
    CColorOctTree* node = this;
    while (node->m_depth < 8) {
        const unsigned bit = 7 - node->m_depth;
        // Pure red, 0xFFFF0000, takes child 1 at every level.
        const unsigned index = (((colour >> bit) & 1u) << 2)          // blue
                               | (((colour >> (8 + bit)) & 1u) << 1)  // green
                               | ((colour >> (16 + bit)) & 1u);       // red
        auto& child = node->m_children[index];
        if (!child)
            child = std::make_unique<CColorOctTree>(node->m_depth + 1);
        node = static_cast<CColorOctTree*>(child.get());
    }
    // Alpha takes no part in the path, so colours differing only in alpha share one entry, which
    // keeps the first one's alpha.
    if (node->m_value)
        ++node->m_value->second;
    else
        node->m_value = ColorRangeEntry{colour, 1};
    return node;
}

void CColorOctTree::FillColorRange(ColorRange& out) const
{
    // Iterative, so that the walk needs no deep recursion.
    std::vector<const CColorOctTree*> stack{this};
    while (!stack.empty()) {
        const CColorOctTree* node = stack.back();
        stack.pop_back();
        if (node->m_depth == 8) {
            if (node->m_value)
                out.push_back(*node->m_value);
            continue;
        }
        for (size_t i = 8; i-- > 0;)
            if (node->m_children[i])
                stack.push_back(static_cast<const CColorOctTree*>(node->m_children[i].get()));
    }
}

CColorCount::CColorCount() : m_counter(std::make_unique<Counter>()) {}
CColorCount::~CColorCount() = default;

void CColorCount::InsertColor(const ARGBu32le& colour, bool skipTransparent)
{
    if (skipTransparent && (colour >> 24) < 255)
        return;
    Counter& c = *m_counter;
    // The null test covers the first pixel: lastColour starts as opaque black and could match
    // before a leaf exists.
    if (c.lastLeaf && colour == c.lastColour) {
        ++c.lastLeaf->Value()->second;
        return;
    }
    c.lastLeaf = c.root.InsertColor(colour);
    c.lastColour = colour;
}

void CColorCount::FillColorRange(ColorRange& out) const { m_counter->root.FillColorRange(out); }

} // namespace QorSoftware::Graphics
