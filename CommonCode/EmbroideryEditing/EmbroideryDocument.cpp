/*
 * Holds one document's design list, hoop, background and undo history, and routes each operation
 * by the kind of view that is current. While a stitch-edit view is current, inserting, resize mode
 * and history go to that view, and saving first has it write its edited design back. Otherwise
 * they work on the document's own list and history. Opening and history steps swap in a whole new
 * list through ReplaceList, which hands it the document's settings. Background changes go to the
 * stored record first, and the editing view is told only afterwards.
 */
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/RibbonLimit.h"
#include "EmbroideryEditing/Knockdown/KnockdownElement.h"
#include "Fundamentals/InstalledSlot.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Hoops/HoopDatabaseOSX.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <limits>

namespace QorSoftware::EmbroideryEditing {

namespace {

// A function-local static is built on first use, so a factory can be installed even during static
// initialisation of another source file.
InstalledSlot<WindowlessDocumentFactory>& Factory()
{
    static InstalledSlot<WindowlessDocumentFactory> slot;
    return slot;
}

// A document without a view or selection. StitchEditView and TellEditingView then find nothing, so
// history runs on the document's own stack, background changes notify nobody, and InsertDesigns
// returns false.
class CWindowlessDocument final : public CEmbroideryDocument {
public:
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return nullptr; }
    std::shared_ptr<CEmbroideryViewBase> GetCurrentView() override { return nullptr; }
};

std::shared_ptr<CEmbroideryStitchEditView> StitchEditView(const std::shared_ptr<CEmbroideryViewBase>& view)
{
    // Gives null both for no view and for a view of another kind, so callers can test the result
    // directly.
    return std::dynamic_pointer_cast<CEmbroideryStitchEditView>(view);
}

// Calls fn on the plain embroidery element, or on each one inside a container at any
// depth, until it answers false.
template <class Fn>
void ForEachEmbroidery(const std::shared_ptr<IBaseElement>& element, const Fn& fn)
{
    // A null element fails both casts, so with nothing selected fn is not called. For a single
    // embroidery the answer of fn does not matter, as there is nothing more to visit.
    if (auto embroidery = std::dynamic_pointer_cast<CEmbroidery>(element)) {
        fn(*embroidery);
        return;
    }
    if (auto* container = dynamic_cast<CElementsContainer*>(element.get()))
        container->EnumerateElements<CEmbroidery>(true, [&](const std::shared_ptr<CEmbroidery>& e) { return fn(*e); });
}

} // namespace

CEmbroideryDocument::CEmbroideryDocument() : m_designList(std::make_shared<CDesignElementList>())
{
    // Until the platform document installs the shared one.
    CWithEmbroiderySettings::SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>());
    // The list must share the settings object installed just above, so the two calls cannot change
    // places.
    m_designList->SetEmbroiderySettings(m_settings);
}

CEmbroideryDocument::~CEmbroideryDocument() = default;

void CEmbroideryDocument::SetEmbroiderySettings(std::shared_ptr<CEmbroiderySettings> settings)
{
    if (!settings)
        return;
    // Document and list have to hold the same object, otherwise a mode changed through one would
    // not reach the other. The pointer is copied here and moved only in its last use below.
    CWithEmbroiderySettings::SetEmbroiderySettings(settings);
    if (m_designList)
        m_designList->SetEmbroiderySettings(std::move(settings));
}

bool CEmbroideryDocument::DesignEditIndividually()
{
    if (!m_settings || !m_designList)
        return false;
    // Switches between the two modes: 1 becomes 0, and any other stored value becomes 1.
    const int32_t mode = m_settings->individualEditMode == 1 ? 0 : 1;
    m_settings->individualEditMode = mode;
    // The next document starts in the same mode.
    ConfigureSettings::get()->setLastIndividualMode(mode == 1);
    // Only entering individual mode touches the selection. Each top-level group with anything
    // selected gives that up for its first member, so there is a single element to edit. Going
    // back to mode 0 leaves the selection as it is.
    if (mode == 1) {
        for (uint64_t i = 0; i < m_designList->GetCount(); ++i) {
            auto* group = dynamic_cast<CGroupElement*>(m_designList->GetAt(i).get());
            if (!group || !group->IsSelected(AnySelected))
                continue;
            // Clearing comes before the choice of the first member, so that it cannot undo that
            // choice. A group without members ends up with nothing selected.
            group->SetSelected(false);
            if (auto first = group->GetAt(0))
                first->SetSelected(true);
        }
    }
    // The view hears of the change only once the new selection is complete.
    if (auto view = GetCurrentView())
        view->OnSelectionChanged();
    m_designList->UpdateAllElements();
    return true;
}

