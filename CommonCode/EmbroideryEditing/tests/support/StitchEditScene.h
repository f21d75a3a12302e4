/*
 * Sets up a stitch-edit session that tests can drive directly. The document owns the view through
 * a shared pointer and the view holds a plain pointer back, so the document has to outlive it. The
 * scene wires the two together, adds one selected design and then starts the mode. After that a
 * test presets the dialog answers on the view, calls its commands and reads back the stitches, the
 * cursor or the selection count.
 */
#pragma once
// A document in stitch-edit mode without a window: the stitch-edit view at zoom 1, the
// colour and stop dialogs answered by the test, and the history names recorded.
#include "EmbroideryEditing/EditUndoRedoStack.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Fundamentals/Optional.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

class TestStitchEditView;

class StitchEditDocument : public QorSoftware::EmbroideryEditing::CEmbroideryDocument {
public:
    StitchEditDocument()
    {
        SetEmbroiderySettings(std::make_shared<QorSoftware::EmbroideryEditing::CEmbroiderySettings>(
            QorSoftware::EmbroideryEditing::CEmbroiderySettings{0}));
    }
    std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement> GetCurrentSelection() override { return nullptr; }
    // Defined below the view class, because the conversion to the base pointer needs the complete
    // type.
    std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroideryViewBase> GetCurrentView() override;
    std::shared_ptr<TestStitchEditView> view;
    // While this is false the document reports no current view, even though view is already set.
    bool inMode = false;
};

class TestStitchEditView : public QorSoftware::EmbroideryEditing::CEmbroideryStitchEditView {
public:
    explicit TestStitchEditView(StitchEditDocument* doc) : doc(doc) {}
    std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroideryDocument> GetDocument() override
    {
        // The aliasing constructor with an empty owner gives a pointer that owns nothing, so
        // releasing it never deletes the document, which is a plain member of the scene. Callers
        // must not keep it beyond the document's life.
        return doc ? std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroideryDocument>(std::shared_ptr<void>(), doc)
                   : nullptr;
    }
    float GetCurrentZoom() override { return zoom; }
    void SetCursor(cursorType type) override { cursor = type; }
    bool IsCursorSet(cursorType type) override { return cursor == type; }
    void OnSelectionChanged() override { ++selectionChanges; }
    void UI_AddColourCommand(QorSoftware::CommonTypes::PointI p) override
    {
        // An empty optional plays the part of a cancelled dialog: nothing is inserted.
        if (thread)
            InsertColourCommand(p, *thread);
    }
    void UI_AddStopCommand(QorSoftware::CommonTypes::PointI p) override
    {
        if (stopText)
            InsertStopCommand(p, *stopText);
    }
    size_t Stitches() { return StitchDesign() && StitchDesign()->subDesign ? StitchDesign()->subDesign->GetStitchCount() : 0; }
    // Unlike Stitches(), this has no guard for an absent design, so i must be below Stitches().
    QorSoftware::Qh4::CEmbStitch At(unsigned i) { return StitchDesign()->subDesign->GetStitchAt(i); }

    StitchEditDocument* doc;
    float zoom = 1.0f;
    int cursor = -1;
    int selectionChanges = 0;
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> thread;
    QorSoftware::optional<std::wstring> stopText;
};

inline std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroideryViewBase> StitchEditDocument::GetCurrentView()
{
    return inMode ? view : nullptr;
}

// Ten stitches 20 units apart along y = 0 from x = 0, colour blocks from stitches 0 and 5.
inline std::vector<QorSoftware::CommonTypes::PointI> LinePoints()
{
    std::vector<QorSoftware::CommonTypes::PointI> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({i * 20, 0});
    return points;
}

inline std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroidery> LineEmbroidery()
{
    auto e = std::make_shared<QorSoftware::EmbroideryEditing::CEmbroidery>();
    // Stitches 0 to 4 (x 0 to 80) get thread code 10, stitches 5 to 9 (x 100 to 180) thread code
    // 11.
    e->SetSourceDesign(TestDesign(LinePoints(), {0, 5}));
    return e;
}

// One selected line design, the document in stitch-edit mode and the mode started.
struct StitchEditScene {
    // The order matters: the view exists and the design is selected and listed before inMode is
    // set, and inMode is set before InitializeEditMode so that GetCurrentView already answers with
    // the view.
    explicit StitchEditScene(std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement> element = nullptr)
    {
        doc.view = std::make_shared<TestStitchEditView>(&doc);
        design = element ? element : LineEmbroidery();
        design->SetSelected(true);
        doc.GetDesignList()->Add(design);
        doc.AddUndo(L"Open", false);
        doc.inMode = true;
        started = doc.InitializeEditMode();
    }
    TestStitchEditView& view() { return *doc.view; }
    // The view keeps this member's address, so the scene must stay where it was built.
    StitchEditDocument doc;
    std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement> design;
    bool started = false;
};

} // namespace QorTest
