/*
 * Registers a tool tip rectangle for each cell frame and looks the title up only when a tip is
 * requested, so a title changed later is shown without registering again.
 */
#include "SkeinhubUI1/Pickers/Other/QorMatrix.h"

#include "Platform/AppKit/Cell.h"
#include "Platform/Foundation/Geometry.h"

using namespace QorPlatform;

void QorMatrix::AwakeFromLayout()
{
    Matrix::AwakeFromLayout();
    const auto owner = std::dynamic_pointer_cast<AppKit::ToolTipOwner>(shared_from_this());
    for (std::size_t row = 0; row < NumberOfRows(); ++row)
        for (std::size_t column = 0; column < NumberOfColumns(); ++column)
            AppKit::AddToolTipRect(*this, CellFrameAtRowColumn(row, column), owner);
}

std::string QorMatrix::StringForToolTip(AppKit::View&, int64_t, Foundation::Point point, const Foundation::Value&)
{
    for (std::size_t row = 0; row < NumberOfRows(); ++row)
        for (std::size_t column = 0; column < NumberOfColumns(); ++column) {
            if (Foundation::Contains(CellFrameAtRowColumn(row, column), point)) {
                auto cell = CellAtRowColumn(row, column);
                // The search ends at the first frame that holds the point, even when there is no
                // cell there; the tip is then empty.
                return cell ? cell->Title() : std::string();
            }
        }
    return {};
}