// The hoop.

void CEmbroideryDocument::SetHoop(const Hoops::HoopRef& hoop)
{
    m_hoop = hoop;
    // The flag tells a hoop that was set from the initial value of m_hoop. GetHoop, GetHoopQh4 and
    // SetInHoop all go by it.
    m_hasHoop = true;
}

optional<Hoops::HoopRef> CEmbroideryDocument::GetHoop() const
{
    if (!m_hasHoop)
        return {};
    return m_hoop;
}

bool CEmbroideryDocument::ChangeHoop(std::shared_ptr<libQh4::Hoop> hoop)
{
    if (!hoop)
        return false;
    try {
        // A database supplied through this slot takes precedence, and the shared one is used only
        // when there is none.
        std::shared_ptr<const Hoops::IDatabase> database = Hoops::MockHoopDatabaseForPlatform::Get();
        if (!database)
            database = Hoops::HoopDatabaseOSXSingleton();
        if (!database)
            return false;
        const auto orientation = hoop->Orientation ? Hoops::HoopOrientation::Rotated : Hoops::HoopOrientation::Natural;
        // The reference is made before SetHoop runs, so a database that cannot be parsed throws
        // first and the former hoop stays in place.
        SetHoop(Hoops::HoopRef::Make(hoop->ID, orientation, hoop->Width, hoop->Height, hoop->UIHint, database));
        return true;
    } catch (const Json::BadParse&) {
        return false;
    }
}

// The file record keeps the sides in 16 bits, so the largest side is 65535. A document without a
// hoop counts as fitting, because there is nothing to cut.
bool CEmbroideryDocument::HoopFitsQh4() const
{
    constexpr uint32_t most = std::numeric_limits<uint16_t>::max();
    return !m_hasHoop || (m_hoop.width <= most && m_hoop.height <= most);
}

std::shared_ptr<libQh4::Hoop> CEmbroideryDocument::GetHoopQh4() const
{
    // Cutting the size to 16 bits would save a different, wrong hoop.
    if (!m_hasHoop || !HoopFitsQh4())
        return nullptr;
    auto record = std::make_shared<libQh4::Hoop>();
    record->ID = m_hoop.id;
    // Mirrors ChangeHoop, which reads zero as natural and any other value as rotated.
    record->Orientation = m_hoop.orientation != Hoops::HoopOrientation::Natural ? 1 : 0;
    record->Width = uint16_t(m_hoop.width);
    record->Height = uint16_t(m_hoop.height);
    record->UIHint = m_hoop.uiHint;
    return record;
}

optional<CommonTypes::RectI> CEmbroideryDocument::EmbellishmentLimit() const { return RibbonLimitOfHoop(m_hoop); }

void CEmbroideryDocument::SetInHoop()
{
    if (!m_hasHoop || !m_designList)
        return;
    m_designList->SetInHoop({int32_t(m_hoop.width), int32_t(m_hoop.height)}, EmbellishmentLimit());
}

// Opening and inserting.

void CEmbroideryDocument::ReplaceList(std::shared_ptr<CDesignElementList> list)
{
    // The list must not be null, since it is used at once. Lists from the history pass through
    // here as well, and so take up the current settings and not those of the time of the snapshot.
    m_designList = std::move(list);
    m_designList->SetEmbroiderySettings(m_settings);
}

