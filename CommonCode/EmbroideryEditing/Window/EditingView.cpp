/*
 * Takes the mouse, key, gesture and menu events of an AppKit-style view, turns window positions
 * into design points, and hands them to the current view: the stitch-edit view, the Direve view or
 * the design view. A true answer from that view leads to a redraw and often to a new hoop check.
 * EditingViewCore holds this logic and reaches its view through a host interface;
 * EmbroideryEditingView is such a host and expresses zoom and scrolling through its bounds, which
 * are in design units. CEmbroideryViewWindow gives the tools their cursor, zoom, fabric sheet and
 * menu builder. MakeEditingWindow ties window, views and document together before it sets the
 * shown area.
 */
#include "EmbroideryEditing/Window/EditingView.h"

#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/RibbonLimit.h"
#include "EmbroideryEditing/PearlsCollisions.h"
#include "EmbroideryEditing/Window/DrawContext.h"
#include "EmbroideryEditing/Window/StitchEditWindow.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/EventMonitor.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/AppliqueData.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// The tool that takes over when a tool's "finish selecting" entry is chosen.
constexpr int kBoxSelectTool = 11;

// The shown area for a rectangle: the rectangle grown on one axis to the frame's
// proportions, centred on it. Nothing for a rectangle or frame without area.
optional<AppKit::Rect> FittedBounds(const RectI& r, AppKit::Size frame)
{
    // The sides become doubles before the subtraction, so far-apart integers cannot overflow. The
    // negated comparisons below also turn away NaN.
    const double w = double(r.right) - double(r.left);
    const double h = double(r.bottom) - double(r.top);
    if (!(w > 0) || !(h > 0) || !(frame.width > 0) || !(frame.height > 0))
        return {};
    // The smaller ratio lets the whole rectangle fit. A 200 x 100 rectangle in a 400 x 400 frame
    // gives min(2, 4) = 2 and a shown area of 200 x 200, so the width is kept and the height grows
    // by 50 on each side.
    const double scale = std::min(frame.width / w, frame.height / h);
    const double shownW = frame.width / scale;
    const double shownH = frame.height / scale;
    const double cx = (double(r.left) + double(r.right)) / 2;
    const double cy = (double(r.top) + double(r.bottom)) / 2;
    return Foundation::MakeRect(cx - shownW / 2, cy - shownH / 2, shownW, shownH);
}

} // namespace

// CEmbroideryViewWindow

CEmbroideryViewWindow::CEmbroideryViewWindow(std::weak_ptr<CEmbroideryDocument> document)
    : m_document(std::move(document))
{
    // The document is held weakly, so each use has to lock it. The settings are taken once, here;
    // if the document is already gone the view keeps those it started with.
    if (auto doc = m_document.lock())
        SetEmbroiderySettings(doc->GetEmbroiderySettings());
}

void CEmbroideryViewWindow::SetCursor(cursorType type) { m_cursors.Show(type); }

bool CEmbroideryViewWindow::IsCursorSet(cursorType type) { return m_cursors.IsShown(type); }

void CEmbroideryViewWindow::ZoomInToRectangle(RectI r)
{
    // The corners may come in either order, as from a drag up or to the left. Sorted sides give a
    // size that is not negative, which the fit to the frame needs.
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    if (auto view = GetEditingView())
        view->EditingShowDesignRectangle(r);
}

float CEmbroideryViewWindow::GetCurrentZoom()
{
    // Zero stands for "no usable zoom": no view, a view outside a window, or a value that is not
    // positive and finite. Code that divides by the zoom has to test for it first, as
    // ZoomAboutCentre and DrawRibbonLimit do.
    auto view = GetEditingView();
    if (!view || !view->EditingHostView().GetWindow())
        return 0.0f;
    const float zoom = view->EditingZoom();
    return zoom > 0 && std::isfinite(zoom) ? zoom : 0.0f;
}

std::shared_ptr<AppKit::View> CEmbroideryViewWindow::GetScreenView() const
{
    auto view = GetEditingView();
    return view ? std::static_pointer_cast<AppKit::View>(view->EditingHostView().shared_from_this()) : nullptr;
}

void CEmbroideryViewWindow::Redraw()
{
    if (auto view = GetScreenView())
        view->SetNeedsDisplay(true);
}

void CEmbroideryViewWindow::OnSelectionChanged() { Redraw(); }

void CEmbroideryViewWindow::OnCurrentToolChanged() { Redraw(); }

void CEmbroideryViewWindow::AskForFabric(const Qh4::AppliqueData* current,
                                         UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer)
{
    // The sheet needs a delegate, a window to hang on and a delegate willing to make one. If one
    // of them is missing the caller still gets its answer, an empty one, before this method
    // returns.
    auto view = GetScreenView();
    auto window = view ? view->GetWindow() : nullptr;
    auto sheet = m_fabric && window ? m_fabric->MakeFabricSheet(current) : nullptr;
    if (!sheet) {
        if (answer)
            answer({});
        return;
    }
    // The delegate is held weakly while the sheet is up. If it goes away meanwhile, the sheet's
    // end counts as a cancel. The sheet itself is captured, since ChosenFabric reads the choice
    // from it.
    std::weak_ptr<IAppliqueFabricDelegate> delegate = m_fabric;
    window->BeginSheet(sheet, [delegate, sheet, answer](long code) {
        auto d = delegate.lock();
        std::shared_ptr<Qh4::AppliqueData> chosen =
            d && code == AppKit::kModalResponseOK ? d->ChosenFabric(*sheet) : nullptr;
        if (answer)
            answer(chosen ? optional<std::shared_ptr<Qh4::AppliqueData>>(chosen)
                          : optional<std::shared_ptr<Qh4::AppliqueData>>());
    });
}

void CopyAppliqueFabric(Qh4::AppliqueData& piece, const Qh4::AppliqueData& f)
{
    // Only what makes up the fabric is copied; the piece's other fields stay as they are.
    // SameAppliqueFabric compares this same set of fields, so a field added here belongs there
    // too.
    piece.type = f.type;
    piece.imageType = f.imageType;
    piece.imageData = f.imageData;
    piece.renderingSize = f.renderingSize;
    piece.fabricUUID = f.fabricUUID;
    piece.quickAppliqueColor = f.quickAppliqueColor;
    piece.quickAppliqueTexture = f.quickAppliqueTexture;
    piece.opacity = f.opacity;
}

