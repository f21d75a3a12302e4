#pragma once
// The selection facet's class: selecting (DocumentSelection.cpp), the transform
// (DocumentSelectionTransform.cpp), the clipboard (DocumentClipboard.cpp) and grouping
// (DocumentGrouping.cpp). It holds only its document.
#include "Brushwise/Application/DocumentImpl.h"

#include <functional>

namespace QorSoftware::Brushwise {

class CDocument::Selection_t final : public ISelection {
public:
    void Attach(IDocument* document) { m_document = document; }

    void ApplyTransform(const Maths::CMatrix3x3& matrix, bool storeUndo, void* sender,
                        Localization::LocalizableString undoName) override;
    bool SelectByPoint(CommonTypes::PointF point, ESelectMethodEx method, float tolerance, bool selectBeneath) override;
    bool SelectByPolygon(const CommonTypes::PointF* corners, std::uint64_t count, ESelectMethod method) override;
    bool SelectByPointForEditTools(CommonTypes::PointF point, float tolerance) override;
    bool SelectAll(QorSoftware::Tools::ITools* tools, EDryRun dryRun) override;
    bool SelectNone(QorSoftware::Tools::ITools* tools, EDryRun dryRun) override;
    bool SelectByPathIndices(const std::vector<std::uint32_t>& indices) override;
    bool SelectByIndices(const std::vector<std::uint32_t>& indices) override;
    bool SelectNodes(const std::vector<UUID>& ids) override;
    bool SelectNode(const UUID& id) override;
    std::vector<std::uint64_t> GetSelectedPathIndices() const override;
    bool ConvertToCardinalPath(EDryRun) override { return false; }
    bool ConvertToQorCurve(EDryRun) override { return false; }
    bool ConvertToQorBezier(EDryRun) override { return false; }
    bool CombinePaths(EDryRun) override { return false; }
    bool UncombinePaths(EDryRun) override { return false; }
    bool Copy(EDryRun dryRun) override;
    bool Cut(EDryRun dryRun) override;
    bool Duplicate(EDryRun dryRun, QorSoftware::Tools::ITools* tools) override;
    bool Delete(EDryRun dryRun) override;
    bool Paste(EDryRun dryRun, QorSoftware::Tools::ITools* tools) override;
    bool Group(EDryRun dryRun) override;
    bool Ungroup(EDryRun dryRun) override;
    bool UngroupAll(EDryRun dryRun) override;
    std::uint64_t HowManyTopMostSelected(optional<std::uint64_t> limit) override;
    // Stacking, alignment and distribution come with the second half of the facet.
    bool MoveToBack(EDryRun) override { return false; }
    bool MoveBackwards(EDryRun) override { return false; }
    bool MoveForwards(EDryRun) override { return false; }
    bool MoveToFront(EDryRun) override { return false; }
    bool CenterInCanvas(EDryRun) override { return false; }
    bool AlignLeft(EDryRun) override { return false; }
    bool AlignCenter(EDryRun) override { return false; }
    bool AlignRight(EDryRun) override { return false; }
    bool DistributeHorizontally(EDryRun) override { return false; }
    bool AlignTop(EDryRun) override { return false; }
    bool AlignMiddle(EDryRun) override { return false; }
    bool AlignBottom(EDryRun) override { return false; }
    bool DistributeVertically(EDryRun) override { return false; }

    // The before-hook runs once before the first path changes, the after-hook once after
    // the last; neither when no selected path would change.
    void ApplyTransformImpl(const std::function<void()>& before, const Maths::CMatrix3x3& matrix,
                            const std::function<void()>& after);
    // Removes the top-most selected nodes as one step under the name.
    bool DeleteImpl(EDryRun dryRun, Localization::LocalizableString undoName);

private:
    void* Sender() { return static_cast<ISelection*>(this); }
    CNode* Root() { return m_document ? m_document->RootNode().GetAsNode() : nullptr; }

    IDocument* m_document = nullptr;
};

} // namespace QorSoftware::Brushwise
