/*
 * Implements the undo, background, grid and snapping, and multiply facets of a document and wires
 * them together. Undo works by whole snapshots: a closure holds a deep copy of the tree plus the
 * shared background picture, and running it replaces the document's root. Changes to the
 * background hand a recorder back to the caller, who calls it to turn the change into an undo
 * step. The constructor creates the facets first and attaches them afterwards, since they point at
 * one another.
 */
#include "Brushwise/Application/DocumentImpl.h"

#include "Brushwise/Application/DocumentSelection.h"
#include "Brushwise/Application/Editing.h"
#include "Brushwise/Application/FillLineFacet.h"
#include "Brushwise/Application/ObjectCreateSettings.h"
#include "Brushwise/Application/PathPoints.h"

#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/Multiply.h"
#include "Fundamentals/UndoRedo.h"
#include "Graphics/ColourMap32bit.h"

namespace QorSoftware::Brushwise {

namespace {
const Localization::LocalizableString kUndoBackgroundLoad{"undo.background.load", "Load Background"};
const Localization::LocalizableString kUndoBackgroundClear{"undo.background.clear", "Remove Background"};
const Localization::LocalizableString kUndoBackgroundChange{"undo.background.change", "Change Background"};
const Localization::LocalizableString kUndoFinaliseMultiply{"undo.finalise.multiply", "Apply Multiply"};
} // namespace

// Whole-document snapshots over the history: a step puts back the tree and, when the
// flag was on at capture, the background picture and its mode.
class CDocument::UndoRedo_t final : public IUndoRedo {
public:
    // The holder is kept rather than the root itself, because restoring a step replaces the root
    // object and a pointer to it would dangle.
    void Attach(IBitmap* bitmap, CDocument* document, std::unique_ptr<CRoot>* rootHolder)
    {
        m_bitmap = bitmap;
        m_document = document;
        m_rootHolder = rootHolder;
    }

    bool GetBackgroundIsStoredInUndoState() const override { return m_backgroundInUndo != 0; }
    void SetBackgroundIsStoredInUndoState(bool stored) override { m_backgroundInUndo = stored ? ~0u : 0u; }
    void Clear() override { m_history.Clear(); }
    UndoAvailability ApplyUndo() override { return Apply(true); }
    UndoAvailability ApplyRedo() override { return Apply(false); }
    UndoAvailability CanUndo() const override { return m_history.UndoAvailable(); }
    UndoAvailability CanRedo() const override { return m_history.RedoAvailable(); }
    void StorePreUndoState(const std::string& name) override { m_history.AddPreUndo(MakeFnToReturnToCurrentState(), name); }
    UndoRecorder MakeBackdatedStorePreUndoFn(const Localization::LocalizableString& name, bool notify) override
    {
        // The state is captured now, before the caller makes its change; the history is touched
        // when the recorder runs.
        auto restore = MakeFnToReturnToCurrentState();
        // Copies of a std::function would each have their own flag, so the flag is shared:
        // whichever copy is called first records, the others do nothing.
        auto done = std::make_shared<bool>(false);
        return [this, restore = std::move(restore), done, name, notify]() {
            if (*done)
                return;
            *done = true;
            // The flag is already set here, so a callback that calls the recorder again adds no
            // second step.
            m_history.AddPreUndo(restore, name.key);
            if (notify && m_didStore)
                m_didStore(m_document, name);
        };
    }
    void SetNtfyDidStoreUndoStateFunction(DidStoreUndoStateFn fn) override
    {
        m_didStore = nullptr;
        m_didStore = std::move(fn);
    }
    DidStoreUndoStateFn GetNtfyDidStoreUndoStateFunction() const override { return m_didStore; }