template <class LoadFn>
DesignElementListLoadResult CEmbroideryDocument::OpenWith(const LoadFn& load)
{
    // Into a list of its own, so that a file that does not load leaves the designs and
    // the history there are.
    auto list = std::make_shared<CDesignElementList>();
    list->SetEmbroiderySettings(m_settings);
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    // The loader fills three locals, and nothing in the document changes until the result has been
    // checked.
    DesignElementListLoadResult result = load(*list, hoop, background);
    if (!result.Succeeded())
        return result;
    // The old steps hold states of the former designs, and undoing into them would bring those
    // back into the newly opened file.
    m_undo.Clear();
    ReplaceList(std::move(list));
    SetBackground(background);
    // The answer of ChangeHoop is not used: designs that loaded stay open even when their hoop
    // cannot be resolved, and the document then keeps the hoop it had.
    if (hoop)
        ChangeHoop(std::move(hoop));
    return result;
}

DesignElementListLoadResult CEmbroideryDocument::Open(const std::wstring& path)
{
    return OpenWith([&](CDesignElementList& list, auto& hoop, auto& background) {
        return list.Load(path, {0, 0}, hoop, background, true, false);
    });
}

DesignElementListLoadResult CEmbroideryDocument::Open(const std::vector<unsigned char>& bytes,
                                                      const std::wstring& name)
{
    return OpenWith([&](CDesignElementList& list, auto& hoop, auto& background) {
        return list.Load(bytes, name, {0, 0}, hoop, background, true, false);
    });
}

DesignElementListLoadResult CEmbroideryDocument::InsertDesignsFromFile(const std::wstring& path)
{
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    // Loads straight into the current list, without the separate list that Open uses. The file's
    // hoop and background are received and dropped, so the document keeps its own. No undo step is
    // added here.
    return m_designList->Load(path, {0, 0}, hoop, background, false, true);
}

DesignElementListLoadResult CEmbroideryDocument::InsertDesignsFromFileBytes(const std::vector<unsigned char>& bytes,
                                                                            const std::wstring& name)
{
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    return m_designList->Load(bytes, name, {0, 0}, hoop, background, false, true);
}

bool CEmbroideryDocument::InsertDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    // The view is fetched once, so both tests below judge the same one.
    const std::shared_ptr<CEmbroideryViewBase> view = GetCurrentView();
    if (auto stitchEdit = StitchEditView(view))
        return stitchEdit->InsertDesigns(designs);
    // Reporting success for designs that were not inserted would let callers record an
    // undo step for nothing.
    if (!std::dynamic_pointer_cast<CEmbroideryView>(view) || !m_designList)
        return false;
    // Copies are taken because the group ids are rewritten below, and the caller's designs must
    // not change. Null entries are left out.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> clones;
    clones.reserve(designs.size());
    for (const auto& design : designs)
        if (design)
            clones.push_back(std::shared_ptr<Qh4::IEmbSubDesign>(design->Clone()));
    // Earlier elements lose their selection first, so that afterwards the inserted ones are what
    // is selected.
    m_designList->SetAllDesignsSelected(false);
    // Runs over all the clones together and before elements are made from them, so that the
    // elements start out with the resulting ids.
    CDesignElementList::RecalculateGroupIds(clones);
    for (const auto& clone : clones) {
        // The element gets a copy of its own, while the clone stays available for reading the
        // notes and settings below.
        std::shared_ptr<IBaseElement> element = CDesignElementList::CreateDesignElement(clone->Clone());
        if (!element)
            continue;
        if (auto* texts = dynamic_cast<IEmbTextElement*>(element.get())) {
            if (clone->HasTextType(Qh4::EmbTextType::Notes))
                texts->SetDesignNotes(EmbellishmentGeometry::ReadNotes(*clone));
            if (clone->HasTextType(Qh4::EmbTextType::Settings))
                texts->SetDesignSettings(EmbellishmentGeometry::ReadSettings(*clone));
        }
        element->SetSelected(true);
        m_designList->Add(element);
    }
    m_designList->DeleteEmptyGroups();
    return true;
}

