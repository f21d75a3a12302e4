/*
 * Computes the matrices of a multiply's copies, and sets, removes or finalises multiplies across a
 * node tree. GetMatrices picks a generator by mode; the generators leave out the identity, which
 * stands for the node itself, and unusable circle or tile settings give no matrices.
 * MultiplyFinalise turns the matrices into cloned siblings and then removes the multiplies; the
 * two public finalising functions differ only in the test they pass to it. That test compares
 * counters, so nodes sharing one multiply are finalised or kept together.
 */
#include "Brushwise/Draw/Multiply.h"

#include "Brushwise/Draw/TreeTransforms.h"

#include <atomic>
#include <cmath>
#include <functional>

namespace QorSoftware::Brushwise {

namespace {

constexpr float kTwoPi = 6.2831855f;

std::atomic<std::uint32_t> g_multiplyCounter{1};

CMatrix3x3 MultiplyRotation(float theta)
{
    CMatrix3x3 r;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

CMatrix3x3 MultiplyMirrorX()
{
    CMatrix3x3 x;
    x.m[0][0] = -1;
    return x;
}

// Odd steps are mirrored in x first and then turned. For n = 4 this gives 90 degrees mirrored, 180
// plain and 270 mirrored. n has to be even for mirrored and plain copies to alternate all the way
// round to the node itself.
void MultiplyKaleidoscope(int n, std::vector<CMatrix3x3>& out)
{
    for (int i = 1; i < n; ++i) {
        const float theta = float(i) * kTwoPi / float(n);
        out.push_back(i % 2 == 0 ? MultiplyRotation(theta) : MultiplyRotation(theta) * MultiplyMirrorX());
    }
}

// stepFactor is the step as a fraction of a full turn: 4 and 0.25 give 90, 180 and 270 degrees.
void MultiplyRotations(int n, float stepFactor, std::vector<CMatrix3x3>& out)
{
    for (int i = 1; i < n; ++i)
        out.push_back(MultiplyRotation(float(i) * kTwoPi * stepFactor));
}

void MultiplyCircle(const Multiply& m, std::vector<CMatrix3x3>& out)
{
    if (!m.circleMethod || *m.circleMethod > 2)
        return;
    const std::int32_t n = m.circleRepeats.value_or(0);
    // n <= 1 is ruled out first, so the cast never sees a negative number. The node itself is not
    // counted: 10001 repeats still pass.
    if (n <= 1 || std::size_t(n - 1) > kMaxMultiplyCopies)
        return;
    const float step = kTwoPi / float(n);
    float theta = 0; // the angle of step i, summed i times
    for (std::int32_t i = 1; i < n; ++i) {
        const float previous = theta;
        theta += step;
        const bool odd = i % 2 != 0;
        // With n = 4, method 0 turns by 90, 180 and 270 degrees. Method 1 gives an odd step the
        // angle before it, mirrored: 0 mirrored, 180, 180 mirrored. Method 2 mirrors odd steps at
        // their own angle: 90 mirrored, 180, 270 mirrored.
        switch (*m.circleMethod) {
        case 0: out.push_back(MultiplyRotation(theta)); break;
        case 1: out.push_back(odd ? MultiplyRotation(previous) * MultiplyMirrorX() : MultiplyRotation(theta)); break;
        default: out.push_back(odd ? MultiplyRotation(theta) * MultiplyMirrorX() : MultiplyRotation(theta)); break;
        }
    }
}

struct MultiplyTileCell {
    float offset; // centring offset included
    float flip;
};

// One direction's cells, each mapping x to flip * x + offset. The first is always the identity
// (offset 0, flip 1), which MultiplyTiles relies on. n must be positive, as its caller checks.
std::vector<MultiplyTileCell> MultiplyTileCells(const MultiplyTileOptions& o)
{
    std::vector<MultiplyTileCell> cells;
    const std::int32_t n = o.repeats;
    const float s = float(o.size);
    const bool even = n % 2 == 0;
    // For an even count the cell centre lies half a pitch from the origin, so a flip acts about
    // that centre. With size 10 and k = 1, a plain cell has offset 5 + 5 = 10, a mirrored one -5 +
    // 5 = 0.
    const float c = even ? s / 2 : 0;
    cells.reserve(std::size_t(n));
    for (std::int32_t j = 1; j <= n; ++j) {
        // Cells alternate sides, nearest first: j = 1, 2, 3, 4, 5 gives k = 0, 1, -1, 2, -2. Three
        // plain cells of size 10 lie at 0, 10 and -10.
        const std::int32_t k = j % 2 == 0 ? j / 2 : -(j - 1) / 2;
        const float offset = even ? (float(k) - 0.5f) * s : float(k) * s;
        const float f = o.mirror && (k % 2 != 0) ? -1.0f : 1.0f;
        cells.push_back({f * c + offset, f});
    }
    return cells;
}

void MultiplyTiles(const MultiplyTileOptions& h, const MultiplyTileOptions& v, std::vector<CMatrix3x3>& out)
{
    if (h.repeats <= 0 || v.repeats <= 0)
        return;
    // Both counts are positive here, so the 64-bit product neither overflows nor drops below zero
    // after the subtraction. 100 by 100 makes 9999 copies and passes. The check precedes the cell
    // vectors, which bounds their size too.
    if (std::uint64_t(h.repeats) * std::uint64_t(v.repeats) - 1 > kMaxMultiplyCopies)
        return;
    const std::vector<MultiplyTileCell> hc = MultiplyTileCells(h);
    const std::vector<MultiplyTileCell> vc = MultiplyTileCells(v);
    for (std::size_t jv = 0; jv < vc.size(); ++jv)
        for (std::size_t jh = 0; jh < hc.size(); ++jh) {
            if (jv == 0 && jh == 0)
                continue; // cell index 0 both ways: the node itself
            CMatrix3x3 m;
            m.m[0][0] = hc[jh].flip;
            m.m[0][2] = hc[jh].offset;
            m.m[1][1] = vc[jv].flip;
            m.m[1][2] = vc[jv].offset;
            out.push_back(m);
        }
}

void MultiplyWalkAll(CNode& root, const std::function<void(CNode&)>& visit)
{
    for (CNode& n : NodeRange(root))
        visit(n);
}

// Only the top-most matching nodes are copied; a matching node below one of them is cloned with
// its subtree and gets no copies of its own. Nodes skipped in the loop, such as a root without a
// parent, still lose their multiply in the walk at the end.
void MultiplyFinalise(CNode& root, const std::function<bool(const CNode&)>& meets)
{
    const std::vector<CNode*> top = TopMostByNodesMeetingCriteria(root, [&](CNode* n) { return meets(*n); });
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        CNode* node = *it;
        CNode* parent = node->GetParent();
        if (!parent || !node->GetMultiply())
            continue;
        auto* group = dynamic_cast<CGroupBase*>(parent);
        const optional<unsigned> index = group ? group->IndexOfChild(node) : optional<unsigned>{};
        if (!group || !index)
            continue;
        // Copies go directly after the node in matrix order: a node at index 2 with three copies
        // puts them at 3, 4 and 5.
        unsigned d = *index + 1;
        const CMatrix3x3 p = node->GetPTM();
        const optional<CMatrix3x3> pInverse = FiniteAffineInverse(p);
        if (!pInverse)
            continue;
        const std::vector<CMatrix3x3> copies = node->GetMultiply()->GetMatrices();
        for (const CMatrix3x3& m : copies) {
            std::shared_ptr<CNode> clone(node->Clone());
            CNode::ResetObjIDsChangeIDsDeep(*clone);
            // The matrices are in drawing coordinates but the transform is relative to the parent.
            // Under p the product becomes m * p * transform, the node's own placement with m
            // applied last. Without an inverse of p this can't be formed, hence the skip above.
            clone->SetTransform(*pInverse * m * p * node->GetTransform());
            group->ChildInsert(std::move(clone), d);
            ++d;
        }
    }
    // Runs after the insertions, so it also reaches the clones and clears any matching multiply
    // they carry.
    MultiplyWalkAll(root, [&](CNode& n) {
        if (meets(n))
            n.SetMultiply(nullptr);
    });
}

} // namespace

std::uint32_t Multiply::NextMultiplyCounter() { return g_multiplyCounter.fetch_add(1); }

// An unknown mode, or a tile mode whose options are unset, gives an empty list.
std::vector<CMatrix3x3> Multiply::GetMatrices() const
{
    std::vector<CMatrix3x3> out;
    switch (mode) {
    case 0: out.push_back(MultiplyMirrorX()); break;
    case 1: {
        CMatrix3x3 y;
        y.m[1][1] = -1;
        out.push_back(y);
        break;
    }
    case 2: MultiplyKaleidoscope(4, out); break;
    case 3: MultiplyRotations(4, 0.25f, out); break;
    case 4: MultiplyKaleidoscope(6, out); break;
    case 5:
        for (int i = 1; i < 6; ++i)
            out.push_back(MultiplyRotation(float(i) * kTwoPi / 6.0f));
        break;
    case 6: MultiplyKaleidoscope(8, out); break;
    case 7: MultiplyRotations(8, 0.125f, out); break;
    case 8: MultiplyCircle(*this, out); break;
    case 9:
        // The default options stand for a single cell in the other direction, which leaves one
        // row.
        if (horizontal)
            MultiplyTiles(*horizontal, MultiplyTileOptions{}, out);
        break;
    case 10:
        if (vertical)
            MultiplyTiles(MultiplyTileOptions{}, *vertical, out);
        break;
    case 11:
        if (horizontal && vertical)
            MultiplyTiles(*horizontal, *vertical, out);
        break;
    default: break;
    }
    return out;
}

// Nodes without a multiply stay without one. A null multiply clears the others, and the result is
// still true.
bool ApplyMultiplyToMultiplyNodes(CNode& root, const std::shared_ptr<const Multiply>& multiply)
{
    bool changed = false;
    MultiplyWalkAll(root, [&](CNode& n) {
        if (n.GetMultiply()) {
            n.SetMultiply(multiply);
            changed = true;
        }
    });
    return changed;
}

// All selected nodes share the one object and so its counter. Selected nodes below another
// selected node are left as they are.
bool ApplyMultiplyToSelectedNodes(CNode& root, const std::shared_ptr<const Multiply>& multiply)
{
    const std::vector<CNode*> selected =
        TopMostByNodesMeetingCriteria(root, [](CNode* n) { return (n->GetFlags() & kDrawNodeSelected) != 0; });
    for (CNode* n : selected)
        n->SetMultiply(multiply);
    return !selected.empty();
}

// Drops the multiplies without making their copies real, unlike
// FinaliseMultiplyNotMatchingCounter, which uses the same test.
void ClearMultiplyNotMatchingCounter(CNode& root, optional<std::uint32_t> counter)
{
    MultiplyWalkAll(root, [&](CNode& n) {
        if (n.GetMultiply() && (!counter || n.GetMultiply()->counter != *counter))
            n.SetMultiply(nullptr);
    });
}

void FinaliseMultiplyMatchingCounter(CNode& root, std::uint32_t counter)
{
    MultiplyFinalise(root, [counter](const CNode& n) { return n.GetMultiply() && n.GetMultiply()->counter == counter; });
}

// Without a counter every multiply matches, so all are finalised.
void FinaliseMultiplyNotMatchingCounter(CNode& root, optional<std::uint32_t> counter)
{
    MultiplyFinalise(root, [counter](const CNode& n) {
        return n.GetMultiply() && (!counter || n.GetMultiply()->counter != *counter);
    });
}

} // namespace QorSoftware::Brushwise