bool SameAppliqueFabric(const Qh4::AppliqueData& a, const Qh4::AppliqueData& b)
{
    // Pictures match when both refer to the same data, when both are missing, or when their
    // contents are equal. The test for the same data comes first and spares the comparison of
    // contents; one missing picture against a present one is a difference.
    const bool samePicture = a.imageData == b.imageData || (a.imageData && b.imageData && *a.imageData == *b.imageData);
    return a.type == b.type && a.imageType == b.imageType && samePicture &&
           a.renderingSize.width == b.renderingSize.width && a.renderingSize.height == b.renderingSize.height &&
           a.fabricUUID == b.fabricUUID && a.quickAppliqueColor.red == b.quickAppliqueColor.red &&
           a.quickAppliqueColor.green == b.quickAppliqueColor.green &&
           a.quickAppliqueColor.blue == b.quickAppliqueColor.blue && a.quickAppliqueTexture == b.quickAppliqueTexture &&
           a.opacity == b.opacity;
}

void CEmbroideryViewWindow::UI_CreateApplique(std::vector<PointI>, std::vector<int>, std::shared_ptr<CEmbroidery>, int,
                                              UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer)
{
    AskForFabric(nullptr, std::move(answer));
}

void CEmbroideryViewWindow::UI_EditApplique(std::shared_ptr<Qh4::AppliqueData> applique, std::shared_ptr<CEmbroidery>,
                                            int, UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer)
{
    if (!applique) {
        if (answer)
            answer({});
        return;
    }
    // Capturing the applique keeps it alive as long as the sheet is up. The original is not
    // changed: the answer is a copy made when the sheet ends, with the chosen fabric laid over it.
    // A cancel is passed on as an empty answer.
    AskForFabric(applique.get(), [applique, answer](optional<std::shared_ptr<Qh4::AppliqueData>> fabric) {
        if (!answer)
            return;
        if (!fabric || !*fabric)
            return answer({});
        auto piece = std::make_shared<Qh4::AppliqueData>(*applique);
        CopyAppliqueFabric(*piece, **fabric);
        answer(piece);
    });
}

void CEmbroideryViewWindow::DesignColourHighLightOn(std::shared_ptr<IDesignColourHighlight> highlight, int colourIndex)
{
    if (!highlight)
        return;
    // The lit picture is made at the view's zoom, as the design is drawn.
    const auto context = MakeDrawContext(nullptr);
    if (highlight->DesignColourHighLightOn(*context, colourIndex))
        Redraw();
}

void CEmbroideryViewWindow::DesignColourHighLightOff(std::shared_ptr<IDesignColourHighlight> highlight)
{
    if (highlight && highlight->DesignColourHighLightOff())
        Redraw();
}

std::unique_ptr<CDrawContext> CEmbroideryViewWindow::MakeDrawContext(std::shared_ptr<Graphics::GraphicsContext> context)
{
    // The zoom is read once and fixed in the context, so a context serves one drawing pass and is
    // not kept across a zoom. The graphics context may be null, as for the colour highlight, which
    // passes none.
    return std::make_unique<CDrawContext>(std::move(context), GetCurrentZoom());
}

std::unique_ptr<CContextMenuBuilderWindow> CEmbroideryViewWindow::MakeContextMenuBuilder()
{
    return std::make_unique<CContextMenuBuilderWindow>(GetDocument());
}

// CContextMenuBuilderWindow

std::wstring CContextMenuBuilderWindow::GetNameForMyObjectType(unsigned) { return {}; }

bool CContextMenuBuilderWindow::LaunchCommand(CEmbroideryViewBase* view, int32_t itemId,
                                              optional<ContextMenuCommand>& chosenCommand)
{
    // An entry with a support object carries itself out. Without one, the command is handed back
    // through chosenCommand and true is returned, so the caller has to tell "done" from "still to
    // be run" by looking at chosenCommand.
    const auto launch = [&](const _Item& item, bool topMost) {
        if (item.support)
            return item.support->LaunchCommand(view, item.command, item.userData);
        chosenCommand = item.command;
        if (topMost && view && item.command == ContextMenuCommand::FinishSelecting)
            view->SetCurrentTool(kBoxSelectTool);
        return true;
    };
    // A depth-first search that looks into submenus but does not match a submenu's own id. Id 0
    // never matches, so entries without an id cannot be launched. It is a std::function because
    // the lambda has to call itself by name.
    const std::function<const _Item*(const std::vector<_Item>&)> find =
        [&](const std::vector<_Item>& items) -> const _Item* {
        for (const auto& item : items) {
            if (item.IsSubmenu()) {
                if (auto* found = find(item.children))
                    return found;
            } else if (item.itemId == itemId && itemId != 0) {
                return &item;
            }
        }
        return nullptr;
    };
    // The top-most group is searched first, so it wins if an id is present in both. The group also
    // matters to launch: finishing the selection switches the tool only from there.
    if (auto* item = find(TopMostItems()))
        return launch(*item, true);
    if (auto* item = find(MainItems()))
        return launch(*item, false);
    return false;
}

optional<CommonTypes::RectF> ContextMenuPictureRect(double width, double height)
{
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        return {};
    const double side = kContextMenuPictureSide;
    // The picture keeps its proportions and small ones are enlarged, as the scale is not capped at
    // 1. One twice as wide as high fills the full side in width and half of it in height, which
    // leaves a quarter of the side empty above and below.
    const double scale = std::min(side / width, side / height);
    const double w = width * scale, h = height * scale;
    // A sliver thinner than a pixel shows nothing.
    if (w < 1 || h < 1)
        return {};
    return CommonTypes::RectF{float((side - w) / 2), float((side - h) / 2), float(w), float(h)};
}

std::shared_ptr<Graphics::Image> ContextMenuPicture(const ICachedImage* picture)
{
    // The cast gives null both for a null picture and for another kind of cached image, so either
    // one simply leaves the menu entry without a picture.
    const auto* cached = dynamic_cast<const CCachedImage*>(picture);
    if (!cached || !cached->GetImage().BestRepresentation())
        return nullptr;
    const Graphics::SizeF size = cached->GetImage().Size();
    const auto at = ContextMenuPictureRect(size.width, size.height);
    if (!at)
        return nullptr;
    // A square bitmap of 8 bits and four samples a pixel, with alpha, so the margins around a
    // picture that is not square stay transparent.
    const int32_t side = int32_t(kContextMenuPictureSide);
    auto rep = Graphics::BitmapImageRep::Create(side, side, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    context->DrawImage(cached->GetImage(), Graphics::RectF{at->left, at->top, at->width, at->height},
                       Graphics::CompositingOperation::SourceOver, 1.0);
    // Pending drawing has to reach the bitmap before the image takes it over as its
    // representation.
    context->Flush();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{kContextMenuPictureSide, kContextMenuPictureSide});
    image->AddRepresentation(rep);
    return image;
}

