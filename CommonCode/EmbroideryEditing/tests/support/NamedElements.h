#pragma once
// Embroidery elements told apart by a name kept in their notes, for tests that look
// at the order and the grouping of a design list.
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorTest {

inline std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroidery> Named(const std::string& name,
                                                                          const std::string& group = {},
                                                                          bool selected = false)
{
    auto e = TestEmbroidery();
    e->SetDesignNotes(std::wstring(name.begin(), name.end()));
    e->SetGroupID(group);
    if (selected)
        e->SetSelected(true);
    return e;
}

// The name in the notes, a test leaf's name, or "G" for anything else (a group).
inline std::string NameOf(const std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement>& e)
{
    if (auto* text = dynamic_cast<QorSoftware::EmbroideryEditing::IEmbTextElement*>(e.get())) {
        const std::wstring n = text->GetDesignNotes();
        return std::string(n.begin(), n.end());
    }
    if (auto* leaf = dynamic_cast<CTestLeaf*>(e.get()))
        return leaf->name;
    return "G";
}

// The top-level entries with each group's members in brackets: "A G(BC) D"; with
// marks, selected entries and members are followed by *.
inline std::string TopLevelShape(const QorSoftware::EmbroideryEditing::CElementsContainer& list, bool marks = false)
{
    using QorSoftware::EmbroideryEditing::AnySelected;
    const auto mark = [marks](const std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement>& e) {
        return marks && e->IsSelected(AnySelected) ? "*" : "";
    };
    std::string out;
    for (uint64_t i = 0; i < list.GetCount(); ++i) {
        const auto e = list.GetAt((unsigned long)i);
        out += (out.empty() ? "" : " ") + NameOf(e);
        if (auto* c = QorSoftware::EmbroideryEditing::AsContainer(e)) {
            out += "(";
            for (uint64_t j = 0; j < c->GetCount(); ++j)
                out += NameOf(c->GetAt((unsigned long)j)) + mark(c->GetAt((unsigned long)j));
            out += ")";
        } else {
            out += mark(e);
        }
    }
    return out;
}

} // namespace QorTest
