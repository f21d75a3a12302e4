// The stitch-edit view: the mode's lifecycle, its history, event routing to the
// selection frame, and the editing operations over the stitch-editing core.
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EditUndoRedoStack.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/StitchCommandTool.h"
#include "EmbroideryEditing/InterfaceTools/StitchSelectionTool.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "Fundamentals/TextConversions.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/ModifyDesign/ColourBlocks.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/SelectionTransforms.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <limits>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;
namespace SE = StitchEditing;

namespace {

// The ids from 18 up have a case in GetToolByToolId. The four before them go to MakeAreaTool
// there; OnLButtonUp compares against them, and the box selection is also the default tool.
constexpr int kZoomBoxTool = 8;
constexpr int kBoxSelectTool = 11;
constexpr int kFreehandSelectTool = 12;
constexpr int kSelectionFrameTool = 14;
constexpr int kInsertColourChangeTool = 18;
constexpr int kInsertStopTool = 19;
constexpr int kInsertTrimTool = 20;
constexpr int kInsertTieOnTool = 21;
constexpr int kInsertTieOffTool = 22;
constexpr int kDeleteCommandsTool = 23;
constexpr int kInsertStitchesTool = 24;
constexpr int kStitchSelectTool = 25;

// The settings the stitch-regenerating resize is given, as they have always been.
constexpr int kFillPatternSensitivity = 5;
constexpr int kSingleStitchLength = 20;
constexpr int kMaxSatinStitchLength = 150;
constexpr int kMaxFillStitchLength = 50;
constexpr int kDensityChange = 0;

// The nearest stitch search starts with this best distance, so any stitch is found.
constexpr double kAnyDistance = 2147483647.0;

} // namespace

// The history exists for the whole life of the view and is used without a test. The design is
// there only between Initialize and Finalize, which is why the operations test it first.
CEmbroideryStitchEditView::CEmbroideryStitchEditView() : m_history(std::make_unique<EditUndoRedoStack>())
{
    m_defaultToolId = kBoxSelectTool;
}

// Defined here because deleting what the unique_ptr members hold needs complete types, which the
// includes above supply.
CEmbroideryStitchEditView::~CEmbroideryStitchEditView() = default;

// The ids with a case get a new tool on every call, so nothing carries over from an earlier tool
// of the same id. The six command tools are one class that differs in its mode argument.
std::shared_ptr<Tool> CEmbroideryStitchEditView::GetToolByToolId(int id)
{
    using C = StitchCommandTool;
    switch (id) {
    case kInsertColourChangeTool:
        return std::make_shared<C>(this, C::eInsertColourChange);
    case kInsertStopTool:
        return std::make_shared<C>(this, C::eInsertStop);
    case kInsertTrimTool:
        return std::make_shared<C>(this, C::eInsertTrim);
    case kInsertTieOnTool:
        return std::make_shared<C>(this, C::eInsertTieOn);
    case kInsertTieOffTool:
        return std::make_shared<C>(this, C::eInsertTieOff);
    case kDeleteCommandsTool:
        return std::make_shared<C>(this, C::eDeleteCommand);
    case kInsertStitchesTool:
        return std::make_shared<C>(this, C::eInsertStitches);
    case kStitchSelectTool:
        return std::make_shared<StitchPointSelectTool>(this);
    default:
        return MakeAreaTool(this, id);
    }
}

// The mode.

bool CEmbroideryStitchEditView::Initialize()
{
    const std::shared_ptr<CEmbroideryDocument> document = GetDocument();
    if (!document)
        return false;
    // A local takes the flag, so that m_resizeMode changes only once there is a design. Both
    // failure returns come before anything is cleared and leave the current design and history as
    // they were.
    bool resize = m_resizeMode;
    std::unique_ptr<Qh4::IEmbSubDesign> design = document->GetEditDesign(resize);
    if (!design)
        return false;
    m_resizeMode = resize;
    m_history->ClearUndos();
    m_ghostImages.clear();
    m_stitchDesign = std::make_unique<SE::CZudizoRuzodeDesign>(std::move(design));
    // Cleared before the first state is recorded, so that undoing back to "Initial" does not bring
    // an old selection with it.
    SE::ClearSelection(*m_stitchDesign);
    m_history->AddUndo(m_stitchDesign, L"Initial");
    return true;
}