const ContextMenuSelectors& DesignViewContextMenuSelectors()
{
    // The keys are numbers of ContextMenuCommand. AddMenuItems gives an entry with such a command
    // its own selector in place of the common action, so the responder chain decides who carries
    // it out.
    static const ContextMenuSelectors selectors{{2, Foundation::Sel("designProperties:")},
                                                {4, Foundation::Sel("editDesign:")}};
    return selectors;
}

int CContextMenuBuilderWindow::PopulateMenu(AppKit::Menu& menu, Foundation::Selector action,
                                            const ContextMenuSelectors& selectors, int start)
{
    // With automatic enabling on, the menu would work out the enabled states by itself and
    // override those AddMenuItems sets.
    menu.SetAutoenablesItems(false);
    // Closes the top-most group, so that a line parts it from the main items that follow.
    AddSeparator(true);
    int index = start;
    // Without main items nothing is inserted, the top-most entries included.
    if (!MainItems().empty()) {
        index = AddMenuItems(menu, TopMostItems(), action, selectors, index);
        index = AddMenuItems(menu, MainItems(), action, selectors, index);
    }
    // The index of the last inserted entry. Two entries from start 3 take places 3 and 4 and give
    // 4; with nothing inserted the result is start - 1.
    return index - 1;
}

int CContextMenuBuilderWindow::AddMenuItems(AppKit::Menu& menu, const std::vector<_Item>& items,
                                            Foundation::Selector action, const ContextMenuSelectors& selectors,
                                            int index)
{
    auto app = AppKit::Application::Shared();
    for (const auto& item : items) {
        const std::string title = Utf16ToUtf8(item.text);
        if (item.IsSeparator()) {
            menu.InsertItem(AppKit::MenuItem::SeparatorItem(), index++);
            continue;
        }
        if (item.IsSubmenu()) {
            // A submenu without a title is left out together with its children. The index does not
            // advance, so the entries after it close up without a gap.
            if (title.empty())
                continue;
            auto sub = Foundation::Make<AppKit::Menu>(title);
            sub->SetAutoenablesItems(false);
            // The children go into a menu of their own and so count from 0; the outer index moves
            // by one for the whole submenu.
            AddMenuItems(*sub, item.children, action, selectors, 0);
            auto entry = Foundation::Make<AppKit::MenuItem>(title, Foundation::Selector());
            entry->SetSubmenu(sub);
            menu.InsertItem(entry, index++);
            continue;
        }
        Foundation::Selector sent = action;
        if (item.command)
            if (const auto it = selectors.find(int32_t(*item.command)); it != selectors.end())
                sent = it->second;
        auto entry = Foundation::Make<AppKit::MenuItem>(title, sent);
        // The tag is the entry's way back: the action handler reads it and finds the item again by
        // this id.
        entry->SetTag(item.itemId);
        entry->SetState(item.checked ? 1 : 0);
        if (auto picture = ContextMenuPicture(item.image.get()))
            entry->SetImage(std::move(picture));
        // The adjustment works on a copy, as the builder's items are const here. An entry that
        // turns out disabled loses its launching action as well as its enabled state.
        auto shown = item;
        AdjustMenuItemEnableState(shown, m_document);
        if (!shown.enabled) {
            entry->SetEnabled(false);
            entry->SetAction(Foundation::Sel(kContextMenuNotAvailableAction));
        } else if (sent != action && app && !app->TargetForAction(sent)) {
            // Nobody in the chain carries it out yet.
            entry->SetEnabled(false);
        }
        menu.InsertItem(entry, index++);
    }
    return index;
}

// EmbroideryEditingView

void EmbroideryEditingView::Describe(Foundation::ClassBuilder<EmbroideryEditingView>& c)
{
    // These names tie selectors to handlers, so "contextMenuAction:" must match the selector
    // MenuForEvent puts into its entries. A sender that is not a menu item is ignored. "delete:"
    // ends in the same method as the Delete key.
    c.Action("contextMenuAction:",
             [](EmbroideryEditingView& v, const std::shared_ptr<Foundation::Object>& sender) {
                 if (auto item = std::dynamic_pointer_cast<AppKit::MenuItem>(sender))
                     v.ContextMenuAction(item->Tag());
             })
        .Action("contextMenuHandlesAction:",
                [](EmbroideryEditingView& v, const std::shared_ptr<Foundation::Object>& sender) {
                    if (auto item = std::dynamic_pointer_cast<AppKit::MenuItem>(sender))
                        v.ContextMenuHandlesAction(item->Tag());
                })
        .Action("delete:", [](EmbroideryEditingView& v, const std::shared_ptr<Foundation::Object>&) {
            v.DeleteAction();
        });
}

// The core is given a reference to this view while the view is still under construction, so the
// core's constructor may store the host but must not call it. As a member, the core ends with the
// view.
EmbroideryEditingView::EmbroideryEditingView(AppKit::Rect frame, std::shared_ptr<CEmbroideryViewWindow> designView)
    : View(frame), m_core(*this, std::move(designView))
{
}

EmbroideryEditingView::~EmbroideryEditingView() = default;

EditingViewCore::EditingViewCore(IEditingViewHost& host, std::shared_ptr<CEmbroideryViewWindow> designView)
    : m_host(host), m_design(std::move(designView)),
      m_ownGestures([this](CommonTypes::PointI p, std::shared_ptr<IBaseElement>& hit) -> int32_t {
          // The hit test for the core's own gestures: it asks the current selection for its
          // tracker code at the point, at the zoom of the moment. Any code but 0 reports the
          // selection as hit; InsideAt then accepts only code 1.
          auto selection = m_design->GetCurrentSelection();
          if (!selection)
              return 0;
          const ExtendedEnum code = selection->GetTrackerPoints(p, m_design->GetCurrentZoom(), true);
          if (code.Value() != 0)
              hit = selection;
          return int32_t(code.Value());
      })
{
}

EditingViewCore::~EditingViewCore()
{
    // The timer and the key monitor both call back into this core, so they are taken down with it.
    if (m_autoScroll)
        m_autoScroll->Invalidate();
    AppKit::RemoveMonitor(m_keyMonitor);
}

