// Drawing the whole list: directly into the editing view and the overview, or as one
// deferred step made of the entries' own steps.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"

#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

void CDesignElementList::DrawDesign(IDrawContext& context)
{
    // An entry that cannot make its picture (out of memory, say) is outlined and kept:
    // dropping it would lose a design with no undo step. It tries again next time.
    for (const auto& entry : m_elements)
        if (entry && !entry->Draw(context))
            DrawOutlineOfUndrawn(context, entry->GetDisplayRectangle());
}

void CDesignElementList::DrawOverViewDesigns(IDrawContext& context)
{
    for (const auto& entry : m_elements)
        if (entry)
            entry->DrawOverViewDesign(context);
}

BaseElementDrawFunction CDesignElementList::MakeDrawDesignFn(IDrawContext& context)
{
    std::vector<BaseElementDrawFunction> steps;
    steps.reserve(m_elements.size());
    for (const auto& entry : m_elements)
        if (entry)
            steps.push_back(entry->MakeDrawDesignFn(context));
    return MakeSequenceDrawFn(std::move(steps), GetDisplayStitchesRectangle(false));
}

} // namespace QorSoftware::EmbroideryEditing