bool CEmbroideryDocument::InsertDesignsInCenterOfHoop(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> clones;
    clones.reserve(designs.size());
    for (const auto& design : designs)
        if (design)
            clones.push_back(std::shared_ptr<Qh4::IEmbSubDesign>(design->Clone()));
    // The bounds cover all designs together and every design gets the same shift, which keeps
    // their positions relative to each other. Without designs there are no bounds to take.
    if (!clones.empty()) {
        const CommonTypes::RectI r = Qh4::GetBounds(clones, Qh4::EGetBounds::Stitches);
        Maths::AffineTransform move;
        // Moves the middle of the bounds to the origin: left 100 and right 300 give a shift of
        // -200. The sum is formed in 64 bits, because two large int32 edges could overflow.
        // Halving drops a fraction, so the middle can be off by half a unit.
        move.m4 = -float((int64_t{r.left} + r.right) / 2);
        move.m5 = -float((int64_t{r.top} + r.bottom) / 2);
        for (const auto& clone : clones)
            Qh4::StitchAlgorithms::Transform(*clone, move);
    }
    return InsertDesigns(clones);
}

// Saving.

optional<int32_t> CEmbroideryDocument::Save(std::vector<unsigned char>& bytes)
{
    // A file without the edits would be reported as saved.
    if (auto stitchEdit = StitchEditView(GetCurrentView()); stitchEdit && !stitchEdit->ReplaceEditedDesign())
        return kEditedDesignNotWritten;
    // Without this check an oversized hoop would reach the list as null, and the file would be
    // written as if the document had no hoop.
    if (!HoopFitsQh4())
        return kHoopDoesNotFitQh4;
    return m_designList->Save(bytes, GetHoopQh4(), m_background.CloneBackground());
}

optional<Qh4::Qh4DesignData> CEmbroideryDocument::SaveToQh4dd()
{
    // Applies the same two conditions as Save, in the same order, but answers both with an empty
    // result, so the caller cannot tell which one failed.
    if (auto stitchEdit = StitchEditView(GetCurrentView()); stitchEdit && !stitchEdit->ReplaceEditedDesign())
        return {};
    if (!HoopFitsQh4())
        return {};
    return m_designList->SaveToQh4dd(GetHoopQh4(), m_background.CloneBackground());
}

// Knockdown.

bool CEmbroideryDocument::CreateKnockdown(const Knockdown::KnockdownProperties& properties,
                                          Knockdown::ECreateKnockdownStatus* status)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list)
        return false;
    // A new element has its own id already.
    const auto factory = []() -> std::unique_ptr<IBaseElement> { return std::make_unique<CVodElement>(); };
    if (!Knockdown::CreateAndInsertKnockdown(*list, properties, GetHoop(), factory, status))
        return false;
    // The step is recorded only after the insertion succeeded, since the snapshot has to contain
    // the new element. Passing false keeps the earlier steps.
    AddUndo(L"Create Knockdown Stitches", false);
    return true;
}

// Preparing for sewing.

PrepareDesignsResult CEmbroideryDocument::PrepareDesignsForSewing(const PrepareDesignsForSewingParams& params,
                                                                  const SewingProcessing& processing)
{
    const std::shared_ptr<CDesignElementList> list = GetDesignList();
    if (!list)
        return PrepareDesignsResult::Failed(PrepareDesignsError::NoDesigns);
    Export::Settings settings;
    // The stored processing settings are loaded first. Those given by the caller then replace them
    // as a whole and are not merged field by field.
    ConfigureSettings::get()->LoadExportProcessingSettings(settings.processing);
    if (params.processingSettings)
        settings.processing = *params.processingSettings;
    // The list calls this during the call only, so capturing the document is safe.
    const auto fillHoop = [this](Export::Settings& s) {
        const optional<Hoops::HoopRef> hoop = GetHoop();
        s.hoop.hoopAreas = hoop ? hoop->GetMultipartHoopAreas(true) : std::vector<CommonTypes::RectI>{};
        // Derived from the areas just set, so the flag and the areas cannot disagree. Without a
        // hoop the areas are empty and the flag is false.
        s.hoop.multipart = !s.hoop.hoopAreas.empty();
    };
    return list->PrepareDesignsForSewing(params, settings, fillHoop, processing);
}

// Resize mode of the selection.