void EditingViewCore::InstallKeyMonitor(std::function<void()> changed)
{
    // The callback is replaced on every call, while the monitor is installed only once. Another
    // call therefore changes what happens after a key without the tools hearing each key twice.
    m_keyChanged = std::move(changed);
    if (m_keyMonitor)
        return;
    // The core lives as long as its view.
    std::weak_ptr<Foundation::Object> weak = m_host.EditingHostView().shared_from_this();
    // The monitor sees a key before the window passes it on and returns the event unchanged, so
    // normal handling still follows. KeyDown and KeyUp leave the tool keys alone once a monitor
    // exists, or a tool would get them twice. A callback takes the place of Refresh(true), and
    // with it of the hoop check.
    m_keyMonitor = AppKit::AddLocalMonitorForEvents(
        AppKit::EventMask(AppKit::EventType::KeyDown) | AppKit::EventMask(AppKit::EventType::KeyUp),
        [weak, this](const AppKit::Event& e) {
            if (auto view = weak.lock(); view && MonitoredKey(e)) {
                if (m_keyChanged)
                    m_keyChanged();
                else
                    Refresh(true);
                m_host.EditingHostView().SetNeedsDisplay(true);
            }
            return std::optional<AppKit::Event>(e);
        });
}

bool EditingViewCore::MonitoredKey(const AppKit::Event& e)
{
    auto window = m_host.EditingHostView().GetWindow();
    auto app = AppKit::Application::Shared();
    // A local monitor hears the keys of the whole application. Without these tests an arrow key or
    // Return meant for another window, a sheet or a modal dialog would also act on the design.
    if (!window || !window->IsKeyWindow() || window->AttachedSheet() || (app && app->ModalWindow()))
        return false;
    const auto key = KeyOf(e.keyCode);
    if (!key)
        return false;
    return e.type == AppKit::EventType::KeyDown ? CurrentView().OnKeyDown(*key, 1, ModifiersOf(e))
                                                : CurrentView().OnKeyUp(*key, 1, ModifiersOf(e));
}

void EditingViewCore::MouseExited()
{
    // A tool's cursor would otherwise stay on outside the view. The arrow is set only if another
    // cursor is showing.
    auto arrow = AppKit::Cursor::Arrow();
    if (AppKit::Cursor::Current() != arrow)
        arrow->Set();
}

void EmbroideryEditingView::ShowDesignRectangle(RectI rectangle)
{
    // The bounds take the frame's proportions, so both axes have the same scale; EditingZoom
    // relies on this when it looks at the width alone. If nothing fits, the shown area stays as it
    // was.
    if (auto bounds = FittedBounds(rectangle, Frame().size)) {
        SetBounds(*bounds);
        SetNeedsDisplay(true);
    }
}

optional<PointI> EmbroideryEditingView::DesignPoint(AppKit::Point inWindow) const
{
    // A null view stands for the window's coordinates. As the bounds are in design units, the
    // converted point is already a design point.
    const AppKit::Point p = ConvertPointFromView(inWindow, nullptr);
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return {};
    // The clamp comes before the cast, because converting a double outside the range of int32_t is
    // undefined. Rounding goes to the nearest unit, halves away from zero: 12.6 becomes 13 and
    // -2.5 becomes -3.
    const auto coordinate = [](double v) {
        const double limit = kMaxEditingCoordinate;
        return int32_t(std::round(std::clamp(v, -limit, limit)));
    };
    return PointI{coordinate(p.x), coordinate(p.y)};
}

ModifiersFlag EditingViewCore::ModifiersOf(const AppKit::Event& e)
{
    // Only Shift, Option and Command reach the tools; other modifier keys are dropped.
    return ModifiersFlag::FromKeys((e.modifierFlags & AppKit::kShiftKeyMask) != 0,
                                   (e.modifierFlags & AppKit::kAlternateKeyMask) != 0,
                                   (e.modifierFlags & AppKit::kCommandKeyMask) != 0);
}

optional<KeyFlag> EditingViewCore::KeyOf(uint16_t keyCode)
{
    // The Delete keys are not in this table, as KeyDown and KeyUp deal with them before they ask
    // it.
    switch (keyCode) {
    case AppKit::KeyCode::kLeftArrow:
        return KeyFlag::LeftArrow;
    case AppKit::KeyCode::kRightArrow:
        return KeyFlag::RightArrow;
    case AppKit::KeyCode::kUpArrow:
        return KeyFlag::UpArrow;
    case AppKit::KeyCode::kDownArrow:
        return KeyFlag::DownArrow;
    case AppKit::KeyCode::kReturn:
        return KeyFlag::Return;
    default:
        return {};
    }
}

void EditingViewCore::Refresh(bool inHoop)
{
    m_host.EditingHostView().SetNeedsDisplay(true);
    // The hoop check can be left out for steps in the middle of an action: a press or a drag
    // passes false, and the release passes true.
    if (!inHoop)
        return;
    if (auto document = m_design->GetDocument())
        document->UpdateInHoop();
}

void EditingViewCore::MouseDown(const AppKit::Event& e)
{
    // Set before the early return, so the flag follows the button itself and not what the tools
    // make of the press. AutoScrollCheck reads it.
    m_buttonDown = true;
    // The second press of a double click reaches no tool of the design view.
    if (e.clickCount == 2 && !m_stitchEdit)
        return;
    const auto p = m_host.EditingDesignPoint(e.locationInWindow);
    if (p && CurrentView().OnLButtonDown(ModifiersOf(e), *p)) {
        if (m_toolsChanged)
            m_toolsChanged();
        Refresh(false);
    }
}

void EditingViewCore::MouseDragged(const AppKit::Event& e)
{
    const auto p = m_host.EditingDesignPoint(e.locationInWindow);
    if (!p)
        return;
    // Kept in window coordinates on purpose: while the design scrolls under a resting pointer, the
    // window point stays and the design point changes. AutoScrollCheck converts it anew after each
    // step.
    m_lastDragInWindow = e.locationInWindow;
    m_lastDragFlags = ModifiersOf(e);
    if (CurrentView().OnMouseMove(m_lastDragFlags, *p))
        Refresh(false);
    ScheduleAutoScroll();
}