// The design is written back first, since ReplaceEditedDesign reads m_stitchDesign. The mode is
// torn down even when that fails, and the result is then the caller's one sign that the edits did
// not reach the document. m_resizeMode is kept and offered to the document again by the next
// Initialize.
bool CEmbroideryStitchEditView::Finalize()
{
    const bool written = ReplaceEditedDesign();
    m_history->ClearUndos();
    m_ghostImages.clear();
    m_stitchDesign.reset();
    return written;
}

// The document gets a clone, so the view can go on editing its own design without changing the one
// handed over. History and selection stay untouched.
bool CEmbroideryStitchEditView::ReplaceEditedDesign()
{
    const std::shared_ptr<CEmbroideryDocument> document = GetDocument();
    if (!document || !m_stitchDesign || !m_stitchDesign->subDesign)
        return false;
    return document->SetEditDesign(std::shared_ptr<Qh4::IEmbSubDesign>(m_stitchDesign->subDesign->Clone()),
                                   m_resizeMode);
}

// Outside resize mode this is the plain copy of the selected stitches. In resize mode a recreation
// record is attached in one of two ways: an existing transformation record is copied and flagged,
// or a new one is built from the selected element. A record of another kind, or no selected
// element, leaves the copy as it is.
std::unique_ptr<Qh4::IEmbSubDesign> CEmbroideryStitchEditView::MakeDesignFromSelection()
{
    using Qh4::RecreationParams::CEmbTransformationParam;
    if (!m_stitchDesign)
        return nullptr;
    std::unique_ptr<Qh4::IEmbSubDesign> copy = SE::MakeDesignFromSelection(*m_stitchDesign);
    if (!copy || !m_resizeMode)
        return copy;
    // In resize mode the copy keeps what it needs to be made again at another size.
    const auto record = copy->GetRecreationParams();
    if (const auto* transformation = dynamic_cast<const CEmbTransformationParam*>(record.get())) {
        // The flag is set on a new record, so that other holders of the old one do not see it
        // change.
        auto resized = std::make_shared<CEmbTransformationParam>(*transformation);
        resized->IsResize = true;
        copy->SetRecreationParams(std::move(resized));
        return copy;
    }
    const std::shared_ptr<CEmbroideryDocument> document = GetDocument();
    const std::shared_ptr<CDesignElementList> list = document ? document->GetDesignList() : nullptr;
    const auto element = std::dynamic_pointer_cast<CEmbroidery>(list ? list->GetFirstSelectedDesign() : nullptr);
    if (record || !element)
        return copy;
    // The source is the copy where the element would stand untranslated.
    const CommonTypes::PointF at = element->GetPosition();
    std::shared_ptr<Qh4::IEmbSubDesign> source(copy->Clone());
    // The stitches shift by whole units while Translation keeps the exact position: at x = 12.5
    // the source moves by -13 and Translation holds 12.5.
    Qh4::StitchAlgorithms::Transform(*source, Maths::AffineTransform{1, 0, 0, 1,
                                                                     -float(Maths::RoundHalfAwayFromZero(at.x)),
                                                                     -float(Maths::RoundHalfAwayFromZero(at.y))});
    auto added = std::make_shared<CEmbTransformationParam>();
    added->design = std::move(source);
    added->Translation = libQh4::Qh4PointF{at.x, at.y};
    added->IsResize = true;
    // The new record would otherwise lose the replacements that the element already carries.
    if (const auto own = std::dynamic_pointer_cast<const CEmbTransformationParam>(element->GetRecreationParameters()))
        added->replacements = own->replacements;
    copy->SetRecreationParams(std::move(added));
    return copy;
}

// The history.

void CEmbroideryStitchEditView::SetHistoryBudget(size_t bytes) { m_history->SetBudgetBytes(bytes); }

int CEmbroideryStitchEditView::CurrentUndoLvl() { return m_history->CurrentIndex(); }

// To be called after an edit, not before it: the recorded design is the state the step leads to,
// as with "Initial" at the start of the mode.
int CEmbroideryStitchEditView::AddUndo(const std::wstring& text) { return m_history->AddUndo(m_stitchDesign, text); }

