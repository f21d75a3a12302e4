#pragma once
// A document with a fake editing view for the command tests: the test sets the
// selection, the view counts its notifications and the document counts its changes and
// answers the combine question as told.
#include "EmbroideryEditing/AppliquePieceHolder.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/tests/support/NamedElements.h"
#include "EmbroideryEditing/tests/support/SelectionGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

class FakeArrangeView : public QorSoftware::EmbroideryEditing::CEmbroideryView {
public:
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return selection; }
    void ResetToolToPreviousOrSelection(bool) override { calls.push_back("reset"); }
    void OnSelectionChanged() override { calls.push_back("selection"); }
    std::shared_ptr<QorSoftware::EmbroideryEditing::IAppliquePieceHolder> GetAppliquePieceHolder() override
    {
        return tool;
    }
    std::shared_ptr<IBaseElement> selection;
    std::shared_ptr<QorSoftware::EmbroideryEditing::IAppliquePieceHolder> tool;
    std::vector<std::string> calls;
};

class ArrangeDocument : public QorSoftware::EmbroideryEditing::CEmbroideryDocument {
public:
    ArrangeDocument()
    {
        SetEmbroiderySettings(std::make_shared<QorSoftware::EmbroideryEditing::CEmbroiderySettings>(
            QorSoftware::EmbroideryEditing::CEmbroiderySettings{0}));
    }
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return view ? view->selection : nullptr; }
    std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroideryViewBase> GetCurrentView() override { return view; }
    void OnDocumentChanged() override { ++changes; }
    bool ContinueWithCombine() override
    {
        ++combineQuestions;
        return combineAnswer;
    }
    void UpdateInHoop() override { ++inHoopUpdates; }

    // The list's top-level entries as selection: one entry, or a selection group of
    // several.
    void SelectEntries(const std::vector<std::shared_ptr<IBaseElement>>& entries)
    {
        GetDesignList()->SetAllDesignsSelected(false);
        for (const auto& e : entries)
            e->SetSelected(true);
        if (entries.size() == 1) {
            view->selection = entries.front();
            return;
        }
        auto group = std::make_shared<SelectionGroup>();
        for (const auto& e : entries)
            group->Add(e);
        view->selection = group;
    }

    std::shared_ptr<FakeArrangeView> view = std::make_shared<FakeArrangeView>();
    int changes = 0;
    int combineQuestions = 0;
    bool combineAnswer = true;
    int inHoopUpdates = 0;
};

// The designs in sewing order, each with its group after a colon and * when selected:
// "A B:g* C".
inline std::string Designs(const QorSoftware::EmbroideryEditing::CDesignElementList& list)
{
    std::string out;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        out += (out.empty() ? "" : " ") + NameOf(e) + (e->GroupID().empty() ? "" : ":" + e->GroupID()) +
               (e->IsSelected(QorSoftware::EmbroideryEditing::AnySelected) ? "*" : "");
        return true;
    });
    return out;
}

} // namespace QorTest