void EditingViewCore::MouseUp(const AppKit::Event& e)
{
    // The flag is cleared and the timer stopped before anything can return early; otherwise the
    // design could go on scrolling after the release.
    m_buttonDown = false;
    if (m_autoScroll)
        m_autoScroll->Invalidate();
    const auto p = m_host.EditingDesignPoint(e.locationInWindow);
    if (!p)
        return;
    // In the design or Direve view a double click arrives as down, up, double click: its second
    // press was dropped in MouseDown and its second release becomes the double click. The
    // stitch-edit view gets two plain pairs of down and up instead.
    const bool doubleClick = e.clickCount == 2 && !m_stitchEdit;
    const bool changed = doubleClick ? CurrentView().OnLButtonDblClick(ModifiersOf(e), *p)
                                     : CurrentView().OnLButtonUp(ModifiersOf(e), *p);
    if (!changed)
        return;
    if (m_toolsChanged)
        m_toolsChanged();
    Refresh(true);
}

void EditingViewCore::MouseMoved(const AppKit::Event& e)
{
    const auto p = m_host.EditingDesignPoint(e.locationInWindow);
    if (p && CurrentView().OnMouseMove(ModifiersOf(e), *p))
        Refresh(true);
}

void EditingViewCore::RightMouseUp(const AppKit::Event& e)
{
    const auto p = m_host.EditingDesignPoint(e.locationInWindow);
    if (p && CurrentView().OnRButtonUp(ModifiersOf(e), *p))
        Refresh(true);
}

bool EditingViewCore::KeyDown(const AppKit::Event& e)
{
    // The Delete keys are handled here whether or not a monitor is installed, since the monitor
    // passes over them. They count as used even if nothing was deleted, so the press does not
    // travel up the responder chain.
    if (e.keyCode == AppKit::KeyCode::kDelete || e.keyCode == AppKit::KeyCode::kForwardDelete) {
        DeleteAction();
        return true;
    }
    const auto key = KeyOf(e.keyCode);
    // With the monitor the tools had the key already.
    if (!key || m_keyMonitor)
        return false;
    if (CurrentView().OnKeyDown(*key, 1, ModifiersOf(e)))
        Refresh(true);
    return true;
}

bool EditingViewCore::KeyUp(const AppKit::Event& e)
{
    // The press was used by KeyDown, so its release is used up here as well.
    if (e.keyCode == AppKit::KeyCode::kDelete || e.keyCode == AppKit::KeyCode::kForwardDelete)
        return true;
    const auto key = KeyOf(e.keyCode);
    if (!key || m_keyMonitor)
        return false;
    if (CurrentView().OnKeyUp(*key, 1, ModifiersOf(e)))
        Refresh(true);
    return true;
}

void EmbroideryEditingView::KeyDown(const AppKit::Event& e)
{
    // False means the core had no use for the key, and the base class then passes it along the
    // responder chain.
    if (!m_core.KeyDown(e))
        View::KeyDown(e);
}

void EmbroideryEditingView::KeyUp(const AppKit::Event& e)
{
    if (!m_core.KeyUp(e))
        View::KeyUp(e);
}

void EmbroideryEditingView::SetZoomLimits(float minimum, float maximum)
{
    // A bad pair is refused as a whole and the old limits stay. ZoomAboutCentre depends on both
    // rules: std::clamp needs minimum <= maximum, and a positive minimum keeps its divisor above
    // zero.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum > 0) || !(maximum >= minimum))
        return;
    m_zoomMin = minimum;
    m_zoomMax = maximum;
}

std::shared_ptr<IBaseElement> SelectionGestures::InsideAt(CommonTypes::PointI point) const
{
    std::shared_ptr<IBaseElement> hit;
    // The hit test also fills in the element for other codes; only code 1 lets a gesture take hold
    // of it.
    return m_hit && m_hit(point, hit) == 1 ? hit : nullptr;
}

bool SelectionGestures::ScaleSelectedDesign(double magnification, CommonTypes::PointI point)
{
    // Dropped first, so the element is set only if the latest step succeeded, and
    // EndScaleSelectedDesign has nothing to end after a refused one.
    m_gestureElement.reset();
    // The magnification is the change since the last event: 0.05 scales by 1.05 and -0.2 by 0.8.
    // At -1 or below the factor is no longer positive and the step is refused.
    const double factor = 1.0 + magnification;
    auto resizable = std::dynamic_pointer_cast<IResizableDesignElement>(InsideAt(point));
    // A factor the engine cannot use keeps the design as it is.
    if (!resizable || !std::isfinite(factor) || !(factor > 0) || !resizable->ScaleOperation(float(factor)))
        return false;
    m_gestureElement = resizable;
    return true;
}

bool SelectionGestures::RotateSelectedDesign(double degrees, CommonTypes::PointI point)
{
    auto selection = InsideAt(point);
    auto rotatable = std::dynamic_pointer_cast<IRotatableDesignElement>(selection);
    if (!rotatable || !std::isfinite(degrees))
        return false;
    // The product in double, then a float, as the factor was made for.
    const float angle = rotatable->GetRotationRadians() + float(degrees * kGestureDegreesToRadians);
    if (!std::isfinite(angle))
        return false;
    // The angle handed over is the whole rotation, the present one plus this step, and not the
    // step alone. The element is then updated through the selection pointer, as the rotatable
    // interface is only one side of it.
    rotatable->SetRotateAngle(angle, nullptr);
    selection->UpdateElement();
    return true;
}

bool SelectionGestures::EndScaleSelectedDesign()
{
    // The element is released once its scaling has ended, so a second call does nothing and
    // returns false.
    if (!m_gestureElement)
        return false;
    m_gestureElement->EndScaleOp();
    m_gestureElement.reset();
    return true;
}

optional<CommonTypes::PointI> EditingViewCore::GesturePoint(AppKit::Point inWindow) const
{
    // Gestures act on a selection only in the design view. In the stitch-edit and Direve views
    // there is no point, so a pinch zooms and a rotation does nothing.
    if (&CurrentView() != static_cast<CEmbroideryViewBase*>(m_design.get()))
        return {};
    return m_host.EditingDesignPoint(inWindow);
}

ISelectionGestureTarget& EditingViewCore::Gestures()
{
    // The target is held by the window's controller for as long as the view shows it.
    const auto target = m_gestureTarget.lock();
    return target ? *target : static_cast<ISelectionGestureTarget&>(m_ownGestures);
}

