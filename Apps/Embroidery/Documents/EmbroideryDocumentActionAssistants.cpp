// The design-generating assistants opened over the document window and what their
// results do to the project, and the quick-create and photo-stitch rectangles.
#include "Apps/Embroidery/Documents/EditorAssistantSheets.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "Localization/ProgramStrings.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/DesignAssistants/Endless/EndlessAssistant.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MonogramAssistant.h"
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopWC.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockAssistant.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculpt.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/ZizidUzavevAssistant.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/ZadurUvoduzAssistant.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::CDesignElementList;
using EmbroideryEditing::IBaseElement;
using EmbroideryEditing::IDesignElement;
using Localization::ProgramLocalizedString;

namespace {

constexpr uint32_t kAlignmentStitchColour = 0x808080;
// A rectangle for the photo-stitch assistant is at least 20 mm on each side.
constexpr double kMinPortraitSide = 200;
// The rectangle tool's number in the window.
constexpr int32_t kRectangleSelectionTool = 11;
// Drawn rectangles beyond this (design units) are no design size.
constexpr double kMaxAssistantSide = 100000;

// The endless commands use this to leave out alignment designs, both when deciding whether there
// is anything to repeat and when gathering the designs offered to the assistant.
bool IsAlignmentType(Qh4::EmbSubDesignType type)
{
    return type == Qh4::EmbSubDesignType::AlignmentFirst || type == Qh4::EmbSubDesignType::AlignmentLast;
}

// Begins the controller's window as a sheet, holds the controller until the sheet has
// ended and calls `ok` on the OK code. The assistants end their sheets from their own
// buttons, so the hold is let go on the next pass of the loop.
template <class Controller, class OnOK>
void RunAssistantSheet(const EditorAssistantSheets::Window& parent, std::shared_ptr<Controller> assistant,
                       std::shared_ptr<AppKit::Window> window, OnOK ok)
{
    // With no parent window, assistant or sheet window nothing is shown and `ok` is not called, so
    // a caller must not rely on hearing back.
    if (!parent || !assistant || !window)
        return;
    // The sheet's handler holds shared pointers to the assistant and its window. They are what
    // keeps both alive after this function has returned.
    parent->BeginSheet(window, [assistant, window, ok = std::move(ok)](long code) mutable {
        window->OrderOut();
        // Any other code counts as a cancel: the sheet closes and the project hears nothing. The
        // result has to be taken here, before the next step moves `assistant` away.
        if (code == AppKit::kModalResponseOK)
            ok(*assistant);
        // The handler can be running inside a method of the assistant itself, so dropping the last
        // pointer here could destroy the object under its own call. The zero-delay, non-repeating
        // timer takes over the pointer and clears it once that call has unwound.
        Foundation::Timer::Scheduled(0, false, [held = std::move(assistant)](Foundation::Timer&) mutable { held.reset(); });
    });
}

} // namespace

InstalledSlot<EditorAssistantSheets>& AssistantSheetsSlot()
{
    // A function-local static is made on the first call and shared from then on. Returning it by
    // reference lets a caller install runners that CurrentAssistantSheets then picks up.
    static InstalledSlot<EditorAssistantSheets> slot;
    return slot;
}