// The whole design object is replaced, so references or pointers into the old one must not be kept
// across this call. The selection belongs to the design, hence the new frame. With nothing to
// undo, design and frame stay as they are.
void CEmbroideryStitchEditView::UndoAction()
{
    if (auto design = m_history->GetUndo()) {
        m_stitchDesign = std::move(design);
        UpdateSelectionData(true);
    }
}

void CEmbroideryStitchEditView::RedoAction()
{
    if (auto design = m_history->GetRedo()) {
        m_stitchDesign = std::move(design);
        UpdateSelectionData(true);
    }
}

bool CEmbroideryStitchEditView::IsUndoValid() { return m_history->isUndo(); }
bool CEmbroideryStitchEditView::IsRedoValid() { return m_history->isRedo(); }
std::wstring CEmbroideryStitchEditView::UndoString() { return m_history->undoString(); }
std::wstring CEmbroideryStitchEditView::RedoString() { return m_history->redoString(); }

// The selection frame.

void CEmbroideryStitchEditView::UpdateSelectionData(bool resetCentre)
{
    // The frame is made by the first update. Until then drawing and mouse events pass it by, which
    // is what the tests of m_selectionTool are for.
    if (!m_selectionTool)
        m_selectionTool = std::make_unique<StitchSelectionTool>(this);
    const RectI rect = m_stitchDesign ? SE::GetSelectionRectangle(*m_stitchDesign) : RectI{0, 0, 0, 0};
    // An empty TopTool() is fine here, as a dynamic_cast of a null pointer gives null and so
    // false.
    const bool pointSelect = dynamic_cast<StitchPointSelectTool*>(TopTool().get()) != nullptr;
    m_selectionTool->Update(rect, m_resizeMode, pointSelect, resetCentre);
}

// No stitch changes, so no history step is recorded. The flag takes effect later, in
// ResizeOrRescale, in MakeDesignFromSelection and when the design is written back. The centre is
// kept, because the selection has not moved.
void CEmbroideryStitchEditView::ToggleResizeRescaleForSelection()
{
    m_resizeMode = !m_resizeMode;
    UpdateSelectionData(false);
}

// Drawing.

void CEmbroideryStitchEditView::OnDraw(IDrawContext& context)
{
    // Drawn before the base class, so whatever the base draws lies over the frame.
    if (m_selectionTool)
        m_selectionTool->Draw(context);
    CEmbroideryViewBase::OnDraw(context);
}

void CEmbroideryStitchEditView::OnDrawGhostDesigns(IDrawContext& context)
{
    const std::shared_ptr<CEmbroideryDocument> document = GetDocument();
    const std::shared_ptr<CDesignElementList> list = document ? document->GetDesignList() : nullptr;
    // The images are made on the first draw and reused until Initialize or Finalize clears them,
    // so a change to another element in between does not show. Selected elements get no image, nor
    // do those without a finished design or bitmap. While the list stays empty, every draw goes
    // through the elements again.
    if (m_ghostImages.empty() && list) {
        list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
            auto* design = dynamic_cast<IDesignElement*>(e.get());
            if (!design || e->IsSelected(AnySelected))
                return true;
            if (const auto finished = design->GetTemporaryFinishedDesign())
                if (auto image = context.GenerateDesignBitmap(*finished, 0.2f, Maths::AffineTransform{}))
                    m_ghostImages.push_back(std::move(image));
            return true;
        }));
    }
    for (const auto& image : m_ghostImages)
        context.DrawDesignBitmap(Maths::AffineTransform{}, *image);
}

// Events.

bool CEmbroideryStitchEditView::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    // The frame has the first say in the mouse events; what it takes does not reach the current
    // tool. The handlers for moving, the cursor and the button release keep the same order, so
    // that a drag begun on the frame also ends there.
    if (m_selectionTool && m_selectionTool->OnLButtonDown(flags, point))
        return true;
    return CEmbroideryViewBase::OnLButtonDown(flags, point);
}

bool CEmbroideryStitchEditView::OnMouseMove(ModifiersFlag flags, PointI point)
{
    if (m_selectionTool && m_selectionTool->OnMouseMove(flags, point))
        return true;
    return CEmbroideryViewBase::OnMouseMove(flags, point);
}

