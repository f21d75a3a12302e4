/*
 * Connects stitch-edit mode to an editing window. The view passes zoom and redraw requests to a
 * weakly held screen view, asks for threads and stop texts through sheets, and mirrors its own
 * undo history into the window's undo manager through a bridge. When drawing, it keeps a picture
 * of the edited design and compares a hash of what is shown to decide whether to make it again.
 * The two free functions at the end switch the mode on and off, and the order of their calls
 * matters because the document, the view and the screen view must agree on the current view.
 */
#include "EmbroideryEditing/Window/StitchEditWindow.h"

#include "EmbroideryEditing/DesignElements.h"
#include "EmbroideryEditing/EditUndoRedoStack.h"
#include "EmbroideryEditing/Window/DrawContext.h"
#include "Platform/AppKit/Application.h"

#include <cstring>

namespace QorSoftware::EmbroideryEditing {

using QorPlatform::AppKit::Window;

CEmbroideryStEditViewOSX::CEmbroideryStEditViewOSX(const std::shared_ptr<CEmbroideryDocument>& document,
                                                   const std::shared_ptr<IEditingViewHost>& screen)
    : m_document(document), m_screen(screen),
      m_steps(QorPlatform::Foundation::Make<DocumentUndoBridge>(document.get()))
{
    // The window is taken once, here. Without a screen view the bridge finds no undo manager and
    // registers no steps.
    m_steps->SetWindow(screen ? screen->EditingHostView().GetWindow() : nullptr);
    if (auto settings = screen ? screen->EditingCore().DesignView()->GetEmbroiderySettings() : nullptr)
        SetEmbroiderySettings(settings);
}

CEmbroideryStEditViewOSX::~CEmbroideryStEditViewOSX()
{
    // The bridge holds the document as a raw pointer. Detaching makes any closure that still runs
    // return before it touches the document.
    m_steps->Detach();
    ClearWindowSteps();
}

// Once the screen view is gone the zoom reads 0, so callers must be ready for that value; zooming
// in and redrawing then do nothing.
float CEmbroideryStEditViewOSX::GetCurrentZoom()
{
    auto screen = m_screen.lock();
    return screen ? screen->EditingCore().DesignView()->GetCurrentZoom() : 0.0f;
}

void CEmbroideryStEditViewOSX::ZoomInToRectangle(CommonTypes::RectI rectangle)
{
    if (auto screen = m_screen.lock())
        screen->EditingCore().DesignView()->ZoomInToRectangle(rectangle);
}

void CEmbroideryStEditViewOSX::Redraw()
{
    if (auto screen = m_screen.lock())
        screen->EditingHostView().SetNeedsDisplay(true);
}

void CEmbroideryStEditViewOSX::ClearWindowSteps()
{
    m_steps->RemoveSteps();
}

// Shared flow of both commands: makeSheet names the delegate method that builds the sheet, answer
// reads the choice from it, and insert applies the choice to the view. The call returns while the
// sheet is still open, so the insertion happens later, in the completion handler.
template <class Answer, class Insert>
void CEmbroideryStEditViewOSX::AskThenInsert(std::shared_ptr<Window> (IStitchCommandDelegate::*makeSheet)(),
                                             Answer answer, Insert insert)
{
    auto screen = m_screen.lock();
    auto window = screen ? screen->EditingHostView().GetWindow() : nullptr;
    auto sheet = m_delegate && window ? ((*m_delegate).*makeSheet)() : nullptr;
    if (!sheet)
        return;
    // Weak references let the view or the delegate go away while the sheet is open; the handler
    // then changes nothing. The view must be owned by a shared_ptr, or the lock fails and nothing
    // is inserted.
    std::weak_ptr<CEmbroideryStEditViewOSX> self = weak_from_this();
    std::weak_ptr<IStitchCommandDelegate> delegate = m_delegate;
    window->BeginSheet(sheet, [self, delegate, sheet, answer, insert](long code) {
        auto view = self.lock();
        auto d = delegate.lock();
        if (!view || !d || code != QorPlatform::AppKit::kModalResponseOK)
            return;
        // An empty answer skips the insertion, and an insertion that returns false skips the
        // redraw.
        if (const auto value = answer(*d, *sheet); value && insert(*view, *value))
            view->Redraw();
    });
}

void CEmbroideryStEditViewOSX::UI_AddColourCommand(CommonTypes::PointI point)
{
    AskThenInsert(
        &IStitchCommandDelegate::MakeThreadSheet,
        [](IStitchCommandDelegate& d, Window& sheet) { return d.ChosenThread(sheet); },
        [point](CEmbroideryStEditViewOSX& v, const Qh4::CEmbThread& thread) {
            return v.InsertColourCommand(point, thread);
        });
}

void CEmbroideryStEditViewOSX::UI_AddStopCommand(CommonTypes::PointI point)
{
    AskThenInsert(
        &IStitchCommandDelegate::MakeStopSheet,
        [](IStitchCommandDelegate& d, Window& sheet) { return d.ChosenText(sheet); },
        [point](CEmbroideryStEditViewOSX& v, const std::wstring& text) { return v.InsertStopCommand(point, text); });
}

bool CEmbroideryStEditViewOSX::Initialize()
{
    // Steps left in the manager carry level numbers of the earlier history, so they go before the
    // base class starts.
    ClearWindowSteps();
    return CEmbroideryStitchEditView::Initialize();
}

bool CEmbroideryStEditViewOSX::Finalize()
{
    // The picture and the steps are dropped whatever the base class returns; its result is only
    // passed on.
    const bool written = CEmbroideryStitchEditView::Finalize();
    m_picture.reset();
    // The history they stepped through is gone.
    ClearWindowSteps();
    return written;
}

int CEmbroideryStEditViewOSX::AddUndo(const std::wstring& text)
{
    // The base class records first because the bridge needs the resulting level. With level 3 and
    // base 0, the bridge drops levels above 3 and registers one step for 3; a negative level
    // registers nothing.
    const int level = CEmbroideryStitchEditView::AddUndo(text);
    m_steps->StepRecorded(level, History().BaseLevel(), text);
    return level;
}

namespace {

// A hash of what the picture of the design under edit shows, a word at a time.
class PictureKey {
public:
    template <class T>
    void Add(T value)
    {
        // The multiplier is odd, so this step and the shift below can both be reversed: two
        // sequences that differ in a single word end in different hashes. Order counts as well as
        // content.
        m_hash = (m_hash ^ uint64_t(value)) * 0x9E3779B97F4A7C15ull;
        m_hash ^= m_hash >> 29;
    }
    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

// Whatever affects the cached picture has to be added here, or a change to it would leave the old
// picture on screen. The walk covers the stitches on each draw, which still spares making the
// bitmap.
uint64_t ShownStitchesKey(const StitchEditing::CZudizoRuzodeDesign& design, float zoom)
{
    PictureKey key;
    const Qh4::IEmbSubDesign& d = *design.subDesign;
    key.Add(d.GetStitchCount());
    d.VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned, unsigned) {
        // Packs x into the low half and y into the high half. The cast to uint32_t keeps a
        // negative x from spreading its sign into y: (-1, 2) gives 0x00000002FFFFFFFF.
        key.Add(uint32_t(stitch.pt.x) | uint64_t(uint32_t(stitch.pt.y)) << 32);
        key.Add(uint64_t(stitch.stitchType) | uint64_t(stitch.visible) << 32);
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    for (size_t c = 0; c < d.GetColourCount(); ++c)
        for (const auto& part : d.GetColour(c).colours)
            key.Add(part.rgb);
    key.Add(design.drawRange.first);
    key.Add(design.drawRange.second);
    for (bool shown : design.colourVisibility)
        key.Add(shown);
    uint32_t zoomBits = 0;
    static_assert(sizeof zoomBits == sizeof zoom);
    // The bits are copied because converting the value would cut the fraction, making 1.25 and 1.5
    // both 1.
    std::memcpy(&zoomBits, &zoom, sizeof zoom);
    key.Add(zoomBits);
    return key.Value();
}

} // namespace

void CEmbroideryStEditViewOSX::DrawEditedDesign(CDrawContext& draw)
{
    const auto& design = StitchDesign();
    if (!design || !design->subDesign) {
        m_picture.reset();
        return;
    }
    const uint64_t key = ShownStitchesKey(*design, draw.GetZoomScale());
    if (!m_picture || key != m_pictureKey) {
        // A stitch is shown when it lies in the draw range and its colour block is visible.
        const auto range = design->drawRange;
        // Copied, so the filter does not depend on the design's live state.
        const std::deque<bool> visible = design->colourVisibility;
        m_picture = draw.GenerateDesignBitmap(*design->subDesign, [range, visible](int index, int colour) {
            // Both ends of the range count: with 10 to 20, stitch 20 is shown and 21 is not. A
            // colour index beyond the visibility list is hidden.
            const auto i = uint32_t(index);
            return i >= range.first && i <= range.second && colour >= 0 && size_t(colour) < visible.size() &&
                   visible[size_t(colour)];
        });
        // If no picture was made, the null pointer makes the next draw try again although the key
        // matches.
        m_pictureKey = key;
        ++m_picturesMade;
    }
    if (m_picture)
        draw.DrawDesignBitmap(Maths::AffineTransform{}, *m_picture);
}

void CEmbroideryStEditViewOSX::DrawGhostDesigns(CDrawContext& draw, QorPlatform::Graphics::GraphicsContext& context)
{
    // The pictures the view makes of them are opaque; the layer dims them, and only
    // when there is one, so that a lone design costs no layer.
    const std::shared_ptr<CEmbroideryDocument> document = GetDocument();
    const std::shared_ptr<CDesignElementList> list = document ? document->GetDesignList() : nullptr;
    bool others = false;
    if (list)
        list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
            // The first unselected design settles the question, so the walk ends there; going on
            // would let a later element overwrite the result.
            others = dynamic_cast<IDesignElement*>(e.get()) && !e->IsSelected(AnySelected);
            return !others;
        }));
    if (!others)
        return;
    context.BeginTransparencyLayer(kGhostDesignOpacity);
    OnDrawGhostDesigns(draw);
    context.EndTransparencyLayer();
}