    std::function<void()> MakeFnToReturnToCurrentState();

private:
    // Nodes and picture are held through shared pointers and stay alive with the snapshot. The
    // bitmap, root holder and document are plain pointers, so a restore closure must not outlive
    // its document.
    struct Snapshot {
        IBitmap::Picture background;
        IBitmap* bitmap = nullptr;
        std::unique_ptr<CRoot>* rootHolder = nullptr;
        CNode::ChildList children;
        CDocument* document = nullptr;
        std::uint32_t backgroundInUndo = 0;
    };
    static void Restore(const Snapshot& snapshot);
    UndoAvailability Apply(bool undo);

    IBitmap* m_bitmap = nullptr;
    CDocument* m_document = nullptr;
    std::unique_ptr<CRoot>* m_rootHolder = nullptr;
    CUndoRedo m_history;
    DidStoreUndoStateFn m_didStore;
    std::uint32_t m_backgroundInUndo = ~0u;
};

// The picture and mode setters take their recorder before they touch the fields, so it holds the
// old state. The transform is not part of Picture, so undo leaves it alone.
class CDocument::Bitmap_t final : public IBitmap {
public:
    void Attach(CDocument* document) { m_document = document; }

    Picture GetBitmap() const override { return Picture{m_picture, m_bytes, m_size, m_mode}; }
    void SetBitmapTransform(const Maths::CMatrix3x3& transform) override { m_transform = transform; }
    Maths::CMatrix3x3 GetBitmapTransform() const override
    {
        if (!m_transform)
            m_transform = Maths::CMatrix3x3::Identity();
        return *m_transform;
    }
    UndoRecorder SetBitmap(std::shared_ptr<const Graphics::CColourMap32bit> image,
                           std::shared_ptr<const std::vector<std::uint8_t>> bytes, CommonTypes::SizeI size) override
    {
        UndoRecorder recorder = Recorder(kUndoBackgroundLoad);
        m_picture = std::move(image);
        m_bytes = std::move(bytes);
        m_size = size;
        FireBackgroundChangeNotification();
        return recorder;
    }
    optional<UndoRecorder> ClearBitmap() override
    {
        const bool present = m_picture || m_bytes;
        UndoRecorder recorder = Recorder(kUndoBackgroundClear);
        m_picture.reset();
        m_bytes.reset();
        m_size = CommonTypes::SizeI{};
        if (!present)
            return nullopt;
        FireBackgroundChangeNotification();
        return recorder;
    }
    optional<UndoRecorder> SetMode(EBitmapMode mode) override
    {
        if (mode == m_mode)
            return nullopt;
        UndoRecorder recorder = Recorder(kUndoBackgroundChange);
        m_mode = mode;
        FireBackgroundChangeNotification();
        return recorder;
    }

    void FireBackgroundChangeNotification()
    {
        g_ntfyDocumentDidChange.Notify(m_document, {EDocumentChangeFlag::Background}, this);
    }

private:
    UndoRecorder Recorder(const Localization::LocalizableString& name)
    {
        // Capturing clones the whole tree, even for a change to the background alone.
        return m_document->UndoRedo().MakeBackdatedStorePreUndoFn(name, true);
    }