bool CEmbroideryStitchEditView::OnSetCursor(ModifiersFlag flags, PointI point)
{
    if (m_selectionTool && m_selectionTool->OnSetCursor(flags, point))
        return true;
    return CEmbroideryViewBase::OnSetCursor(flags, point);
}

bool CEmbroideryStitchEditView::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    if (m_selectionTool && m_selectionTool->OnLButtonUp(flags, point))
        return true;
    EnsureTool();
    // Read before the tool sees the event, because handling it may switch to another tool.
    const int before = GetCurrentToolID();
    const std::shared_ptr<Tool> tool = TopTool();
    const bool result = tool && tool->OnLButtonUp(flags, point);
    const int now = GetCurrentToolID();
    const bool restarts = now == kZoomBoxTool || now == kBoxSelectTool || now == kFreehandSelectTool;
    // The tool is reset when it did not handle the release, or when a zoom or area tool is now
    // current. So a trim tool (20) that succeeds stays for the next trim, one that fails is reset,
    // and the box selection (11) is reset either way. Nothing is reset if the frame tool was
    // current before or if no tool id is set now.
    if ((!result || restarts) && before != kSelectionFrameTool && now != 0)
        ResetToolToPreviousOrSelection(false);
    return result;
}

// The base class may use the key first. After that the key counts as handled even if there was no
// design to delete from, because the result of the deletion is not passed on.
bool CEmbroideryStitchEditView::OnDeletePressed()
{
    if (CEmbroideryViewBase::OnDeletePressed())
        return true;
    DeleteSelectedStitches();
    return true;
}

bool CEmbroideryStitchEditView::OffsetSelection(int dx, int dy) { return MoveSelectedStitches(SizeI{dx, dy}); }

// Editing operations.

bool CEmbroideryStitchEditView::Recorded(const wchar_t* name, bool resetCentre)
{
    // Through the virtual step, so that the window layer hears of it.
    AddUndo(name);
    // Comes after the edit, since the frame's rectangle is measured from the changed stitches.
    UpdateSelectionData(resetCentre);
    return true;
}

// Turns a distance on screen into design units, so that picking feels the same at any zoom. If
// UsableZoom passes the zoom unchanged, zoom 2 halves the distance and zoom 0.5 doubles it.
float CEmbroideryStitchEditView::PickDistance() { return kPickPixels / UsableZoom(GetCurrentZoom()); }

// The frame is brought up to date before OnSelectionChanged is called. No history step is
// recorded: a new selection enters the history with the next edit, as part of the design.
void CEmbroideryStitchEditView::SelectionChanged()
{
    UpdateSelectionData(true);
    OnSelectionChanged();
}

bool CEmbroideryStitchEditView::FlipSelectedStitches(int c, int axis)
{
    if (!m_stitchDesign)
        return false;
    // c goes into both coordinates, so the point is right whichever of them axis selects.
    SE::FlipSelection(*m_stitchDesign, PointI{c, c}, axis);
    return Recorded(L"Flip stitches");
}

bool CEmbroideryStitchEditView::RotateSelectedStitches(PointI centre, double angle)
{
    if (!m_stitchDesign)
        return false;
    SE::RotateSelection(*m_stitchDesign, centre, angle);
    // The centre is not reset, so that a further turn can go about the same point.
    return Recorded(L"Rotate stitches", false);
}

bool CEmbroideryStitchEditView::MoveSelectedStitches(SizeI offset)
{
    // A zero offset is refused before the edit, so that it leaves no empty step in the history.
    // OffsetSelection passes this false on.
    if (!m_stitchDesign || (offset.width == 0 && offset.height == 0))
        return false;
    SE::MoveSelection(*m_stitchDesign, offset);
    return Recorded(L"Move stitches");
}

// Needs a design, which both callers check, and leaves the recording to them. Resizing makes the
// stitches again, so their number may change and the draw range, which goes by index, is reset.
// Rescaling keeps the visibility as it is.
bool CEmbroideryStitchEditView::ResizeOrRescale(float sx, float sy, PointI anchor)
{
    if (m_resizeMode) {
        SE::ResizeSelection(*m_stitchDesign, sx, sy, anchor, kFillPatternSensitivity, kSingleStitchLength,
                            kMaxSatinStitchLength, kMaxFillStitchLength, kDensityChange);
        ResetStitchAndColorsVisibility();
    } else {
        SE::RescaleSelection(*m_stitchDesign, sx, sy, anchor);
    }
    return true;
}