// Each runner makes its assistant, shows it over the parent and turns its result into the form
// `finished` takes. Apart from the quilt block, which presents itself, they go through
// RunAssistantSheet, so a cancelled sheet does not call `finished`.
EditorAssistantSheets LibraryAssistantSheets()
{
    EditorAssistantSheets s;
    s.spiro = [](const auto& parent, bool metric, auto finished) {
        auto assistant = Foundation::Make<QORSpiroAssistant>();
        assistant->setMetric(metric);
        RunAssistantSheet(parent, assistant, assistant->GetWindow(),
                          [finished](QORSpiroAssistant& a) { finished(a.spiroDesigns()); });
    };
    s.monogram = [](const auto& parent, auto finished) {
        auto assistant = MonogramAssistant::init();
        RunAssistantSheet(parent, assistant, assistant->GetWindow(), [finished](MonogramAssistant& a) {
            // The monogram's data may be absent even on OK; a default-made Data then goes along
            // with the designs instead of a null being dereferenced.
            const auto* data = a.monogramData();
            finished(a.monogramDesigns(), data ? *data : Lettering::Monogramming::Data{});
        });
    };
    s.endless = [](const auto& parent, const auto& designs, const auto& thread, const auto& hoop, auto finished) {
        auto assistant = std::make_shared<EndlessAssistant>(designs, thread, hoop);
        RunAssistantSheet(parent, assistant, assistant->GetWindow(),
                          [finished](EndlessAssistant& a) { finished(a.endlessDesigns()); });
    };
    s.wordSculpt = [](const auto& parent, const EditorAssistantSheets::WordSculptSetup& setup, auto finished) {
        auto assistant = ::WordSculpt::init();
        assistant->setHoop(setup.hoop);
        // The hoop size is passed on just when the setup has one. wordSculptAssistant leaves it
        // unset for a document without a hoop, and the assistant then keeps its own size.
        assistant->setIsMetric(setup.metric);
        if (setup.hoopSize)
            assistant->setHoopSize(setup.hoopSize);
        // This assistant supplies a view and not a window, so the window is built here. The
        // suggested size serves as both the opening size and the smallest size the user can shrink
        // it to.
        const auto size = assistant->suggestedMinimumSize();
        auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, size.width, size.height));
        window->SetContentView(assistant->GetView());
        window->SetMinSize(size);
        RunAssistantSheet(parent, assistant, window, [finished](::WordSculpt& a) {
            EditorAssistantSheets::SubDesigns designs;
            for (const auto& d : a.getResultDesigns())
                designs.push_back(d);
            // The hoop goes back together with the designs because the document takes over the
            // assistant's hoop before it inserts them.
            finished(a.hoop(), designs);
        });
    };
    s.quiltBlock = [](const auto& parent, auto finished) {
        QuiltBlockAssistant::PresentAsSheet(Foundation::Make<QuiltBlockAssistant>(), parent,
                                            [finished](const QBModel::SubDesigns& designs) {
                                                finished(EditorAssistantSheets::SubDesigns(designs.begin(), designs.end()));
                                            });
    };
    s.projectInTheHoop = [](const auto& parent, auto finished) {
        auto assistant = Foundation::Make<ProjectInTheHoopWC>();
        RunAssistantSheet(parent, assistant, assistant->GetWindow(), [finished](ProjectInTheHoopWC& a) {
            // Without result bytes `finished` is not called at all, unlike the photo-stitch
            // runner, which reports a missing design as null.
            if (a.resultQh4Bytes())
                finished(*a.resultQh4Bytes());
        });
    };
    // The size is in millimetres, while the document's rectangles are in tenths; the callers
    // divide by ten before they get here.
    s.photoStitch = [](const auto& parent, Foundation::Size sizeMm, auto finished) {
        auto assistant = Foundation::Make<ZizidUzavevAssistant>(sizeMm);
        RunAssistantSheet(parent, assistant, assistant->GetWindow(), [finished](ZizidUzavevAssistant& a) {
            // The assistant's design is of the older kind, so it is converted into a new
            // sub-design, the type the document works with. A null result is passed on and later
            // turned away by HasStitches.
            auto design = a.finalDesign();
            if (!design)
                return finished(nullptr);
            auto sub = std::make_shared<Qh4::CEmbSubDesign>();
            Qh4::Convert_IDesignToEmbSubDesign(*design, *sub);
            finished(sub);
        });
    };
    s.quickCreate = [](const auto& parent, Foundation::Size sizeMm, auto finished) {
        auto assistant = Foundation::Make<ZadurUvoduzAssistant>(sizeMm);
        RunAssistantSheet(parent, assistant, assistant->GetWindow(), [finished](ZadurUvoduzAssistant& a) {
            auto design = a.finalDesign();
            finished(design ? EditorAssistantSheets::SubDesign(std::move(design)) : nullptr);
        });
    };
    return s;
}

