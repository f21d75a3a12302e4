#pragma once
// A design view without a window, for driving the tools headless: it answers the
// window operations (cursor, zoom, document, zoom box) and records what the tools ask
// of it. An event script feeds it presses, moves, releases and keys written as text.
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorTest {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
namespace EE = QorSoftware::EmbroideryEditing;

class CFakeDesignView;

// A document whose current view is the fake view; it records every undo name.
class CFakeViewDocument : public EE::CEmbroideryDocument {
public:
    CFakeViewDocument()
    {
        SetEmbroiderySettings(std::make_shared<EE::CEmbroiderySettings>(EE::CEmbroiderySettings{0}));
    }
    std::shared_ptr<EE::IBaseElement> GetCurrentSelection() override;
    std::shared_ptr<EE::CEmbroideryViewBase> GetCurrentView() override;
    int AddUndo(const std::wstring& text, bool clearHistory) override
    {
        undoNames.push_back(text);
        return EE::CEmbroideryDocument::AddUndo(text, clearHistory);
    }
    std::weak_ptr<CFakeDesignView> view;
    std::vector<std::wstring> undoNames;
};

class CFakeDesignView : public EE::CEmbroideryView {
public:
    void SetCursor(cursorType type) override
    {
        shown = type;
        cursorShown = true;
        cursors.push_back(int(type));
    }
    bool IsCursorSet(cursorType type) override { return cursorShown && shown == type; }
    void ZoomInToRectangle(RectI r) override { zoomRectangles.push_back(r); }
    float GetCurrentZoom() override { return zoom; }
    std::shared_ptr<EE::CEmbroideryDocument> GetDocument() override { return document.lock(); }
    void SelectWithRectangle(RectI r) override
    {
        selectRectangles.push_back(r);
        EE::CEmbroideryView::SelectWithRectangle(r);
    }
    void SelectWithPolygon(const PointI* points, int count) override
    {
        polygons.emplace_back(points, points + (count > 0 ? count : 0));
        EE::CEmbroideryView::SelectWithPolygon(points, count);
    }

    std::weak_ptr<CFakeViewDocument> document;
    float zoom = 1.0f;
    cursorType shown = eCursorArrow;
    bool cursorShown = false;
    // Every SetCursor call, in order.
    std::vector<int> cursors;
    std::vector<RectI> zoomRectangles;
    std::vector<RectI> selectRectangles;
    std::vector<std::vector<PointI>> polygons;
};

inline std::shared_ptr<EE::IBaseElement> CFakeViewDocument::GetCurrentSelection()
{
    const auto v = view.lock();
    return v ? v->GetCurrentSelection() : nullptr;
}

inline std::shared_ptr<EE::CEmbroideryViewBase> CFakeViewDocument::GetCurrentView() { return view.lock(); }

// A menu that launches its items as the window's menu does: an item with a handler
// through the handler, any other by handing its command back.
class CRecordingMenu : public EE::CContextMenuBuilder {
public:
    std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
    bool LaunchCommand(EE::CEmbroideryViewBase* view, int32_t itemId,
                       QorSoftware::optional<EE::ContextMenuCommand>& chosen) override
    {
        const auto* item = FindItem(itemId);
        if (!item)
            return false;
        if (item->support)
            return item->support->LaunchCommand(view, item->command, item->userData);
        chosen = item->command;
        return true;
    }
    // The texts of the top-most items.
    std::vector<std::wstring> TopMostTexts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& item : TopMostItems())
            if (!item.IsSeparator())
                texts.push_back(item.text);
        return texts;
    }
};

// A document with its design view; the test owns both.
struct Editing {
    Editing()
    {
        view->document = document;
        document->view = view;
        view->SetEmbroiderySettings(document->GetEmbroiderySettings());
    }
    std::shared_ptr<EE::CDesignElementList> List() { return document->GetDesignList(); }

    // One event per line: "down x y", "move x y", "up x y", "dbl x y", "rup x y",
    // "key left|right|up|down|return", "keyup <key>", "delete"; modifiers follow as
    // words: shift, option, command, other (the byte the bridge leaves false). Returns
    // the results of the view's operations, one per event.
    std::vector<bool> Run(const std::vector<std::string>& script)
    {
        std::vector<bool> results;
        for (const auto& line : script)
            results.push_back(Step(line));
        return results;
    }

    bool Step(const std::string& line)
    {
        std::istringstream in(line);
        std::string event;
        in >> event;
        PointI p;
        EE::KeyFlag key = EE::KeyFlag::Return;
        if (event == "key" || event == "keyup") {
            std::string name;
            in >> name;
            key = name == "left"    ? EE::KeyFlag::LeftArrow
                  : name == "right" ? EE::KeyFlag::RightArrow
                  : name == "up"    ? EE::KeyFlag::UpArrow
                  : name == "down"  ? EE::KeyFlag::DownArrow
                                    : EE::KeyFlag::Return;
        } else if (event != "delete") {
            in >> p.x >> p.y;
        }
        bool shift = false, option = false, command = false, other = false;
        for (std::string word; in >> word;) {
            shift |= word == "shift";
            option |= word == "option";
            command |= word == "command";
            other |= word == "other";
        }
        EE::ModifiersFlag flags = EE::ModifiersFlag::FromKeys(shift, option, command);
        flags.unused = other;
        if (event == "down")
            return view->OnLButtonDown(flags, p);
        if (event == "move")
            return view->OnMouseMove(flags, p);
        if (event == "up")
            return view->OnLButtonUp(flags, p);
        if (event == "dbl")
            return view->OnLButtonDblClick(flags, p);
        if (event == "rup")
            return view->OnRButtonUp(flags, p);
        if (event == "key")
            return view->OnKeyDown(key, 1, flags);
        if (event == "keyup")
            return view->OnKeyUp(key, 1, flags);
        if (event == "delete")
            return view->OnDeletePressed();
        throw std::invalid_argument("unknown event: " + line);
    }

    // The names of the calls the current tool draws, once the designs have been drawn
    // (an element shows its tracker only after it has a picture).
    std::vector<std::string> ToolDrawing()
    {
        CRecordingDrawContext designs;
        if (const auto list = List())
            list->DrawDesign(designs);
        CRecordingDrawContext context;
        if (const auto tool = view->GetCurrentTool())
            tool->Draw(context);
        return context.Names();
    }

    // Builds the view's menu afresh and launches its top-most item with the text, as the
    // window does with the user's choice; the command left to the document comes back.
    bool ChooseMenuItem(const std::wstring& text, QorSoftware::optional<EE::ContextMenuCommand>& chosen)
    {
        CRecordingMenu shown;
        if (!view->BuildContextMenu(shown))
            return false;
        for (const auto& item : shown.TopMostItems())
            if (item.text == text) {
                CRecordingMenu launch;
                return view->LaunchCommand(launch, item.itemId, chosen);
            }
        throw std::invalid_argument("no menu item with the text");
    }

    std::shared_ptr<CFakeViewDocument> document = std::make_shared<CFakeViewDocument>();
    std::shared_ptr<CFakeDesignView> view = std::make_shared<CFakeDesignView>();
};

} // namespace QorTest