bool CEmbroideryStitchEditView::ResizeSelectedStitches(float sx, float sy, PointI anchor)
{
    if (!m_stitchDesign)
        return false;
    ResizeOrRescale(sx, sy, anchor);
    return Recorded(L"Resize stitches");
}

bool CEmbroideryStitchEditView::ModifySelectedStitches(float sx, float sy, double angle)
{
    if (!m_stitchDesign)
        return false;
    const RectI r = SE::GetSelectionRectangle(*m_stitchDesign);
    // Both sides must have an extent: a single point or a level row of stitches is refused here,
    // before anything has changed.
    if (r.right <= r.left || r.bottom <= r.top)
        return false;
    // Added in 64 bits, because two large int coordinates can overflow: 2,000,000,000 +
    // 2,100,000,000 does not fit, while the half, 2,050,000,000, does. The division rounds towards
    // zero, so -3 and 0 give -1.
    const PointI centre{int((int64_t{r.left} + r.right) / 2), int((int64_t{r.top} + r.bottom) / 2)};
    // The turn comes first, so the factors act along the design's axes and not along the turned
    // selection's own: after a quarter turn, sx stretches what used to be the height. The centre
    // measured before the turn serves both steps, and one history step covers them.
    SE::RotateSelection(*m_stitchDesign, centre, angle);
    ResizeOrRescale(sx, sy, centre);
    return Recorded(L"Modify stitches");
}

// The SE:: prefix matters: inside the member, the bare name would find the member itself. The
// history texts are passed as literals because Recorded takes a plain wide string.
#define QOR_COLOUR_OPERATION(Name, Text)                                                                               \
    bool CEmbroideryStitchEditView::Name(unsigned colour)                                                              \
    {                                                                                                                  \
        if (!m_stitchDesign)                                                                                           \
            return false;                                                                                              \
        SE::Name(*m_stitchDesign, colour);                                                                             \
        return Recorded(Text);                                                                                         \
    }
QOR_COLOUR_OPERATION(MoveColourDown, L"Move colour down")
QOR_COLOUR_OPERATION(MoveColourUp, L"Move colour up")
QOR_COLOUR_OPERATION(MergeColourIntoNextColour, L"Merge colour into next colour")
QOR_COLOUR_OPERATION(MergeColourIntoPreviousColour, L"Merge colour into previous colour")
#undef QOR_COLOUR_OPERATION

std::pair<bool, uint32_t> CEmbroideryStitchEditView::FindNearestStitchPoint(PointI point)
{
    uint32_t index = 0, colour = 0;
    // The index means something only when the first value is true. A bare 0 could be taken for the
    // first stitch.
    if (!m_stitchDesign)
        return {false, 0};
    const bool found = SE::FindNearestStitchPoint(*m_stitchDesign, point, PickDistance(), index, colour, kAnyDistance);
    return {found, index};
}

std::pair<bool, uint32_t> CEmbroideryStitchEditView::FindNearestCommand(PointI point)
{
    uint32_t index = 0;
    if (!m_stitchDesign)
        return {false, 0};
    const bool found = SE::FindNearestCommand(*m_stitchDesign, point, PickDistance(), index);
    return {found, index};
}

bool CEmbroideryStitchEditView::DeleteStitchCommand(PointI point)
{
    const auto [found, index] = FindNearestCommand(point);
    // A missing design also ends here, since FindNearestCommand reports it as not found; the
    // dereference below relies on that.
    if (!found)
        return false;
    SE::DeleteCommand(*m_stitchDesign, index);
    return Recorded(L"Delete stitch command");
}

// The common path of the insertions at a clicked point. edit runs only when a stitch was found, so
// it may use m_stitchDesign without a test. It must decide before it changes anything: returning
// false skips both the history step and the frame update.
template <class Edit>
bool CEmbroideryStitchEditView::InsertAtNearest(PointI point, const wchar_t* name, const Edit& edit)
{
    const auto [found, index] = FindNearestStitchPoint(point);
    if (!found || !edit(index))
        return false;
    return Recorded(name);
}

bool CEmbroideryStitchEditView::InsertColourCommand(PointI point, Qh4::CEmbThread thread)
{
    return InsertAtNearest(point, L"Insert colour command", [&](uint32_t i) {
        SE::InsertColour(*m_stitchDesign, thread, i);
        return true;
    });
}