bool EnterStitchEditMode(CEditingWindowDocument& document, const std::shared_ptr<CEmbroideryStEditViewOSX>& view)
{
    // The view is set before the mode starts and taken back if starting fails. The screen view
    // hears of it only after success, so a failure leaves nothing to undo there.
    document.SetStitchEditView(view);
    if (document.InitializeEditMode()) {
        if (auto screen = view->GetScreenView())
            screen->EditingCore().SetStitchEditView(view);
        return true;
    }
    document.SetStitchEditView(nullptr);
    return false;
}

bool LeaveStitchEditMode(CEditingWindowDocument& document)
{
    if (!document.IsStitchEditMode())
        return false;
    // This shared pointer keeps the view alive after the document lets go of it below.
    auto view = std::dynamic_pointer_cast<CEmbroideryStitchEditView>(document.GetCurrentView());
    // The edits stay in the mode when they cannot be written back.
    if (!view->ReplaceEditedDesign())
        return false;
    // Runs only after the stitches were written back, since ending the mode discards the view's
    // picture and steps.
    document.FinalizeEditMode();
    document.SetStitchEditView(nullptr);
    if (auto windowView = std::dynamic_pointer_cast<CEmbroideryStEditViewOSX>(view))
        if (auto screen = windowView->GetScreenView())
            screen->EditingCore().SetStitchEditView(nullptr);
    // Recorded last, with the mode over: CWindowEmbroideryDocument::AddUndo does not pass steps to
    // the window's undo manager while stitch-edit mode is on.
    document.AddUndo(kStitchEditStepName, false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
