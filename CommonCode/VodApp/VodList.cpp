/*
 * Implements the document list's shared state and its queries. Filters, notifiers and checkpointer
 * sit behind shared pointers that the setters replace rather than write through, so a copy taken
 * earlier keeps what it had. Hiding runs from SetFilters or SetAllVisible through the filter
 * application into the entries' hidden bits, and list changes are announced through NotifyChanged
 * under the current sender. Stitch creation lends the object pointers to the pipeline and reports
 * its end through the notifiers. A checkpointer has to be installed before an edit calls
 * CallCheckpointer, because the default one asserts.
 */
#include "VodApp/VodList.h"

#include "VodApp/VodListFilters.h"
#include "CanFileManager/ShapeListCreateStitches.h"

#include <algorithm>
#include <cassert>

namespace QorSoftware::VodApp {

using ShapeListObjects::ObjectTypes;

std::atomic<uint32_t> g_uuid{0};
std::atomic<bool> g_defaultProcessParallel{true};

void AssertingCheckpointer()
{
    // An edit reached its first change without the document arming a checkpointer.
    assert(!"no undo checkpointer installed for this edit");
}

void Filters::SetColourVisibility(uint32_t colourIndex, bool visible)
{
    // Skipping an index already present keeps the vector free of duplicates: hiding 3 in {1} gives
    // {1, 3}, and hiding it again changes nothing. Filters compare the vector in order, so {1, 3}
    // and {3, 1} count as different.
    const auto at = std::find(hiddenColours.begin(), hiddenColours.end(), colourIndex);
    if (visible)
        hiddenColours.erase(std::remove(hiddenColours.begin(), hiddenColours.end(), colourIndex), hiddenColours.end());
    else if (at == hiddenColours.end())
        hiddenColours.push_back(colourIndex);
}

// The first two hooks start as do-nothing functions because NotifyChanged and
// EnsureSpecialCommandPositions call them without a test; stitchesCreated stays empty and is
// tested before its call.
Notifiers::Notifiers() : invalidateShape([](VodItems::iterator) {}), changed([](NotifierContext, NotifyFlags) {}) {}

// Guards nest: with sender A set and then B, the inner guard puts A back and the outer one
// whatever stood before A. They must go in reverse order and before this object does, since each
// holds a plain pointer to it.
ScopeGuard Notifiers::EnqueueNotifierContext(void* newContext) const
{
    void* previous = context;
    context = newContext;
    return ScopeGuard([this, previous] { context = previous; });
}

bool IsColourChange(const VodListObj& entry)
{
    return entry.object && entry.object->ObjectName() == ObjectTypes::ColourStitch;
}

// Compares addresses, because iterators of different vectors may not be compared with each other;
// std::less orders even unrelated pointers.
bool IsEntryOfList(const CVodList& list, VodItems::const_iterator entry)
{
    const VodListObj* at = std::to_address(entry);
    const VodListObj* first = list.items.data();
    const VodListObj* last = first + list.items.size();
    return !list.items.empty() && std::less_equal<const VodListObj*>()(first, at) &&
           std::less<const VodListObj*>()(at, last);
}

CVodList::CVodList()
    : filters(std::make_shared<const Filters>()), notifiers(std::make_shared<const Notifiers>()),
      checkpointer(std::make_shared<Checkpointer>(&AssertingCheckpointer)), id(++g_uuid),
      processParallel(g_defaultProcessParallel.load())
{
}

// A copy takes the id along; only default construction draws a new number, so the id does not tell
// a list from its copies.
CVodList::CVodList(const CVodList& other) = default;
CVodList& CVodList::operator=(const CVodList& other) = default;

CVodList::~CVodList()
{
    checkpointer.reset();
    notifiers.reset();
    filters.reset();
    items.clear();
}

// The raw pointer goes into a unique_ptr first, so that a throw while the shared_ptr is made or
// the vector grows destroys the object.
void CVodList::push_back(MyObject* object)
{
    std::unique_ptr<MyObject> owned(object);
    VodListObj entry;
    entry.object = std::shared_ptr<MyObject>(std::move(owned));
    items.push_back(std::move(entry));
}

void CVodList::push_back(const MyObject& object) { push_back(object.Clone().release()); }

void CVodList::push_back(const VodListObj& entry) { items.push_back(entry); }

void CVodList::SetCheckpointer(Checkpointer newCheckpointer)
{
    checkpointer = std::make_shared<Checkpointer>(std::move(newCheckpointer));
}

void CVodList::CallCheckpointer(bool resetAfter)
{
    // Held while it runs: a checkpointer that copies the list replaces ours.
    const std::shared_ptr<Checkpointer> current = checkpointer;
    (*current)();
    // Makes the armed checkpointer good for one edit: the next must arm its own or meet the
    // assertion. If the call above throws, this is not reached and the checkpointer stays
    // installed.
    if (resetAfter)
        checkpointer = std::make_shared<Checkpointer>(&AssertingCheckpointer);
}

void CVodList::SetDefaultProcessParallel(bool parallel) { g_defaultProcessParallel.store(parallel); }
bool CVodList::DefaultProcessParallel() { return g_defaultProcessParallel.load(); }

void CVodList::NotifyChanged(NotifyFlags flags) const
{
    notifiers->changed(NotifierContext{notifiers->context}, flags);
}

// The pointers collected for deselection lead into items and are used after the first
// notification, so a handler of VisibilityChanged must not add or remove entries.
void CVodList::SetFilters(const Filters& newFilters)
{
    filters = std::make_shared<const Filters>(newFilters);
    std::vector<VodListObj*> deselect;
    deselect.reserve(64);
    ApplyHiddenFlagToObjectsForFilters(items, *filters, &deselect);
    NotifyChanged(VisibilityChanged);
    if (!deselect.empty()) {
        for (VodListObj* entry : deselect)
            entry->flags &= ~SelectedBit;
        NotifyChanged(SelectionChanged);
    }
}

bool CVodList::SetAllVisible(bool alsoCategories)
{
    Filters all = *filters;
    all.firstIndex = 0;
    // An empty list gives -1, as 0 - 1 wraps to 0xFFFFFFFF in unsigned arithmetic, and the
    // inclusive range from 0 to -1 holds no index.
    all.lastIndex = int32_t(uint32_t(items.size()) - 1u);
    all.hiddenColours.clear();
    if (alsoCategories)
        all.hiddenCategories = 0;
    if (all == *filters)
        return false;
    filters = std::make_shared<const Filters>(std::move(all));
    ApplyHiddenFlagToObjectsForFilters(items, *filters, nullptr);
    return true;
}

void CVodList::SetNotifiers(std::shared_ptr<const Notifiers> newNotifiers)
{
    if (!newNotifiers)
        throw std::invalid_argument("CVodList::SetNotifiers: null notifiers");
    notifiers = std::move(newNotifiers);
}

namespace {

// Gives one pointer per entry, null where it has no object, and includes hidden entries. The
// pointers are borrowed, so the list must keep the objects until the stitch call returns.
std::vector<const MyObject*> VodListAsVCPtr(const VodItems& items)
{
    std::vector<const MyObject*> objects;
    objects.reserve(items.size());
    for (const VodListObj& entry : items)
        objects.push_back(entry.object.get());
    return objects;
}

} // namespace

// The report goes out once on either path. On success it stands outside the try block, so a
// throwing hook is not caught and called again. The notifiers are held locally, so replacing the
// list's own during the call neither destroys them nor redirects the report.
template <class Call>
void CVodList::WithStitchesCreatedReport(bool final, Call&& call) const
{
    const std::shared_ptr<const Notifiers> hooks = notifiers;
    auto report = [&] {
        if (hooks && hooks->stitchesCreated)
            hooks->stitchesCreated(this, final);
    };
    try {
        call(VodListAsVCPtr(items));
    } catch (...) {
        report();
        throw;
    }
    report();
}

void CVodList::CreateStitches(const ShapeListObjects::CreateStitchesParams& params) const
{
    WithStitchesCreatedReport(false, [&](const std::vector<const MyObject*>& objects) {
        ShapeListObjects::CreateStitches(objects, SetupParallelInvokers(params), nullptr);
    });
}

void CVodList::CreateStitches(const ShapeListObjects::CreateStitchesParams& params, Qh4::IEmbSubDesign& design) const
{
    WithStitchesCreatedReport(false, [&](const std::vector<const MyObject*>& objects) {
        ShapeListObjects::CreateStitches(objects, SetupParallelInvokers(params), &design);
    });
}

void CVodList::CreateStitchesFinal(const ShapeListObjects::CreateStitchesParams& params,
                                   Qh4::IEmbSubDesign& design) const
{
    WithStitchesCreatedReport(true, [&](const std::vector<const MyObject*>& objects) {
        ShapeListObjects::CreateStitchesFinal(objects, SetupParallelInvokers(params), design);
    });
}

uint32_t CVodList::ColourObCount() const
{
    return uint32_t(std::count_if(items.begin(), items.end(), [](const VodListObj& e) { return IsColourChange(e); }));
}

ShapeListObjects::CreateStitchesParams SetupParallelInvokers(const ShapeListObjects::CreateStitchesParams& params)
{
    ShapeListObjects::CreateStitchesParams prepared = params;
    prepared.executor = ShapeListObjects::MakeGlobalQueueExecutor();
    return prepared;
}

bool EnsureSpecialCommandPositions(CVodList& list, const std::function<void(VodListObj&)>& onMoved)
{
    const auto markDirty = [](VodListObj& entry) {
        if (entry.object)
            entry.object->SetDirty(true);
    };
    bool moved = false;
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        VodListObj& q = list.items[i];
        if (!q.object)
            continue;
        const ObjectTypes type = q.object->ObjectName();
        std::string name;
        const ShapeListObjects::PointI* p = nullptr;
        const ShapeListObjects::PointI* target = nullptr;
        if (type == ObjectTypes::StopStitch) {
            p = q.object->GetFirstPoint(&name);
            if (p && i > 0 && list.items[i - 1].object)
                target = list.items[i - 1].object->GetLastPoint(nullptr);
        } else if (type == ObjectTypes::ColourStitch) {
            p = q.object->GetLastPoint(&name);
            if (p && i + 1 < n && list.items[i + 1].object)
                target = list.items[i + 1].object->GetFirstPoint(nullptr);
        }
        if (!p || !target || *p == *target)
            continue;
        const ShapeListObjects::PointI to = *target;
        const auto it = list.items.begin() + std::ptrdiff_t(i);
        list.notifiers->invalidateShape(it);
        // Works on a clone because copies of the list share the old object and must keep its old
        // position.
        std::unique_ptr<MyObject> clone = q.object->Clone();
        clone->SetPoint(ShapeListObjects::StrPointIx(name), &to, ShapeListObjects::CurvePointType{},
                        ShapeListObjects::EnumPointParameters{});
        q.object = std::shared_ptr<MyObject>(std::move(clone));
        list.notifiers->invalidateShape(it);
        // A caller's onMoved takes the place of the default marking, so it has to mark the entry
        // dirty itself if that is wanted.
        if (onMoved)
            onMoved(q);
        else
            markDirty(q);
        moved = true;
    }
    if (moved)
        list.NotifyChanged(ObjectsChanged);
    return moved;
}