bool CEmbroideryStitchEditView::InsertStopCommand(PointI point, const std::wstring& message)
{
    return InsertAtNearest(point, L"Insert stop command", [&](uint32_t i) {
        SE::InsertStop(*m_stitchDesign, i, Utf16ToUtf8(message));
        return true;
    });
}

bool CEmbroideryStitchEditView::InsertTrimCommand(PointI point)
{
    return InsertAtNearest(point, L"Insert trim command", [&](uint32_t i) {
        SE::InsertTrim(*m_stitchDesign, i, false);
        return true;
    });
}

bool CEmbroideryStitchEditView::InsertTieOnCommand(PointI point)
{
    return InsertAtNearest(point, L"Insert tie-on command", [&](uint32_t i) {
        // Asked before the insertion, so a refused tie leaves the design as it was and adds no
        // history step. The tie-off does the same.
        if (!SE::CanAddTie(*m_stitchDesign, i))
            return false;
        SE::AddTieOn(*m_stitchDesign, i);
        return true;
    });
}

bool CEmbroideryStitchEditView::InsertTieOffCommand(PointI point)
{
    return InsertAtNearest(point, L"Insert tie-off command", [&](uint32_t i) {
        if (!SE::CanAddTie(*m_stitchDesign, i))
            return false;
        SE::AddTieOff(*m_stitchDesign, i);
        return true;
    });
}

// Records no step and does not update the frame, so a caller can place several points and then
// record them as one step. The index must name an existing stitch: with 5 stitches 0 to 4 pass,
// and an empty design takes none.
bool CEmbroideryStitchEditView::InsertStitchPointAtIndes(unsigned index, PointI point)
{
    if (!m_stitchDesign || !m_stitchDesign->subDesign || index >= m_stitchDesign->subDesign->GetStitchCount())
        return false;
    SE::InsertStitch(*m_stitchDesign, index, point);
    return true;
}

bool CEmbroideryStitchEditView::DeleteSelectedStitches()
{
    if (!m_stitchDesign)
        return false;
    SE::DeleteSelectedStitches(*m_stitchDesign);
    // Fewer stitches remain, so the old range could point past the end. It is reset before the
    // step is recorded, because the range is part of the design that goes into the history.
    ResetStitchAndColorsVisibility();
    return Recorded(L"Delete stitches");
}

bool CEmbroideryStitchEditView::DuplicateSelectedStitches()
{
    if (!m_stitchDesign)
        return false;
    // Taken before the selection is cleared, since it is made from the selection. It is the core's
    // plain copy, without the recreation record that the member function of the same name may add.
    std::shared_ptr<Qh4::IEmbSubDesign> copy = SE::MakeDesignFromSelection(*m_stitchDesign);
    if (!copy)
        return false;
    SE::ClearSelection(*m_stitchDesign);
    SelectionChanged();
    if (!InsertDesigns({copy}))
        return false;
    // InsertDesigns records no step of its own, so the duplicate gets its name here.
    AddUndo(L"Duplicate selection");
    ResetStitchAndColorsVisibility();
    UpdateSelectionData(true);
    return true;
}

// Adds the stitches at the end of the edited design, in the order of the list. Empty entries are
// skipped. The caller records the history step, as DuplicateSelectedStitches does.
bool CEmbroideryStitchEditView::InsertDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    if (!GetDocument() || !m_stitchDesign || !m_stitchDesign->subDesign)
        return false;
    SE::ClearSelection(*m_stitchDesign);
    SelectionChanged();
    Qh4::IEmbSubDesign& target = *m_stitchDesign->subDesign;
    for (const auto& design : designs) {
        // Only plain stitches join this design; embellishments are not its stitches.
        if (!design || design->GetType() != Qh4::EmbSubDesignType::Embroidery)
            continue;
        // Counts the colour changes met so far, to pair each with its thread: the first takes
        // colour 0, the second colour 1. With two colours and three changes, the third gets a
        // default thread instead of a read past the end. These stitches go through AddColourStitch
        // because the target needs the thread as well as the point.
        size_t colour = 0;
        design->VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned, unsigned) {
            if (stitch.stitchType == Qh4::EmbStitchType::ColourChange) {
                const Qh4::CEmbThread thread =
                    colour < design->GetColourCount() ? design->GetColour(colour) : Qh4::CEmbThread{};
                ++colour;
                target.AddColourStitch(thread, stitch.pt, true, true);
            } else {
                target.AddStitch(stitch);
            }
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
    }
    // The stitches went straight into the sub-design and not through an editing function of the
    // core, so the flag is set here.
    m_stitchDesign->canObjectsOutOfDate = true;
    ResetStitchAndColorsVisibility();
    UpdateSelectionData(true);
    return true;
}