// Gives the runners to use now: the installed ones, with gaps filled from the library. If just
// `spiro` is installed, that one is kept and the other seven come from the library. The document's
// commands call this each time, so a newly installed runner takes effect at the next command.
EditorAssistantSheets CurrentAssistantSheets()
{
    // `auto` makes a copy, so filling the gaps leaves the installed set as it was.
    auto sheets = AssistantSheetsSlot().Get();
    const auto library = LibraryAssistantSheets();
    auto fill = [](auto& runner, const auto& fallback) {
        if (!runner)
            runner = fallback;
    };
    fill(sheets.spiro, library.spiro);
    fill(sheets.monogram, library.monogram);
    fill(sheets.endless, library.endless);
    fill(sheets.wordSculpt, library.wordSculpt);
    fill(sheets.quiltBlock, library.quiltBlock);
    fill(sheets.projectInTheHoop, library.projectInTheHoop);
    fill(sheets.photoStitch, library.photoStitch);
    fill(sheets.quickCreate, library.quickCreate);
    return sheets;
}

namespace {

// The common test for assistant results: a null design and one without stitches are treated alike,
// and neither may reach the project.
bool HasStitches(const Qh4::IEmbSubDesign* design) { return design && design->GetStitchCount() > 0; }

} // namespace

// ---- spirograph and monogram

void EmbroideryDocument::AddSelectedElement(std::unique_ptr<IBaseElement> element, const char* actionName)
{
    auto list = getDesignsList();
    if (!list || !element)
        return;
    // The old selection is cleared first so that the new element ends up as the only one selected.
    list->SetAllDesignsSelected(false);
    if (auto added = list->Add(std::shared_ptr<IBaseElement>(std::move(element))))
        added->SetSelected(true);
    // Option 0 records the undo step and refreshes the view and control panel. The temporary
    // string lives until the end of this statement, so its `c_str()` stays valid throughout the
    // call.
    updateDocumentWithOption(0, ProgramLocalizedString(actionName).c_str());
}

void EmbroideryDocument::spiro()
{
    // The sheet's callback outlives this method, so it holds the document weakly: a document
    // closed meanwhile is not kept alive, and the result is dropped. `shared_from_this` needs the
    // document to be held by a shared pointer already.
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    CurrentAssistantSheets().spiro(WindowForSheet(), SharedData::Shared().configureSettings().isMetric(),
                                   [weak](SubDesign design) {
                                       auto doc = weak.lock();
                                       if (doc && HasStitches(design.get()))
                                           doc->AddSelectedElement(CDesignElementList::CreateDesignElement(design), "Spiro");
                                   });
}

void EmbroideryDocument::monogramAssistant()
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    CurrentAssistantSheets().monogram(WindowForSheet(), [weak](SubDesigns designs, Lettering::Monogramming::Data data) {
        auto doc = weak.lock();
        if (!doc)
            return;
        // Designs without stitches are removed before the element is built. If none remain, the
        // project, the selection and the undo list stay untouched.
        std::erase_if(designs, [](const SubDesign& d) { return !HasStitches(d.get()); });
        if (!designs.empty())
            doc->AddSelectedElement(EmbroideryEditing::CMonogramElement::CreateElement(designs, data), "Monogram");
    });
}

// ---- endless

bool EmbroideryDocument::canDoEndless() const
{
    auto list = getDesignsList();
    if (!list || list->NbOfDesigns(false) == 0)
        return false;
    // Two separate questions are asked: is some design element in the hoop, and is some source
    // design not an alignment design. Different elements may answer them, so an alignment design
    // inside the hoop and an ordinary one outside it pass here; endlessAssistant then ends with
    // its warning.
    bool inHoop = false, notAlignment = false;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> element) {
        if (std::dynamic_pointer_cast<IDesignElement>(element) && element->IsInHoop() == IBaseElement::InHoop)
            inHoop = true;
        return !inHoop;
    });
    if (!inHoop)
        return false;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> element) {
        auto design = std::dynamic_pointer_cast<IDesignElement>(element);
        auto source = design ? design->GetSourceDesign() : nullptr;
        if (source && !IsAlignmentType(source->GetType()))
            notAlignment = true;
        return !notAlignment;
    });
    return notAlignment;
}

