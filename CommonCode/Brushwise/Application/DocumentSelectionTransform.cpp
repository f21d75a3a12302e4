/*
 * Moves the selected paths by a matrix given in document coordinates. ApplyTransform supplies the
 * undo step and the notification as two hooks, and ApplyTransformImpl runs them around the change.
 * New matrices are all worked out before the first is written.
 */
#include "Brushwise/Application/DocumentSelection.h"

#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/TreeTransforms.h"

#include <cmath>
#include <utility>

namespace QorSoftware::Brushwise {

namespace {

bool TransformIsFinite(const Maths::CMatrix3x3& m)
{
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

} // namespace

void CDocument::Selection_t::ApplyTransformImpl(const std::function<void()>& before, const Maths::CMatrix3x3& matrix,
                                                const std::function<void()>& after)
{
    CNode* root = Root();
    if (!root || !TransformIsFinite(matrix))
        return;
    // Worked out first, so that the hooks run only when a path will change: a path under
    // a parent that cannot be inverted, or one whose result would not be finite, stays.
    std::vector<std::pair<CNode*, Maths::CMatrix3x3>> moves;
    for (CNode& n : NodeRange(*root)) {
        if (!n.IsPathNode() || (n.GetFlags() & kDrawNodeSelected) == 0)
            continue;
        const Maths::CMatrix3x3 p = n.GetPTM();
        const optional<Maths::CMatrix3x3> inverse = FiniteAffineInverse(p);
        if (!inverse)
            continue;
        // Read from right to left: the node's own transform, up through the parent's matrix, the
        // requested change, then back down through the inverse. With a parent that scales by 2 and
        // a move of 10, the node itself moves by 5.
        const Maths::CMatrix3x3 moved = *inverse * matrix * p * n.GetTransform();
        if (TransformIsFinite(moved))
            moves.emplace_back(&n, moved);
    }
    if (moves.empty())
        return;
    // An empty std::function throws when called, so a caller may leave out either hook.
    if (before)
        before();
    for (auto& [node, moved] : moves) {
        node->SetTransform(moved);
        CNode::IncrementChangeIDDeep(*node, true);
    }
    if (after)
        after();
}

void CDocument::Selection_t::ApplyTransform(const Maths::CMatrix3x3& matrix, bool storeUndo, void* sender,
                                            Localization::LocalizableString undoName)
{
    const auto before = [&]() {
        if (!storeUndo || !m_document)
            return;
        IUndoRedo& undo = m_document->UndoRedo();
        // This must run before the first SetTransform, because the stored state is the one undo
        // returns to.
        undo.StorePreUndoState(std::string(undoName.key));
        if (const IUndoRedo::DidStoreUndoStateFn didStore = undo.GetNtfyDidStoreUndoStateFunction())
            didStore(m_document, undoName);
    };
    const auto after = [&]() { g_ntfyObjectAppearanceDidChange(m_document, sender); };
    ApplyTransformImpl(before, matrix, after);
}

} // namespace QorSoftware::Brushwise