std::unique_ptr<ShapeListObjects::CShapeList> AsTmpShapeList(const CVodList& list)
{
    auto shapes = std::make_unique<ShapeListObjects::CShapeList>();
    for (const VodListObj& entry : list.items)
        shapes->push_back(std::make_shared<ShapeListObjects::MyObjectWrapper>(entry.object, entry.flags, entry.groupName));
    return shapes;
}

// With four entries and the last visible selected one at 1, Before gives 1 and After gives 2. When
// every entry is hidden the last one serves, and an empty list leaves r at -1, so that both
// positions clamp to 0.
VodItems::iterator GetInsertOrAddPoint(CVodList& list, IteratorPos pos, bool ignoreSelection)
{
    const int64_t n = int64_t(list.items.size());
    int64_t r = -1;
    if (!ignoreSelection)
        for (int64_t i = n - 1; i >= 0 && r < 0; --i)
            if ((list.items[size_t(i)].flags & (SelectedBit | HiddenBit)) == SelectedBit)
                r = i;
    if (r < 0) {
        for (int64_t i = n - 1; i >= 0 && r < 0; --i)
            if (!(list.items[size_t(i)].flags & HiddenBit))
                r = i;
        if (r < 0)
            r = n - 1;
    }
    const int64_t at = std::clamp<int64_t>(pos == IteratorPos::Before ? r : r + 1, 0, n);
    return list.items.begin() + std::ptrdiff_t(at);
}

QorSoftware::optional<VodItems::iterator> GetOneSelectedShape(CVodList& list)
{
    for (size_t i = list.items.size(); i-- > 0;)
        if (list.items[i].flags & SelectedBit)
            return list.items.begin() + std::ptrdiff_t(i);
    return {};
}

// Group names are copied but object pointers are borrowed, so replacing an entry's object can
// leave its view dangling.
std::vector<IVodObject<const MyObject*>> MakeViewC(const CVodList& list)
{
    std::vector<IVodObject<const MyObject*>> views;
    views.reserve(list.items.size());
    for (const VodListObj& entry : list.items)
        views.push_back({(entry.flags & SelectedBit) != 0, (entry.flags & HiddenBit) != 0, entry.groupName,
                         entry.object.get()});
    return views;
}

} // namespace QorSoftware::VodApp