void EditingViewCore::MagnifyWithEvent(const AppKit::Event& e)
{
    // The first step that takes hold decides the kind of the whole gesture. A pinch that began on
    // the design never turns into a zoom, even if a later step fails; one that began as a zoom
    // does not start to scale a design that comes under the pointer.
    if (m_gesture == Gesture::None || m_gesture == Gesture::Scaling) {
        const auto p = GesturePoint(e.locationInWindow);
        if (p && Gestures().ScaleSelectedDesign(e.magnification, *p)) {
            m_gesture = Gesture::Scaling;
            m_host.EditingHostView().SetNeedsDisplay(true);
            return;
        }
    }
    if (m_gesture != Gesture::None && m_gesture != Gesture::Zooming)
        return;
    m_gesture = Gesture::Zooming;
    // Each event multiplies the present zoom: 2.0 with a magnification of 0.1 asks for 2.2. The
    // host may limit what is asked.
    m_host.EditingZoomAboutCentre(double(m_design->GetCurrentZoom()) * (1.0 + e.magnification));
}

void EmbroideryEditingView::ZoomAboutCentre(double wanted)
{
    const float zoom = DesignView()->GetCurrentZoom();
    if (!(zoom > 0) || !std::isfinite(wanted))
        return;
    // Zoom is frame size over bounds size, so the bounds shrink as the zoom grows. Going from 1 to
    // 2 gives a scale of 0.5, and bounds of 400 x 300 become 200 x 150 around the same centre. A
    // wanted value of zero or less ends at the lower limit.
    const double next = std::clamp(wanted, double(m_zoomMin), double(m_zoomMax));
    const AppKit::Rect b = Bounds();
    const double scale = double(zoom) / next;
    const double cx = b.origin.x + b.size.width / 2, cy = b.origin.y + b.size.height / 2;
    const double w = b.size.width * scale, h = b.size.height * scale;
    SetBounds(Foundation::MakeRect(cx - w / 2, cy - h / 2, w, h));
    SetNeedsDisplay(true);
}

void EditingViewCore::RotateWithEvent(const AppKit::Event& e)
{
    // A rotation cannot begin during a scaling or a zoom. The gesture counts as a rotation only
    // after a step has succeeded, so a twist beside the design leaves no undo entry.
    if (m_gesture != Gesture::None && m_gesture != Gesture::Rotating)
        return;
    const auto p = GesturePoint(e.locationInWindow);
    if (!p || !Gestures().RotateSelectedDesign(e.rotation, *p))
        return;
    m_gesture = Gesture::Rotating;
    m_host.EditingHostView().SetNeedsDisplay(true);
}

void EditingViewCore::EndGestureWithEvent(const AppKit::Event&)
{
    // The state is cleared first, so the next gesture starts fresh whichever way this one ends.
    // The scaling is then closed before the undo entry is added. The whole gesture makes one
    // entry, not one per event, and a zoom makes none.
    const Gesture ended = m_gesture;
    m_gesture = Gesture::None;
    if (ended == Gesture::Scaling)
        Gestures().EndScaleSelectedDesign();
    if (ended != Gesture::Scaling && ended != Gesture::Rotating)
        return;
    if (auto document = m_design->GetDocument()) {
        document->AddUndo(ended == Gesture::Scaling ? kGestureScaleUndoName : kGestureRotateUndoName, false);
        document->UpdateInHoop();
    }
    Refresh(true);
}

void EditingViewCore::DeleteAction()
{
    if (CurrentView().OnDeletePressed())
        Refresh(true);
}

std::shared_ptr<AppKit::Menu> EditingViewCore::MenuForEvent(const AppKit::Event&)
{
    auto menu = Foundation::Make<AppKit::Menu>("Context");
    // The leading items go in first, and not in stitch-edit mode. A null result means that no menu
    // is to appear.
    if (m_leadingMenuItems && !m_stitchEdit)
        m_leadingMenuItems(*menu);
    const auto built = m_design->MakeContextMenuBuilder();
    CContextMenuBuilderWindow& builder = *built;
    if (!CurrentView().BuildContextMenu(builder))
        return menu->Items().empty() ? nullptr : menu;
    builder.AddSeparator(false);
    // Parts the leading items from the built ones. If the builder then adds nothing, this
    // separator is last in the menu and the loop below takes it away. The start index is the
    // present item count, so the built entries follow on.
    if (!menu->Items().empty())
        menu->AddItem(AppKit::MenuItem::SeparatorItem());
    builder.PopulateMenu(*menu, Foundation::Sel("contextMenuAction:"), DesignViewContextMenuSelectors(),
                         int(menu->Items().size()));
    // The closing separators of the two groups end nothing.
    while (!menu->Items().empty() && menu->Items().back()->IsSeparatorItem())
        menu->RemoveItem(menu->Items().back());
    return menu->Items().empty() ? nullptr : menu;
}

void EditingViewCore::ContextMenuAction(int64_t itemId)
{
    // The tag is 64 bits wide but the builder's ids are int32_t, and 0 never names an entry, so
    // anything else is refused before the casts.
    if (itemId <= 0 || itemId > INT32_MAX)
        return;
    // A greyed entry does nothing, however it was chosen.
    {
        // The menu is built anew to judge the entry by the state of the document now, not when the
        // menu was opened. An id not found here is not stopped; LaunchCommand below looks for it
        // itself.
        const auto shownBuilder = m_design->MakeContextMenuBuilder();
        CContextMenuBuilderWindow& shown = *shownBuilder;
        CurrentView().BuildContextMenu(shown);
        if (const auto* item = shown.FindItem(int32_t(itemId))) {
            auto adjusted = *item;
            AdjustMenuItemEnableState(adjusted, m_design->GetDocument());
            if (!adjusted.enabled)
                return;
        }
    }
    const auto launching = m_design->MakeContextMenuBuilder();
    optional<ContextMenuCommand> command;
    const bool launched = CurrentView().LaunchCommand(*launching, int(itemId), command);
    // Launched without a command handed back means the entry did its own work, which counts as a
    // change. With a command, the document's answer decides.
    bool changed = launched && !command;
    // A command handed back in stitch-edit mode is not the document's to run.
    if (command && m_stitchEdit)
        changed = true;
    else if (command)
        if (auto document = m_design->GetDocument())
            changed = document->HandleMenuCommand(*command) || changed;
    if (!changed)
        return;
    if (m_toolsChanged)
        m_toolsChanged();
    Refresh(true);
}

