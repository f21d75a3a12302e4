#pragma once
// A Direve view without a window over a document with a hoop, and designs of a chosen
// size centred on a point, for the Direve tests and benchmarks.
#include "Databases/HoopCatalogue.h"
#include "EmbroideryEditing/DireveView.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

namespace EE = QorSoftware::EmbroideryEditing;

class CFakeDireveView;

class CDireveDocument : public EE::CEmbroideryDocument {
public:
    CDireveDocument()
    {
        SetEmbroiderySettings(std::make_shared<EE::CEmbroiderySettings>(EE::CEmbroiderySettings{0}));
    }
    std::shared_ptr<EE::IBaseElement> GetCurrentSelection() override { return nullptr; }
    std::shared_ptr<EE::CEmbroideryViewBase> GetCurrentView() override;
    int AddUndo(const std::wstring& text, bool clearHistory) override
    {
        undoNames.push_back(text);
        return EE::CEmbroideryDocument::AddUndo(text, clearHistory);
    }
    std::weak_ptr<CFakeDireveView> view;
    std::vector<std::wstring> undoNames;
};

class CFakeDireveView : public EE::CDireveView {
public:
    using EE::CDireveView::CDireveView;
    void SetCursor(cursorType type) override
    {
        shown = type;
        cursors.push_back(int(type));
    }
    bool IsCursorSet(cursorType type) override { return !cursors.empty() && shown == type; }
    float GetCurrentZoom() override { return zoom; }
    std::shared_ptr<EE::CEmbroideryDocument> GetDocument() override { return document.lock(); }

    std::weak_ptr<CDireveDocument> document;
    float zoom = 1.0f;
    cursorType shown = eCursorArrow;
    std::vector<int> cursors;
};

inline std::shared_ptr<EE::CEmbroideryViewBase> CDireveDocument::GetCurrentView() { return view.lock(); }

// A design width x height centred on the origin, then placed at (x, y); points along
// its diagonals so that its bounds stay centred when turned by quarter turns.
inline std::shared_ptr<EE::CEmbroidery> SizedEmbroidery(int width, int height, float x = 0, float y = 0,
                                                        size_t extraStitches = 0)
{
    std::vector<QorSoftware::CommonTypes::PointI> points{
        {-width / 2, -height / 2}, {width / 2, height / 2}, {width / 2, -height / 2}, {-width / 2, height / 2}};
    for (size_t i = 0; i < extraStitches; ++i)
        points.push_back({int(i % size_t(width)) - width / 2, int(i % size_t(height)) - height / 2});
    auto e = std::make_shared<EE::CEmbroidery>();
    e->SetSourceDesign(TestDesign(points));
    e->SetPosition(x, y);
    return e;
}

struct DireveScene {
    std::shared_ptr<CDireveDocument> document = std::make_shared<CDireveDocument>();
    std::shared_ptr<CFakeDireveView> view;

    explicit DireveScene(uint32_t hoopWidth = 1000, uint32_t hoopHeight = 1000, bool withHoop = true)
    {
        if (withHoop)
            document->SetHoop(QorSoftware::Hoops::HoopRef::MakeEnterSizeHoop(hoopWidth, hoopHeight, "", nullptr));
        view = std::make_shared<CFakeDireveView>(document->GetDesignList()->GetEmbroiderySettings());
        view->document = document;
        document->view = view;
    }
    // Added selected unless told otherwise.
    std::shared_ptr<EE::CEmbroidery> Add(std::shared_ptr<EE::CEmbroidery> e, bool selected = true)
    {
        e->SetSelected(selected);
        document->GetDesignList()->Add(e);
        return e;
    }
};

} // namespace QorTest
