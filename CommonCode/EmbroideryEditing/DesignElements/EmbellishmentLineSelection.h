#pragma once
// Setting the selected flag of every line of a ribbon, yarn or pearl element. The
// lines of those elements may be shared with clones and undo copies, so a change goes
// to a private copy, and none is made when no flag would change (unless always).
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

inline CYarnPearlElementBase* YarnPearlOfKind(const std::shared_ptr<IBaseElement>& e, bool yarn)
{
    auto* element = dynamic_cast<CYarnPearlElementBase*>(e.get());
    return element && element->IsYarn() == yarn ? element : nullptr;
}

// kept: a line left as it is.
inline void SetRibbonLinesSelected(CRibbonElement& ribbon, bool value, int kept = -1, bool always = false)
{
    const auto& lines = ribbon.Ribbons().ribbons;
    bool differs = always;
    for (size_t i = 0; i < lines.size() && !differs; ++i)
        differs = int(i) != kept && (lines[i].lineFlag != 0) != value;
    if (!differs)
        return;
    auto record = ribbon.MutateRibbonData();
    for (size_t i = 0; i < record->ribbons.size(); ++i)
        if (int(i) != kept)
            record->ribbons[i].lineFlag = value ? 1 : 0;
}

inline void SetYarnPearlLinesToSelected(CYarnPearlElementBase& element, bool value, int kept = -1, bool always = false)
{
    const auto& lines = element.GetLines();
    bool differs = always;
    for (size_t i = 0; i < lines.size() && !differs; ++i)
        differs = int(i) != kept && lines[i].selected != value;
    if (!differs)
        return;
    auto edit = element.MutatedStateWithEditableObjects();
    for (size_t i = 0; i < edit.second->size(); ++i)
        if (int(i) != kept)
            (*edit.second)[i].selected = value;
}

} // namespace QorSoftware::EmbroideryEditing