void EditingViewCore::ContextMenuHandlesAction(int64_t itemId)
{
    if (itemId <= 0 || itemId > INT32_MAX)
        return;
    const auto builder = m_design->MakeContextMenuBuilder();
    optional<ContextMenuCommand> command;
    // Runs like ContextMenuAction but through the current view's handles commands, without the
    // check for greyed entries. A command handed back goes to the document in every mode.
    bool changed = CurrentView().LaunchHandlesCommand(*builder, int(itemId), command) && !command;
    if (command)
        if (auto document = m_design->GetDocument())
            changed = document->HandleMenuCommand(*command) || changed;
    if (!changed)
        return;
    if (m_toolsChanged)
        m_toolsChanged();
    Refresh(true);
}

void EditingViewCore::UpdateTrackingAreas()
{
    AppKit::View& view = m_host.EditingHostView();
    // The old area goes first, or the view would get each event once for every area left behind.
    // With kTrackingInVisibleRect the area follows the visible part of the view, and
    // kTrackingActiveInActiveApp reports moves even while another window of the application is
    // key.
    if (m_tracking)
        view.RemoveTrackingArea(m_tracking);
    m_tracking = Foundation::Make<AppKit::TrackingArea>(
        view.Bounds(),
        AppKit::kTrackingMouseEnteredAndExited | AppKit::kTrackingMouseMoved | AppKit::kTrackingActiveInActiveApp |
            AppKit::kTrackingInVisibleRect,
        std::static_pointer_cast<AppKit::Responder>(view.shared_from_this()));
    view.AddTrackingArea(m_tracking);
}

void EditingViewCore::ScheduleAutoScroll()
{
    // Drag events come in quick succession, so a timer still waiting is left to run; at most one
    // is pending.
    if (m_autoScroll && m_autoScroll->IsValid())
        return;
    std::weak_ptr<Foundation::Object> weak = m_host.EditingHostView().shared_from_this();
    // It fires once, and AutoScrollCheck asks for the next one as long as it is needed. The common
    // modes let it fire during mouse tracking too, which is when it matters.
    m_autoScroll = Foundation::Timer::Scheduled(
        kAutoScrollDelay, false,
        [weak, this](Foundation::Timer&) {
            if (auto alive = weak.lock())
                AutoScrollCheck();
        },
        Foundation::kCommonModes);
}

// While the button is held outside the shown area, the design follows the pointer and
// the tool hears of the point now under it.
void EditingViewCore::AutoScrollCheck()
{
    if (!m_buttonDown || !m_host.EditingHostView().GetWindow())
        return;
    // The distance past the edge, in window units, is the size of the step, so the design moves
    // faster the farther out the pointer is. With the pointer 30 beyond the right edge dx is 30;
    // inside the area both stay 0 and the chain of timers ends.
    const AppKit::Rect shown = m_host.EditingShownInWindow();
    const AppKit::Point at = m_lastDragInWindow;
    double dx = 0, dy = 0;
    if (at.x < shown.origin.x)
        dx = at.x - shown.origin.x;
    else if (at.x > shown.origin.x + shown.size.width)
        dx = at.x - (shown.origin.x + shown.size.width);
    if (at.y < shown.origin.y)
        dy = at.y - shown.origin.y;
    else if (at.y > shown.origin.y + shown.size.height)
        dy = at.y - (shown.origin.y + shown.size.height);
    const float zoom = m_design->GetCurrentZoom();
    if ((dx == 0 && dy == 0) || !(zoom > 0))
        return;
    m_host.EditingScrollBy(dx, dy);
    // After the scroll the same window point lies over another design point. The tool is told with
    // the modifiers of the last drag, as no new event brings any.
    if (const auto p = m_host.EditingDesignPoint(at))
        CurrentView().OnMouseMove(m_lastDragFlags, *p);
    m_host.EditingHostView().SetNeedsDisplay(true);
    ScheduleAutoScroll();
}

void EmbroideryEditingView::DrawRect(const AppKit::Rect& dirty, Graphics::GraphicsContext& context)
{
    context.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height},
                     Graphics::Color{1, 1, 1, 1}, Graphics::CompositingOperation::SourceOver);
    // Only the dirty part is painted white, but the core is given the full bounds as the shown
    // area.
    m_core.Draw(context, Bounds());
}

float EmbroideryEditingView::EditingZoom() const
{
    // A frame 400 wide that shows 200 design units has a zoom of 2. Bounds without width make the
    // quotient infinite or NaN, which is caught below and reported as 0.
    const double shown = Bounds().size.width;
    const double zoom = Frame().size.width / shown;
    return shown > 0 && std::isfinite(zoom) ? float(zoom) : 0.0f;
}

AppKit::Rect EmbroideryEditingView::EditingShownInWindow() const { return ConvertRectToView(Bounds(), nullptr); }

void EmbroideryEditingView::EditingScrollBy(double dx, double dy)
{
    const float zoom = EditingZoom();
    if (!(zoom > 0))
        return;
    AppKit::Rect bounds = Bounds();
    // The step comes in window units and the bounds are in design units: 30 at a zoom of 2 moves
    // the shown area by 15.
    bounds.origin.x += dx / zoom;
    bounds.origin.y += dy / zoom;
    SetBounds(bounds);
}

void EditingViewCore::SetWorkAreaPainter(std::shared_ptr<IWorkAreaPainter> painter)
{
    m_painter = std::move(painter);
    m_host.EditingHostView().SetNeedsDisplay(true);
}

void EditingViewCore::Draw(Graphics::GraphicsContext& context, const AppKit::Rect& shown)
{
    // Held for the pass: a painter replaced while drawing stays alive until it ends.
    const auto painter = m_stitchEdit ? nullptr : m_painter;
    // The calls below follow the order of painting: the work area under the design, then the
    // current view, then the marks on top. Stitch-edit mode has no painter and leaves early.
    if (painter)
        painter->DrawUnder(context, shown, m_design->GetCurrentZoom());
    const auto made = m_design->MakeDrawContext(context.shared_from_this());
    CDrawContext& draw = *made;
    if (m_stitchEdit) {
        // The other designs behind, the design under edit, then the frame and the tool.
        m_stitchEdit->DrawGhostDesigns(draw, context);
        m_stitchEdit->DrawEditedDesign(draw);
        m_stitchEdit->OnDraw(draw);
        return;
    }
    CurrentView().OnDraw(draw);
    // The marks of the design view's own tools; the Direve view draws its own preview.
    if (&CurrentView() != static_cast<CEmbroideryViewBase*>(m_design.get()))
        return;
    const float zoom = m_design->GetCurrentZoom();
    if (auto list = m_design->GetDesignList())
        DrawPearlsCollisions(draw, *list, zoom);
    // A painter takes over everything above the design; the ribbon limit is drawn from here only
    // when there is none.
    if (painter)
        painter->DrawOver(context, draw, zoom);
    else
        DrawRibbonLimit(draw, zoom);
}