    EBitmapMode m_mode = 0;
    std::shared_ptr<const Graphics::CColourMap32bit> m_picture;
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    CommonTypes::SizeI m_size;
    CDocument* m_document = nullptr;
    mutable optional<Maths::CMatrix3x3> m_transform;
};

// Grid points and their index are caches over the grid settings and the document size; a change to
// either drops both, and the next request rebuilds them. Grid adjustors already handed out share
// ownership of their index and go on snapping to the grid they were made with.
class CDocument::Properties_t final : public IProperties {
public:
    void Attach(CDocument* document) { m_document = document; }
    CommonTypes::SizeI GetDocumentSize() const override { return m_size; }
    void SetDocumentSize(CommonTypes::SizeI size) override
    {
        m_size = size;
        DropGrid();
    }
    void SetTraceTolerance(std::int32_t tolerance, void* sender) override
    {
        if (tolerance == m_traceTolerance)
            return;
        m_traceTolerance = tolerance;
        g_ntfyDocumentDidChange.Notify(m_document, {EDocumentChangeFlag::TraceTolerance}, sender);
    }
    const std::vector<PointF>& GetGridPoints()
    {
        if (!m_gridValid) {
            m_gridPoints = MakeGridPoints({GetGridIsVisible(), GetDocumentSize(), GetGridSize(),
                                           static_cast<std::uint32_t>(GetGridOrigin()), GetGridDivisions()});
            m_gridValid = true;
        }
        return m_gridPoints;
    }
    optional<SnapAdjustor> MakeSnapToGridAdjustor() override
    {
        if (!GetGridIsVisible() || !GetSnapToGrid())
            return nullopt;
        if (!m_gridIndex)
            m_gridIndex = std::make_shared<const GridPointIndex>(GetGridPoints());
        return SnapAdjustor([index = m_gridIndex](PointF p) { return index->Nearest(p); });
    }
    optional<SnapAdjustor> MakeSnapToLineAdjustor(float threshold, const std::set<const CNode*>& leaveOut) override
    {
        if (!GetSnapToLine())
            return nullopt;
        const CNode* root = m_document ? m_document->RootNode().GetAsNode() : nullptr;
        // Built anew per call, since the lines and the set of nodes left out can differ each time.
        // Later edits to the tree do not reach an adjustor already made. Without a root it works
        // on an empty list.
        auto index = std::make_shared<const LinePixelIndex>(
            root ? CollectLinePixels(*root, leaveOut) : std::vector<PointF>{}, threshold);
        return SnapAdjustor([index](PointF p) { return index->FirstWithin(p); });
    }
    optional<SnapAdjustor> MakeSnapToLineOrGridAdjustor(float threshold,
                                                        const std::set<const CNode*>& leaveOut) override
    {
        // Both parts are made once here and captured; a part that is switched off is an empty
        // optional. Unlike the other makers, this one gives an adjustor even with both off, and
        // that adjustor then finds nothing.
        return SnapAdjustor([line = MakeSnapToLineAdjustor(threshold, leaveOut),
                             grid = MakeSnapToGridAdjustor()](PointF p) -> SnapResult {
            // A line within the threshold wins over the grid, even when a grid point is nearer.
            if (line)
                if (SnapResult r = (*line)(p))
                    return r;
            return grid ? (*grid)(p) : nullopt;
        });
    }
    optional<SnapAdjustor> MakeSnapToGridAlongLineAdjustor(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                           std::int32_t y2) override
    {
        if (!GetGridIsVisible() || !GetSnapToGrid())
            return nullopt;
        auto index = std::make_shared<const GridPointIndex>(GridCandidatesAlongLine(GetGridPoints(), x1, y1, x2, y2));
        return SnapAdjustor([index](PointF p) { return index->Nearest(p); });
    }

private:
    void OnGridSettingChanged() override { DropGrid(); }
    void DropGrid()
    {
        // Points and index go together: an index left behind would be reused for a grid that has
        // changed.
        m_gridValid = false;
        m_gridPoints = {};
        m_gridIndex.reset();
    }