void EmbroideryDocument::endlessAssistant()
{
    // Repeating the check also guarantees a list, which the code below dereferences without
    // testing.
    if (!canDoEndless())
        return;
    // The grey is matched to the nearest thread of the manufacturers chosen for import, so the
    // assistant's alignment stitches get a real thread.
    const Qh4::CEmbThread alignmentThread =
        GetNearestOldColour(kAlignmentStitchColour, OldManufacturers(QORConfigureSettingsBase::ThreadManufacturerForImport()));
    // The work is done on a clone because designs are finished, marked and deleted below, none of
    // which may show in the user's project.
    std::shared_ptr<EmbroideryEditing::CDesignElementList> clone = getDesignsList()->CloneDesigns(true, false);
    // Selection serves as the deletion mark here. A selection carried over from the project would
    // otherwise delete designs that lie in the hoop.
    clone->SetAllDesignsSelected(false);
    clone->EnumerateLeafNodes([](std::shared_ptr<IBaseElement> element) {
        if (auto design = std::dynamic_pointer_cast<IDesignElement>(element)) {
            // The finished form is made before the hoop test and before the source design is read
            // further down, so both steps work on the finished element.
            design->CreateFinishedElement();
            // Any answer other than InHoop marks the design for deletion, so one that is only
            // partly inside is not offered.
            if (element->IsInHoop() != IBaseElement::InHoop)
                element->SetSelected(true);
        }
        return true;
    });
    clone->DeleteSelectedDesigns();
    const std::string tooLarge = ProgramLocalizedString("Embriodery is too large or not in the hoop.");
    // Nothing is left when no design lay wholly in the hoop. The user is told, and the assistant
    // does not open.
    if (clone->NbOfDesigns(false) == 0) {
        RunAlertPanel_Warning(tooLarge);
        return;
    }
    SubDesigns offered;
    clone->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> element) {
        auto design = std::dynamic_pointer_cast<IDesignElement>(element);
        auto source = design ? design->GetSourceDesign() : nullptr;
        // The vector shares ownership of the source designs, so they remain valid when the clone
        // goes away at the end of this method.
        if (source && !IsAlignmentType(source->GetType()))
            offered.push_back(source);
        return true;
    });
    // The clone can still hold designs at this point and yet offer none, when those in the hoop
    // are alignment designs.
    if (offered.empty()) {
        RunAlertPanel_Warning(tooLarge);
        return;
    }
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    CurrentAssistantSheets().endless(WindowForSheet(), offered, alignmentThread, hoopId(), [weak](SubDesigns results) {
        auto doc = weak.lock();
        // The list is fetched again when the sheet ends, since the document may have changed or
        // gone while it was open.
        auto list = doc ? doc->getDesignsList() : nullptr;
        if (!list)
            return;
        // Nothing made keeps the project: the old designs go only when new ones replace them.
        std::vector<std::unique_ptr<IBaseElement>> elements;
        // The replacements are built completely before anything is deleted. A design that is empty
        // or yields no element is skipped.
        for (const auto& design : results)
            if (HasStitches(design.get()))
                if (auto element = list->CreateDesignElement(design))
                    elements.push_back(std::move(element));
        if (elements.empty())
            return;
        // This clears the whole project, including alignment designs and designs outside the hoop
        // that were never offered to the assistant.
        list->DeleteAll();
        for (auto& element : elements) {
            // Selection is set before the move, after which `element` is empty.
            element->SetSelected(true);
            list->Add(std::shared_ptr<IBaseElement>(std::move(element)));
        }
        // The list was emptied first, so the selected designs are exactly the new ones and the
        // group holds nothing else.
        list->GroupSelectedDesigns();
        // A single checkpoint after the deletion, the additions and the grouping makes one undo
        // bring back the old project.
        doc->updateDocumentWithOption(0, ProgramLocalizedString("Endless design").c_str());
    });
}

// ---- word sculpt, quilt block and in-the-hoop projects

bool EmbroideryDocument::InsertGroupedInHoopCentre(const SubDesigns& designs, const char* actionName)
{
    auto list = getDesignsList();
    SubDesigns kept;
    for (const auto& design : designs)
        if (HasStitches(design.get()))
            kept.push_back(design);
    // Tested before the selection is touched, so a result without stitches leaves the user's
    // selection alone.
    if (kept.empty() || !m_commonDoc || !list)
        return false;
    // GroupSelectedDesigns takes whatever is selected, so designs still selected from before would
    // be drawn into the new group.
    list->SetAllDesignsSelected(false);
    // When the insertion fails no undo step is recorded, but the earlier selection has already
    // been cleared.
    if (!m_commonDoc->InsertDesignsInCenterOfHoop(kept))
        return false;
    list->GroupSelectedDesigns();
    updateDocumentWithOption(0, ProgramLocalizedString(actionName).c_str());
    return true;
}

