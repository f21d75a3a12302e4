#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/EmbroideryView.h"

namespace QorSoftware::EmbroideryEditing {

bool CEmbroideryDocument::HandleMenuCommand(ContextMenuCommand command)
{
    const auto view = GetCurrentView();
    switch (command) {
    case ContextMenuCommand::GroupDesigns:
        return DesignGroupSelected();
    case ContextMenuCommand::UngroupDesigns:
        return DesignUngroupSelected();
    case ContextMenuCommand::RevealGroups:
        return DesignEditIndividually();
    case ContextMenuCommand::FinishSelecting:
        if (!view)
            return false;
        view->ResetToolToPreviousOrSelection(false);
        return true;
    default:
        return false;
    }
}

} // namespace QorSoftware::EmbroideryEditing
