// Drawing the whole list: directly into the editing view and the overview, or as one
// deferred step made of the entries' own steps.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"

#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace {

// The outline kind of an entry whose picture could not be made.
constexpr IDrawContext::TrackerParamsType kUndrawnOutline = 0;

} // namespace

void CDesignElementList::DrawDesign(IDrawContext& context)
{
    // An entry that cannot make its picture (out of memory, say) is outlined and kept:
    // dropping it would lose a design with no undo step. It tries again next time.
    for (const auto& entry : m_elements) {
        if (!entry || entry->Draw(context))
            continue;
        const CommonTypes::RectI r = entry->GetDisplayRectangle();
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        context.DrawRectangleTrackerLine(TrackerRectOf(r), Maths::AffineTransform{}, 1.0f,
                                         context.getLineColor(kUndrawnOutline, false), 1.0f, {},
                                         context.getUnderneathColor(kUndrawnOutline, false));
    }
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