optional<bool> CEmbroideryDocument::GetResizeRescaleFromSelection()
{
    const std::shared_ptr<CEmbroideryViewBase> view = GetCurrentView();
    if (auto stitchEdit = StitchEditView(view))
        return stitchEdit->GetResizeRescale();
    auto editing = std::dynamic_pointer_cast<CEmbroideryView>(view);
    if (!editing)
        return {};
    // True means Resize and false Rescale. Nothing is returned when the selection holds no
    // embroidery or when its modes differ.
    optional<bool> mode;
    bool mixed = false;
    // The first embroidery sets the mode and the others are compared with it. For Resize, Resize,
    // Rescale the third sets mixed, and the false answer ends the walk, as no later element could
    // change the outcome.
    ForEachEmbroidery(editing->GetCurrentSelection(), [&](CEmbroidery& e) {
        const bool resize = e.GetSizeMode() == IResizableDesignElement::Resize;
        if (!mode)
            mode = resize;
        else if (*mode != resize)
            mixed = true;
        return !mixed;
    });
    if (mixed)
        return {};
    return mode;
}

void CEmbroideryDocument::ToggleResizeRescaleForSelection()
{
    if (auto stitchEdit = StitchEditView(GetCurrentView())) {
        stitchEdit->ToggleResizeRescaleForSelection();
        return;
    }
    // Each embroidery is flipped by its own mode, so a mixed selection stays mixed with the modes
    // exchanged.
    ForEachEmbroidery(GetCurrentSelection(), [](CEmbroidery& e) {
        e.SetSizeMode(e.GetSizeMode() == IResizableDesignElement::Resize ? IResizableDesignElement::Rescale : IResizableDesignElement::Resize);
        return true;
    });
    if (m_designList)
        m_designList->UpdateAllElements();
}

// The background.

template <class Hook>
void CEmbroideryDocument::TellEditingView(Hook hook)
{
    // Does nothing when there is no view or when the current one is of another kind, such as the
    // stitch-edit view. The hook is a member function without arguments.
    if (auto view = std::dynamic_pointer_cast<CEmbroideryView>(GetCurrentView()))
        ((*view).*hook)();
}

void CEmbroideryDocument::SetBackground(const std::shared_ptr<libQh4::Background>& background)
{
    // An empty record changes nothing, so the view is not told either.
    if (m_background.SetBackground(background))
        TellEditingView(&CEmbroideryView::OnNewBackgroundLoaded);
}

void CEmbroideryDocument::DeleteBackground()
{
    m_background.DeleteBackground();
    // A removed picture is announced like a new one, because the view has to drop what it shows.
    // Changes of rotation, position or alpha use the other notification.
    TellEditingView(&CEmbroideryView::OnNewBackgroundLoaded);
}

bool CEmbroideryDocument::SetBackgroundRotation(float degrees)
{
    // As in the two setters below, the view is told only when the stored record took the change.
    // Without a background the call ends here.
    if (!m_background.SetBackgroundRotation(degrees))
        return false;
    TellEditingView(&CEmbroideryView::OnBackgroundChanged);
    return true;
}

bool CEmbroideryDocument::OffsetBackground(short dx, short dy)
{
    if (!m_background.OffsetBackground(dx, dy))
        return false;
    TellEditingView(&CEmbroideryView::OnBackgroundChanged);
    return true;
}

bool CEmbroideryDocument::SetBackgroundAlph(float alpha)
{
    if (!m_background.SetBackgroundAlph(alpha))
        return false;
    TellEditingView(&CEmbroideryView::OnBackgroundChanged);
    return true;
}

// The history.

template <class InMode, class Own>
auto CEmbroideryDocument::WithHistory(const InMode& inMode, const Own& own)
{
    // Chooses the history that counts now and calls just one of the two functions. The return type
    // is deduced from both, so they must return exactly the same type.
    const std::shared_ptr<CEmbroideryViewBase> view = GetCurrentView();
    if (auto stitchEdit = StitchEditView(view))
        return inMode(*stitchEdit);
    return own(view);
}