    CDocument* m_document = nullptr;
    CommonTypes::SizeI m_size{1000, 1000};
    bool m_gridValid = false;
    std::vector<PointF> m_gridPoints;
    // Made with the first grid adjustor and shared by the later ones until the grid changes.
    std::shared_ptr<const GridPointIndex> m_gridIndex;
};

class CDocument::Multiply_t final : public IMultiply {
public:
    void Attach(UndoRedo_t* undo, CDocument* document)
    {
        m_undo = undo;
        m_document = document;
    }
    std::shared_ptr<const Brushwise::Multiply> GetMultiplyMode() const override { return m_mode; }
    void SetMultiplyMode(std::shared_ptr<const Brushwise::Multiply> mode) override;
    void CancelMultiplyMode() override;

private:
    UndoRedo_t* m_undo = nullptr;
    CDocument* m_document = nullptr;
    std::shared_ptr<const Brushwise::Multiply> m_mode;
};

std::function<void()> CDocument::UndoRedo_t::MakeFnToReturnToCurrentState()
{
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->backgroundInUndo = m_backgroundInUndo;
    snapshot->background = m_bitmap->GetBitmap();
    snapshot->bitmap = m_bitmap;
    snapshot->rootHolder = m_rootHolder;
    snapshot->document = m_document;
    if (const CRoot* root = m_rootHolder->get()) {
        std::unique_ptr<CRoot> copy = root->CloneRoot();
        // Taken out from the back so each removal is cheap and no kept node points
        // at the copy's root once it is gone.
        const std::size_t count = copy->ChildCount();
        // Sized first so that slots can be filled from the back and still keep the child order:
        // three children fill slots 2, 1 and 0. With none the loop does not run.
        snapshot->children.resize(count);
        for (std::size_t i = count; i-- > 0;) {
            snapshot->children[i] = copy->GetChild(static_cast<unsigned>(i));
            copy->ChildRemove(static_cast<unsigned>(i));
        }
    }
    return [snapshot]() { Restore(*snapshot); };
}

// Builds the new root completely, then moves it into the holder, which deletes the old root; node
// pointers taken from the old tree must not be used after that.
void CDocument::UndoRedo_t::Restore(const Snapshot& snapshot)
{
    auto root = std::make_unique<CRoot>();
    for (const std::shared_ptr<CNode>& child : snapshot.children)
        root->ChildAdd(child);
    // Nodes that carried a multiply get the mode in force now, not the one at capture. After a
    // finalised mode this is empty, so undoing it brings the nodes back without their multiply.
    const std::shared_ptr<const Brushwise::Multiply> mode = snapshot.document->Multiply().GetMultiplyMode();
    for (CNode& node : NodeRange(*root))
        if (node.GetMultiply())
            node.SetMultiply(mode);
    *snapshot.rootHolder = std::move(root);
    // The flag is the one stored at capture, so switching it later does not change older steps.
    if (snapshot.backgroundInUndo != 0) {
        const IBitmap::Picture& bg = snapshot.background;
        // SetBitmap, ClearBitmap and SetMode return recorders that are dropped uncalled here, so
        // restoring adds no step to the history.
        if (bg.image)
            snapshot.bitmap->SetBitmap(bg.image, bg.bytes, bg.size);
        else
            snapshot.bitmap->ClearBitmap();
        snapshot.bitmap->SetMode(bg.mode);
    }
}

UndoAvailability CDocument::UndoRedo_t::Apply(bool undo)
{
    // Read before applying, because afterwards the history would name the next step instead of
    // this one.
    UndoAvailability available = undo ? m_history.UndoAvailable() : m_history.RedoAvailable();
    if (!available)
        return available;
    g_ntfyApplyUndoRedo.Notify(m_document, ENtfyUndoRedoState::AboutToApply);
    // Captured after the AboutToApply listeners have run, so what they change is included, and
    // before the step replaces the state being left.
    std::function<void()> current = MakeFnToReturnToCurrentState();
    if (undo)
        m_history.ApplyUndo(std::move(current));
    else
        m_history.ApplyRedo(std::move(current));
    g_ntfyApplyUndoRedo.Notify(m_document, ENtfyUndoRedoState::Applied);
    g_ntfySelectionDidChange(m_document, this);
    g_ntfyObjectAppearanceDidChange(m_document, this);
    return available;
}

void CDocument::Multiply_t::SetMultiplyMode(std::shared_ptr<const Brushwise::Multiply> mode)
{
    if (!m_undo || !m_document)
        return;
    CRoot* root = m_document->Get();
    // Switching on or replacing: selected nodes get the mode first, then those that already carry
    // a multiply, so a replacement reaches nodes no longer selected. No undo step is stored.
    if (mode) {
        m_mode = mode;
        if (root) {
            ApplyMultiplyToSelectedNodes(*root, mode);
            ApplyMultiplyToMultiplyNodes(*root, mode);
        }
        g_ntfyDocumentDidChange.Notify(m_document, {EDocumentChangeFlag::ObjectsAppearance, EDocumentChangeFlag::Selection}, this);
        return;
    }
    if (!m_mode)
        return;
    // Stored before the copies are made real, so undo returns to the tree without them.
    // StorePreUndoState does not call the did-store callback, hence the call by hand.
    m_undo->StorePreUndoState(kUndoFinaliseMultiply.key);
    if (const auto fn = m_undo->GetNtfyDidStoreUndoStateFunction())
        fn(m_document, kUndoFinaliseMultiply);
    if (root) {
        FinaliseMultiplyMatchingCounter(*root, m_mode->counter);
        ClearMultiplyNotMatchingCounter(*root, nullopt);
    }
    // The mode is reset after the notification, so listeners asking for it still get the old one.
    g_ntfyDocumentDidChange.Notify(m_document, {EDocumentChangeFlag::ObjectsAppearance, EDocumentChangeFlag::Selection}, this);
    m_mode.reset();
}

void CDocument::Multiply_t::CancelMultiplyMode()
{
    if (!m_mode || !m_document)
        return;
    if (CRoot* root = m_document->Get())
        ClearMultiplyNotMatchingCounter(*root, nullopt);
    g_ntfyDocumentDidChange.Notify(m_document, {EDocumentChangeFlag::ObjectsAppearance, EDocumentChangeFlag::Selection}, this);
    m_mode.reset();
}

// The three factories dereference m_undo, so the class must declare it ahead of m_editing,
// m_fillLine and m_path: members are initialised in declaration order, not in the order of this
// list. m_undo is not attached at that point, and capturing a state then would go through its null
// m_bitmap.
CDocument::CDocument()
    : m_root(std::make_unique<CRoot>()),
      m_undo(std::make_shared<UndoRedo_t>()),
      m_bitmap(std::make_shared<Bitmap_t>()),
      m_properties(std::make_shared<Properties_t>()),
      m_multiply(std::make_shared<Multiply_t>()),
      m_selection(std::make_shared<Selection_t>()),
      m_editing(MakeEditingFacet(*this, *m_undo)),
      m_fillLine(MakeFillLineFacet(*this, *m_undo)),
      m_path(MakePathFacet(*this, *m_undo))
{
    m_undo->Attach(m_bitmap.get(), this, &m_root);
    m_multiply->Attach(m_undo.get(), this);
    m_selection->Attach(this);
    m_properties->Attach(this);
    m_bitmap->Attach(this);
}

// A later document may be given the same address, so settings kept for this one are dropped here.
CDocument::~CDocument() { ClearDrawObjectCreateSettingsForDocument(this); }

IUndoRedo& CDocument::UndoRedo() { return *m_undo; }
const IUndoRedo& CDocument::UndoRedo() const { return *m_undo; }
IMultiply& CDocument::Multiply() { return *m_multiply; }
const IMultiply& CDocument::Multiply() const { return *m_multiply; }
IBitmap& CDocument::Bitmap() { return *m_bitmap; }
const IBitmap& CDocument::Bitmap() const { return *m_bitmap; }
IProperties& CDocument::Properties() { return *m_properties; }
const IProperties& CDocument::Properties() const { return *m_properties; }
ISelection& CDocument::Selection() { return *m_selection; }
IEditing& CDocument::Editing() { return *m_editing; }
IPath& CDocument::Path() { return *m_path; }
IFillLineProperties& CDocument::FillLineProperties() { return *m_fillLine; }

std::unique_ptr<IDocument> MakeDocument()
{
    return std::make_unique<CDocument>();
}

} // namespace QorSoftware::Brushwise