// Selection.

void CEmbroideryStitchEditView::SelectStitchPoint(PointI point, bool add)
{
    if (!m_stitchDesign)
        return;
    // Without add, a click that hits no stitch empties the selection. With add, a miss leaves it
    // alone.
    if (!add)
        SE::ClearSelection(*m_stitchDesign);
    const auto [found, index] = FindNearestStitchPoint(point);
    if (found)
        SE::SelectVisibleStitch(*m_stitchDesign, index, true);
    SelectionChanged();
}

void CEmbroideryStitchEditView::SelectStitchRange(PointI point)
{
    if (!m_stitchDesign)
        return;
    // Nothing is cleared first: the core works from the selection as it stands, and a miss leaves
    // it unchanged.
    const auto [found, index] = FindNearestStitchPoint(point);
    if (found)
        SE::RangeSelectVisibleStitches(*m_stitchDesign, index);
    SelectionChanged();
}

void CEmbroideryStitchEditView::SelectWithRectangle(RectI rectangle)
{
    if (!m_stitchDesign)
        return;
    const auto mode = ConfigureSettings::get()->selectionMode();
    // Add keeps the selection and selects, Remove keeps it and deselects; any other mode clears it
    // and then selects, which replaces it. SelectWithPolygon makes the same choice, and the two
    // must stay in step.
    if (mode != ConfigureSettings::Add && mode != ConfigureSettings::Remove)
        SE::ClearSelection(*m_stitchDesign);
    SE::RectSelectVisibleStitches(*m_stitchDesign, rectangle, mode != ConfigureSettings::Remove);
    SelectionChanged();
}

void CEmbroideryStitchEditView::SelectWithPolygon(const PointI* points, int count)
{
    if (!m_stitchDesign)
        return;
    const auto mode = ConfigureSettings::get()->selectionMode();
    if (mode != ConfigureSettings::Add && mode != ConfigureSettings::Remove)
        SE::ClearSelection(*m_stitchDesign);
    SE::PolygonSelectVisibleStitches(*m_stitchDesign, points, count, mode != ConfigureSettings::Remove);
    SelectionChanged();
}

void CEmbroideryStitchEditView::ClearSelection()
{
    if (m_stitchDesign)
        SE::ClearSelection(*m_stitchDesign);
    // Called even without a design, so that the frame is given the empty rectangle.
    SelectionChanged();
}

void CEmbroideryStitchEditView::SelectAllVisibleStitches()
{
    if (m_stitchDesign) {
        // Without this, stitches that are selected but hidden now would stay in the selection.
        SE::ClearSelection(*m_stitchDesign);
        SE::SelectAllVisibleStitches(*m_stitchDesign);
    }
    SelectionChanged();
}

bool CEmbroideryStitchEditView::IsStitchesSelected() { return m_stitchDesign && SE::HasSelection(*m_stitchDesign); }

// Shows everything again, including colours that were hidden. To be called after any edit that
// changes the number of stitches or colours, so that range and flags fit the design.
void CEmbroideryStitchEditView::ResetStitchAndColorsVisibility()
{
    if (!m_stitchDesign || !m_stitchDesign->subDesign)
        return;
    const size_t count = m_stitchDesign->subDesign->GetStitchCount();
    // The last index is included: 5 stitches give 0 to 4. An empty design gives 0 to 0, because
    // count - 1 would wrap round to 4294967295 in 32 bits.
    m_stitchDesign->drawRange = {0, count == 0 ? 0u : uint32_t(count - 1)};
    m_stitchDesign->colourVisibility.assign(m_stitchDesign->subDesign->GetColourCount(), true);
}

} // namespace QorSoftware::EmbroideryEditing