void EmbroideryDocument::wordSculptAssistant()
{
    EditorAssistantSheets::WordSculptSetup setup;
    setup.hoop = hoopId();
    setup.metric = SharedData::Shared().configureSettings().isMetricAsBool();
    // Without a hoop the size stays unset, which the runner tells apart from a size of zero.
    if (setup.hoop) {
        const auto size = setup.hoop->hoopSize();
        // std::lround rounds half away from zero.
        setup.hoopSize = CommonTypes::SizeI{int32_t(std::lround(double(size.width))), int32_t(std::lround(double(size.height)))};
    }
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    CurrentAssistantSheets().wordSculpt(WindowForSheet(), setup, [weak](EditorAssistantSheets::Hoop hoop, SubDesigns designs) {
        auto doc = weak.lock();
        if (!doc)
            return;
        // The hoop is set first because the designs are then centred in it. It is taken over even
        // if the assistant returned no design with stitches.
        doc->setHoopId(hoop);
        doc->InsertGroupedInHoopCentre(designs, "Word Sculpt");
    });
}

void EmbroideryDocument::quiltBlockAssistant()
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    CurrentAssistantSheets().quiltBlock(WindowForSheet(), [weak](SubDesigns designs) {
        if (auto doc = weak.lock())
            doc->InsertGroupedInHoopCentre(designs, "Quilt Block");
    });
}

void EmbroideryDocument::projectInTheHoopAssistant()
{
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    CurrentAssistantSheets().projectInTheHoop(WindowForSheet(), [weak](std::vector<uint8_t> bytes) {
        if (auto doc = weak.lock())
            doc->insertFromProjectInHoop(bytes);
    });
}

// ---- quick create and photo stitch

void EmbroideryDocument::quickDesignAssistantHoop()
{
    auto hoop = hoopId();
    // Without a hoop the size is zero by zero. The rectangle check treats that like a click, so
    // the assistant does not open.
    const auto size = hoop ? hoop->hoopSize() : Graphics::SizeF{};
    // The origin is the hoop's centre: a hoop of 1000 by 2000 gives a rectangle starting at (-500,
    // -1000), whose middle is (0, 0).
    quickDesignRectangle(Foundation::MakeRect(-size.width / 2.0, -size.height / 2.0, size.width, size.height));
}

void EmbroideryDocument::zizidUzavevAssistantHoop()
{
    auto hoop = hoopId();
    const auto size = hoop ? hoop->hoopSize() : Graphics::SizeF{};
    // The rectangle is centred as for quick create, but portraitRectangle may then widen a narrow
    // hoop's rectangle to its minimum side.
    portraitRectangle(Foundation::MakeRect(-size.width / 2.0, -size.height / 2.0, size.width, size.height));
}

void EmbroideryDocument::quickDesignAssistantRectangle()
{
    // The type tells the two uses of the same rectangle tool apart: 2 here, 1 for photo stitch. It
    // is stored before the tool changes, so code reacting to the change already finds the right
    // value.
    setSelectionRectangleType(2);
    if (m_mainWindowController)
        m_mainWindowController->setSelectionTool(kRectangleSelectionTool);
}

void EmbroideryDocument::zizidUzavevAssistantRectangle()
{
    setSelectionRectangleType(1);
    if (m_mainWindowController)
        m_mainWindowController->setSelectionTool(kRectangleSelectionTool);
}

