#pragma once
// The document's selection facet. The selection is bit 0 of each node's flags; selecting
// a top-level node flags its whole subtree. Operations that can be asked first take
// EDryRun: Yes changes nothing and answers whether the operation would do something.
#include "Brushwise/Application/DryRun.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Fundamentals/Uuid.h"
#include "Localization/LocalizableString.h"
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Tools {
class ITools;
}

namespace QorSoftware::Brushwise {

// Any other value selects nothing and changes nothing.
enum class ESelectMethodEx : int { Replace = 0, Add = 1, Subtract = 2, Toggle = 3 };
enum class ESelectMethod : int { Replace = 0, Add = 1, Subtract = 2, Toggle = 3 };

class ISelection {
public:
    virtual ~ISelection() = default;
    // Moves every selected path by the matrix in document coordinates.
    virtual void ApplyTransform(const Maths::CMatrix3x3& matrix, bool storeUndo, void* sender,
                                Localization::LocalizableString undoName) = 0;
    virtual bool SelectByPoint(CommonTypes::PointF point, ESelectMethodEx method, float tolerance,
                               bool selectBeneath) = 0;
    virtual bool SelectByPolygon(const CommonTypes::PointF* corners, std::uint64_t count, ESelectMethod method) = 0;
    // The leaf under the point alone, not its top-level node.
    virtual bool SelectByPointForEditTools(CommonTypes::PointF point, float tolerance) = 0;
    virtual bool SelectAll(QorSoftware::Tools::ITools* tools, EDryRun dryRun) = 0;
    virtual bool SelectNone(QorSoftware::Tools::ITools* tools, EDryRun dryRun) = 0;
    // The two ordinal forms never notify.
    virtual bool SelectByPathIndices(const std::vector<std::uint32_t>& indices) = 0;
    virtual bool SelectByIndices(const std::vector<std::uint32_t>& indices) = 0;
    virtual bool SelectNodes(const std::vector<UUID>& ids) = 0;
    virtual bool SelectNode(const UUID& id) = 0;
    virtual std::vector<std::uint64_t> GetSelectedPathIndices() const = 0;
    virtual bool ConvertToCardinalPath(EDryRun dryRun) = 0;
    virtual bool ConvertToQorCurve(EDryRun dryRun) = 0;
    virtual bool ConvertToQorBezier(EDryRun dryRun) = 0;
    virtual bool CombinePaths(EDryRun dryRun) = 0;
    virtual bool UncombinePaths(EDryRun dryRun) = 0;
    virtual bool Copy(EDryRun dryRun) = 0;
    virtual bool Cut(EDryRun dryRun) = 0;
    virtual bool Duplicate(EDryRun dryRun, QorSoftware::Tools::ITools* tools) = 0;
    virtual bool Delete(EDryRun dryRun) = 0;
    virtual bool Paste(EDryRun dryRun, QorSoftware::Tools::ITools* tools) = 0;
    virtual bool Group(EDryRun dryRun) = 0;
    virtual bool Ungroup(EDryRun dryRun) = 0;
    virtual bool UngroupAll(EDryRun dryRun) = 0;
    // The selected nodes without a selected ancestor; with a limit, answered as soon as
    // the count reaches it (a limit of 0 answers 1 once anything is selected).
    virtual std::uint64_t HowManyTopMostSelected(optional<std::uint64_t> limit) = 0;
    virtual bool MoveToBack(EDryRun dryRun) = 0;
    virtual bool MoveBackwards(EDryRun dryRun) = 0;
    virtual bool MoveForwards(EDryRun dryRun) = 0;
    virtual bool MoveToFront(EDryRun dryRun) = 0;
    virtual bool CenterInCanvas(EDryRun dryRun) = 0;
    virtual bool AlignLeft(EDryRun dryRun) = 0;
    virtual bool AlignCenter(EDryRun dryRun) = 0;
    virtual bool AlignRight(EDryRun dryRun) = 0;
    virtual bool DistributeHorizontally(EDryRun dryRun) = 0;
    virtual bool AlignTop(EDryRun dryRun) = 0;
    virtual bool AlignMiddle(EDryRun dryRun) = 0;
    virtual bool AlignBottom(EDryRun dryRun) = 0;
    virtual bool DistributeVertically(EDryRun dryRun) = 0;
};

} // namespace QorSoftware::Brushwise
