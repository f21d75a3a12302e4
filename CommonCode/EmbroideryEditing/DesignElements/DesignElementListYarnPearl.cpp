// The design list's making of yarn and pearl elements, for the line tools and for
// records read from a file.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

// A clone of the source keeps its look (selection, hoop state, flags, rotation point)
// and nothing that belongs to its lines. The clone is a second live element, so it has
// its own id, and the source's finished design, made from lines it no longer has, goes.
template <class Kind>
std::shared_ptr<Kind> CreateFrom(const std::shared_ptr<CYarnPearlElementBase>& source)
{
    if (!source)
        return std::make_shared<Kind>();
    std::unique_ptr<IBaseElement> clone = source->Clone(true);
    auto* typed = dynamic_cast<Kind*>(clone.get());
    if (!typed)
        return std::make_shared<Kind>();
    clone.release();
    std::shared_ptr<Kind> element(typed);
    auto [state, lines] = element->MutatedStateWithEditableObjects();
    state->rotation = Maths::AffineTransform{};
    state->placement = Maths::AffineTransform{};
    state->notes.clear();
    state->settings.clear();
    state->groupId.clear();
    state->finishedDesign.reset();
    lines->clear();
    return element;
}

} // namespace

std::shared_ptr<CYarnElement> CDesignElementList::CreateYarnElement(const std::shared_ptr<CYarnPearlElementBase>& source)
{
    return CreateFrom<CYarnElement>(source);
}

std::shared_ptr<CPearlElement> CDesignElementList::CreatePearlElement(
    const std::shared_ptr<CYarnPearlElementBase>& source)
{
    return CreateFrom<CPearlElement>(source);
}

} // namespace QorSoftware::EmbroideryEditing
