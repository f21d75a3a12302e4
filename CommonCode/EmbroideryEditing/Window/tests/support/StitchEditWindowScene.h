#pragma once
// The sample design in an editing window, ready for stitch-edit mode: its design
// selected, a stitch-edit view on the window's screen view with a command delegate
// whose sheets are modal requests answered by the test. Headless and desktop tests
// share it.
#include "EmbroideryEditing/Window/StitchEditWindow.h"

#include "EmbroideryEditing/DesignElements.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace QorTest {

// The thread and the text are fixed; each sheet is one modal request.
class TestCommandDelegate : public QorSoftware::EmbroideryEditing::IStitchCommandDelegate {
public:
    std::shared_ptr<QorPlatform::AppKit::Window> MakeThreadSheet() override { return Sheet(); }
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> ChosenThread(QorPlatform::AppKit::Window&) override
    {
        return QorSoftware::Qh4::MakeEmbThread(200, 10, 10, 40, QorSoftware::Qh4::MaterialType::Rayon, "Test", "200",
                                               "t");
    }
    std::shared_ptr<QorPlatform::AppKit::Window> MakeStopSheet() override { return Sheet(); }
    QorSoftware::optional<std::wstring> ChosenText(QorPlatform::AppKit::Window&) override
    {
        return std::wstring(L"Change the fabric");
    }
    int sheets = 0;

private:
    std::shared_ptr<QorPlatform::AppKit::Window> Sheet()
    {
        using namespace QorPlatform;
        ++sheets;
        auto sheet = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 200, 100));
        request.kind = AppKit::ModalRequest::Kind::Window;
        request.window = sheet;
        request.asSheet = true;
        sheet->SetRequest(&request);
        return sheet;
    }
    QorPlatform::AppKit::ModalRequest request;
};

inline std::vector<QorSoftware::CommonTypes::PointI> StitchPoints(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    std::vector<QorSoftware::CommonTypes::PointI> points;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i)
        points.push_back(d.GetStitchAt(i).pt);
    return points;
}

// The rectangle round the stitches of the first colour block.
inline QorSoftware::CommonTypes::RectI FirstColourBlock(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    QorSoftware::CommonTypes::RectI block{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (unsigned i = 0; i < d.GetStitchCount(); ++i) {
        const auto s = d.GetStitchAt(i);
        if (i > 0 && s.stitchType == QorSoftware::Qh4::EmbStitchType::ColourChange)
            break;
        block = {std::min(block.left, s.pt.x), std::min(block.top, s.pt.y), std::max(block.right, s.pt.x),
                 std::max(block.bottom, s.pt.y)};
    }
    return block;
}

struct StitchEditWindowScene {
    // selectDesign: the design is selected already, as if clicked.
    explicit StitchEditWindowScene(bool selectDesign = true)
    {
        using namespace QorSoftware::EmbroideryEditing;
        using namespace QorPlatform;
        document = std::make_shared<CEditingWindowDocument>();
        document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
        opened = document->Open(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring()).Succeeded();
        if (!opened)
            return;
        auto list = document->GetDesignList();
        list->SetAllDesignsSelected(false);
        document->AddUndo(L"Open", true);
        w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 900, 500));
        w.window->MakeKeyAndOrderFront();
        list->CShDesignAt(0)->SetSelected(selectDesign);
        stitchView = std::make_shared<CEmbroideryStEditViewOSX>(document, w.view);
        delegate = std::make_shared<TestCommandDelegate>();
        stitchView->SetDelegate(delegate);
    }
    ~StitchEditWindowScene()
    {
        if (w.window)
            w.window->Close();
    }
    bool Enter() { return opened && QorSoftware::EmbroideryEditing::EnterStitchEditMode(*document, stitchView); }
    // The stitches of the document's design.
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> SampleDesign() const
    {
        auto& element = dynamic_cast<QorSoftware::EmbroideryEditing::IDesignElement&>(
            *document->GetDesignList()->CShDesignAt(0));
        return element.GetTemporaryFinishedDesign();
    }
    // The pictures of the last full redraw: the design and the command markers.
    size_t DrawnPictures(QorPlatform::AppKit::Headless::Harness& harness) const
    {
        std::istringstream lines(harness.RecordingText(*w.window));
        size_t pictures = 0;
        for (std::string line; std::getline(lines, line);)
            pictures += line.rfind("image ", 0) == 0;
        return pictures;
    }

    // The mouse as the desktop sends it, to the window's screen view, in design units.
    void PostMouse(QorPlatform::AppKit::EventType type, QorSoftware::CommonTypes::PointI p) const
    {
        QorPlatform::AppKit::Event e;
        e.type = type;
        e.clickCount = 1;
        e.locationInWindow = w.view->ConvertPointToView({double(p.x), double(p.y)}, nullptr);
        e.window = w.window;
        QorPlatform::AppKit::Application::Shared()->PostEvent(e);
    }
    // In stitch-edit mode: a box round the first colour block, then its frame dragged by
    // (10, -11). The events wait for the backend's loop.
    void PostSelectAndMoveFirstBlock() const
    {
        using QorPlatform::AppKit::EventType;
        const auto block = FirstColourBlock(*stitchView->StitchDesign()->subDesign);
        const QorSoftware::CommonTypes::PointI from{block.left - 1, block.top - 1}, to{block.right + 1, block.bottom + 1};
        const QorSoftware::CommonTypes::PointI inside{block.left + (block.right - block.left) / 3,
                                                      block.top + (block.bottom - block.top) / 3};
        const QorSoftware::CommonTypes::PointI moved{inside.x + 10, inside.y - 11};
        for (const auto& [a, b] : {std::pair{from, to}, std::pair{inside, moved}}) {
            PostMouse(EventType::LeftMouseDown, a);
            PostMouse(EventType::LeftMouseDragged, b);
            PostMouse(EventType::LeftMouseUp, b);
        }
    }

    std::shared_ptr<QorSoftware::EmbroideryEditing::CEditingWindowDocument> document;
    QorSoftware::EmbroideryEditing::EditingWindow w;
    std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroideryStEditViewOSX> stitchView;
    std::shared_ptr<TestCommandDelegate> delegate;
    bool opened = false;
};

} // namespace QorTest