int CEmbroideryDocument::AddUndo(const std::wstring& text, bool clearHistory)
{
    // In stitch-edit mode the step goes to that view's history, and clearHistory has no effect.
    // The document's own steps stay as they are.
    const int level = WithHistory([&](CEmbroideryStitchEditView& stitchEdit) { return stitchEdit.AddUndo(text); },
                                  [&](const std::shared_ptr<CEmbroideryViewBase>&) {
                                      if (!m_designList || text.empty())
                                          return -1;
                                      // Clearing comes after the checks, so a call refused with -1
                                      // does not cost the existing steps. The list is stored as it
                                      // stands now, so callers make their change first and add the
                                      // step afterwards.
                                      if (clearHistory)
                                          m_undo.Clear();
                                      return m_undo.AddUndo(*m_designList, text);
                                  });
    // Sent even when no step was recorded, and in both modes.
    OnDocumentChanged();
    return level;
}

void CEmbroideryDocument::StepHistory(bool back)
{
    WithHistory([&](CEmbroideryStitchEditView& stitchEdit) { back ? stitchEdit.UndoAction() : stitchEdit.RedoAction(); },
                [&](const std::shared_ptr<CEmbroideryViewBase>& view) {
                    auto list = back ? m_undo.Undo() : m_undo.Redo();
                    if (!list)
                        return;
                    // The restored list replaces the present one completely, so pointers to
                    // elements obtained before the step no longer refer to the document's designs.
                    ReplaceList(std::move(list));
                    // Comes after the swap, so that the tool starts again with the restored list
                    // in place.
                    if (view)
                        view->ResetToolToPreviousOrSelection(false);
                });
    OnDocumentChanged();
}

void CEmbroideryDocument::UndoAction()
{
    StepHistory(true);
}

void CEmbroideryDocument::RedoAction()
{
    StepHistory(false);
}

bool CEmbroideryDocument::IsUndoValid()
{
    // While stitch editing, this reports on that mode's steps only, even if the document's own
    // history has some. The other queries below choose in the same way.
    return WithHistory([](CEmbroideryStitchEditView& stitchEdit) { return stitchEdit.IsUndoValid(); },
                       [&](const auto&) { return m_undo.CanUndo(); });
}

bool CEmbroideryDocument::IsRedoValid()
{
    return WithHistory([](CEmbroideryStitchEditView& stitchEdit) { return stitchEdit.IsRedoValid(); },
                       [&](const auto&) { return m_undo.CanRedo(); });
}

std::wstring CEmbroideryDocument::UndoString()
{
    return WithHistory([](CEmbroideryStitchEditView& stitchEdit) { return stitchEdit.UndoString(); },
                       [&](const auto&) { return m_undo.UndoText(); });
}

std::wstring CEmbroideryDocument::RedoString()
{
    return WithHistory([](CEmbroideryStitchEditView& stitchEdit) { return stitchEdit.RedoString(); },
                       [&](const auto&) { return m_undo.RedoText(); });
}

void CEmbroideryDocument::SetUndoLvl(int level)
{
    // The level is read from the same history that the step below will move. Outside stitch
    // editing it is -1 when there is no list.
    const int current = WithHistory([](CEmbroideryStitchEditView& stitchEdit) { return stitchEdit.CurrentUndoLvl(); },
                                    [&](const auto&) { return m_designList ? m_undo.Level() : -1; });
    if (current < level)
        RedoAction();
    else
        UndoAction();
}

// The windowless factory.

void SetWindowlessDocumentFactory(WindowlessDocumentFactory factory)
{
    Factory().Set(std::move(factory));
}

WindowlessDocumentFactory GetWindowlessDocumentFactory()
{
    return Factory().Get();
}

std::unique_ptr<CEmbroideryDocument> MakeWindowlessDocument()
{
    // Each call builds a separate document with an empty list and settings of its own, and the
    // caller owns it.
    return std::make_unique<CWindowlessDocument>();
}

void InstallWindowlessEmbroideryDocument()
{
    // Registers a function and not a document, so nothing is built until the installed factory is
    // called.
    SetWindowlessDocumentFactory([] { return MakeWindowlessDocument(); });
}

} // namespace QorSoftware::EmbroideryEditing