void EmbroideryDocument::AddDesignInRectangle(SubDesign design, Foundation::Rect r, const char* actionName)
{
    auto list = getDesignsList();
    if (!list || !HasStitches(design.get()))
        return;
    // Centres the design on the rectangle by moving it. It is not scaled, so a result larger than
    // the rectangle sticks out evenly on both sides.
    const auto bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
    // Bounds with right below left or bottom below top have no usable middle, so the design's own
    // origin is taken as its centre instead.
    CommonTypes::PointI centre{0, 0};
    if (bounds.right >= bounds.left && bounds.bottom >= bounds.top)
        centre = {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    // For x = -300 and a width of 500 the target is -300 + 250 = -50; halves are rounded away from
    // zero.
    const CommonTypes::PointI target{int32_t(std::lround(r.origin.x + r.size.width / 2)),
                                     int32_t(std::lround(r.origin.y + r.size.height / 2))};
    // The shift is applied to a clone, so the design object handed over by the assistant keeps its
    // coordinates.
    auto placed = design->Clone();
    // An identity matrix with an offset. A design centred on (200, 50) with its target at (0, 0)
    // moves by (-200, -50).
    Qh4::StitchAlgorithms::Transform(
        *placed, Maths::AffineTransform{1, 0, 0, 1, float(target.x - centre.x), float(target.y - centre.y)});
    list->SetAllDesignsSelected(false);
    // `release` gives the clone up to the list. The position is (0, 0) because the shift is
    // already in the stitches; a second offset would move the design twice.
    if (!list->Add(placed.release(), CommonTypes::PointI{0, 0}))
        return;
    updateDocumentWithOption(0, ProgramLocalizedString(actionName).c_str());
}

namespace {

// A drawn rectangle as the assistant gets it; nothing for one that is not finite, beyond
// any hoop, or smaller than a click.
std::optional<Foundation::Rect> UsableAssistantRectangle(Foundation::Rect r, double minimumSide)
{
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // This comes first because comparisons with NaN are false, so a NaN would slip through the
    // limits below.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    // Smaller than a click: cancelled, as a click is for the box tool.
    if (w < 1 && h < 1)
        return std::nullopt;
    // Width and height need only an upper limit here, as the minimum below deals with small or
    // negative ones. The origin can lie on either side of zero and is compared by its absolute
    // value.
    if (w > kMaxAssistantSide || h > kMaxAssistantSide || std::fabs(x) > kMaxAssistantSide || std::fabs(y) > kMaxAssistantSide)
        return std::nullopt;
    // With a minimum of 200, a 150 by 300 rectangle becomes 200 by 300. The origin stays, so the
    // growth is on the far side and the middle moves from 75 to 100 along the widened side.
    const double width = std::max(w, minimumSide), height = std::max(h, minimumSide);
    // This matters when the minimum is 0: a rectangle 0.5 wide and 300 high passes the click test,
    // which needs both sides small, and is turned away here.
    if (width < 1 || height < 1)
        return std::nullopt;
    return Foundation::MakeRect(x, y, width, height);
}

} // namespace

void EmbroideryDocument::portraitRectangle(Foundation::Rect rectangle)
{
    // A drawn rectangle may be enlarged here, and the enlarged one is used both for the
    // assistant's size and for placing the result.
    const auto r = UsableAssistantRectangle(rectangle, kMinPortraitSide);
    if (!r)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // Tenths of a millimetre become millimetres, so the minimum side of 200 reaches the assistant
    // as 20. The rectangle is copied into the callback because the local one is gone when the
    // sheet ends.
    CurrentAssistantSheets().photoStitch(WindowForSheet(), Foundation::Size{r->size.width / 10, r->size.height / 10},
                                         [weak, r = *r](SubDesign design) {
                                             if (auto doc = weak.lock())
                                                 doc->AddDesignInRectangle(design, r, "ZizidUzavev");
                                         });
}

void EmbroideryDocument::quickDesignRectangle(Foundation::Rect rectangle)
{
    // No minimum is imposed, so the assistant gets the drawn size. A side shorter than one unit is
    // refused instead of enlarged.
    const auto r = UsableAssistantRectangle(rectangle, 0);
    if (!r)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    // The assistant gets millimetres, while the callback keeps the rectangle in design units for
    // placing the result: 1000 by 2000 is passed on as 100 by 200.
    CurrentAssistantSheets().quickCreate(WindowForSheet(), Foundation::Size{r->size.width / 10, r->size.height / 10},
                                         [weak, r = *r](SubDesign design) {
                                             if (auto doc = weak.lock())
                                                 doc->AddDesignInRectangle(design, r, "ZadurUvoduz");
                                         });
}

} // namespace QorSoftware::Studio
