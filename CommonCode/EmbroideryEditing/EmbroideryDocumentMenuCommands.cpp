#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/EmbroideryView.h"

namespace QorSoftware::EmbroideryEditing {

bool CEmbroideryDocument::HandleMenuCommand(ContextMenuCommand command)
{
    const auto view = GetCurrentView();
    switch (command) {
    case ContextMenuCommand::GroupDesigns:
    case ContextMenuCommand::UngroupDesigns: {
        auto list = GetDesignList();
        if (!list)
            return false;
        const bool group = command == ContextMenuCommand::GroupDesigns;
        if (group)
            list->GroupSelectedDesigns();
        else
            list->UngroupSelectedDesigns();
        if (view) {
            view->ResetToolToPreviousOrSelection(false);
            view->OnSelectionChanged();
        }
        AddUndo(group ? L"Group Designs" : L"Ungroup Designs", false);
        return true;
    }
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