namespace {

// The large special-purpose hoops that show no ribbon limit; none is known yet.
bool HoopWithoutRibbonLimit(const Hoops::HoopRef&) { return false; }

} // namespace

void EditingViewCore::DrawRibbonLimit(IDrawContext& draw, float zoom)
{
    auto document = m_design->GetDocument();
    const auto hoop = document ? document->GetHoop() : optional<Hoops::HoopRef>();
    if (!hoop || HoopWithoutRibbonLimit(*hoop) || !std::isfinite(zoom) || zoom <= 0.0f)
        return;
    auto list = m_design->GetDesignList();
    // The input holds a plain pointer to the design list, so the local list has to stay alive
    // until the drawables are made. The tool is looked up only if the callback is called.
    GetRibbonDrawablesInput input{*hoop, list.get(), [this] { return m_design->GetCurrentTool().get(); }};
    const auto drawables = MaybeGetRibbonDrawables(input);
    if (!drawables || drawables->outline.empty())
        return;
    // A closed path of straight segments through the corners.
    std::vector<CommonTypes::PointF> path;
    const auto at = [](CommonTypes::PointI p) { return CommonTypes::PointF{float(p.x), float(p.y)}; };
    // The start point is followed by three points for each segment. With the control points on the
    // segment's ends the curve is a straight line. The index wraps with %, so the last segment
    // returns to the first corner: four corners give 1 + 4 * 3 = 13 points.
    path.push_back(at(drawables->outline.front()));
    for (size_t i = 1; i <= drawables->outline.size(); ++i) {
        const auto from = path.back();
        const auto to = at(drawables->outline[i % drawables->outline.size()]);
        path.insert(path.end(), {from, to, to});
    }
    const auto& c = drawables->colour;
    const IDrawContext::dcRGBA colour{float(c.red) / 255.0f, float(c.green) / 255.0f, float(c.blue) / 255.0f, 1.0f};
    // Dividing by the zoom keeps the line equally wide on screen: a width of 2 at a zoom of 4 is
    // drawn 0.5 design units wide.
    draw.DrawPolyCubicBezier(path, path.size(), colour, drawables->lineWidth / zoom, {}, true, false, {});
}

// CEditingWindowDocument

CEmbroideryViewBase& EditingViewCore::CurrentView() const
{
    // Stitch edit comes before Direve, and Direve before the design view. The handlers ask here
    // each time instead of keeping the reference, since a change of mode can release the view it
    // points to.
    if (m_stitchEdit)
        return *m_stitchEdit;
    if (m_direve)
        return *m_direve;
    return *m_design;
}

void EditingViewCore::SetStitchEditView(std::shared_ptr<CEmbroideryStEditViewOSX> view)
{
    // A null view ends stitch-edit mode, and CurrentView falls back to the Direve or the design
    // view.
    m_stitchEdit = std::move(view);
    m_host.EditingHostView().SetNeedsDisplay(true);
}

bool EditingViewCore::DirevePreview(const DireveProperties& properties)
{
    // The Direve view is made at the first preview and reused by later ones, so changed properties
    // do not start it over. From here on it is the current view, even if the preview could not be
    // made.
    if (!m_direve) {
        m_direve = std::make_shared<CDireveViewWindow>(m_design);
        if (auto document = std::dynamic_pointer_cast<CEditingWindowDocument>(m_design->GetDocument()))
            document->SetDireveView(m_direve);
    }
    const bool made = m_direve->Preview(properties);
    m_host.EditingHostView().SetNeedsDisplay(true);
    return made;
}

bool EditingViewCore::DireveFinish(const DireveProperties& properties)
{
    // A failed finish leaves the preview in place, so the user can change the properties and try
    // again. After a success the Direve view is dropped first, so the refresh shows the design
    // view.
    if (!m_direve || !m_direve->Finish(properties))
        return false;
    DireveCancel();
    Refresh(true);
    return true;
}

void EditingViewCore::DireveCancel()
{
    m_direve.reset();
    m_host.EditingHostView().SetNeedsDisplay(true);
}

std::shared_ptr<IBaseElement> CEditingWindowDocument::GetCurrentSelection()
{
    // The document refers to its view weakly; once the view is gone there is no selection.
    auto view = m_view.lock();
    return view ? view->GetCurrentSelection() : nullptr;
}

EditingWindow MakeEditingWindow(const std::shared_ptr<CEditingWindowDocument>& document, AppKit::Rect frame,
                                std::shared_ptr<CEmbroideryViewWindow> designView)
{
    EditingWindow w;
    w.window = Foundation::Make<AppKit::Window>(frame);
    auto design = designView ? std::move(designView) : std::make_shared<CEmbroideryViewWindow>(document);
    // The frame's origin places the window on the screen; the view inside starts at 0, 0 and takes
    // only the size.
    const AppKit::Rect content = Foundation::MakeRect(0, 0, frame.size.width, frame.size.height);
    w.view = Foundation::Make<EmbroideryEditingView>(content, design);
    w.view->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    // The design view has to exist before the editing view, which is built on it, so the link back
    // is made here afterwards. Until then GetCurrentZoom gives 0.
    design->SetEditingView(w.view);
    document->SetView(design);
    document->SetUndoWindow(w.window);
    w.window->ContentView()->AddSubview(w.view);
    // Makes the view the first to receive keys, so they work without a click into it.
    w.window->MakeFirstResponder(w.view);

    RectI shown{-kDefaultEditingHalfSide, -kDefaultEditingHalfSide, kDefaultEditingHalfSide, kDefaultEditingHalfSide};
    if (auto list = document->GetDesignList()) {
        // The first rectangle is taken as it is and only later ones are merged. Merging it with
        // the starting value too would pull the area towards that value: from 0, a design between
        // 100 and 200 would show as 0 to 200.
        RectI all;
        bool any = false;
        list->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
            if (!e)
                return true;
            const RectI r = e->GetDisplayRectangle();
            all = any ? RectI{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                              std::max(all.bottom, r.bottom)}
                      : r;
            any = true;
            return true;
        });
        // Designs whose common rectangle has no width or no height keep the default square, as the
        // fit to the frame would refuse such a rectangle.
        if (any && all.right > all.left && all.bottom > all.top)
            shown = all;
    }
    w.view->ShowDesignRectangle(shown);
    return w;
}

} // namespace QorSoftware::EmbroideryEditing
