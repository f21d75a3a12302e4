// The design view's side that knows its tools: which tool each identifier makes, the
// drag tools the trackers start and the undo names of finished drags.
#include "EmbroideryEditing/EmbroideryView.h"

namespace QorSoftware::EmbroideryEditing {

std::shared_ptr<Tool> CEmbroideryView::GetToolByToolId(int) { return nullptr; }

bool CEmbroideryView::StartMove(const std::shared_ptr<IBaseElement>&) { return false; }

bool CEmbroideryView::StartRotate(int, const std::shared_ptr<IBaseElement>&) { return false; }

bool CEmbroideryView::StartScale(int, ExtendedEnum, const std::shared_ptr<IBaseElement>&) { return false; }

void CEmbroideryView::FixScaledMonogram(const std::shared_ptr<Tool>&) {}

// No appliqué tool is made by this view yet.
bool CEmbroideryView::IsFinishedApplique(const std::shared_ptr<Tool>&) const { return false; }

std::shared_ptr<IBaseElement> CEmbroideryView::SelectionToolElement() { return nullptr; }

optional<std::wstring> CEmbroideryView::GetUndoStringForTool(const std::shared_ptr<Tool>&) { return {}; }

} // namespace QorSoftware::EmbroideryEditing
