#pragma once
// The digitizer's document model: the stitch objects in sewing order with their
// selection, visibility and group names, the visibility filters, the change hooks the
// document installs and the undo checkpointer an edit calls before its first change.
// Copies share the objects, so undo snapshots are cheap.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::VodApp {

using ShapeListObjects::MyObject;

// Entry flag bits.
inline constexpr uint32_t EditingBit = 0x40;  // a point-editing tool edits the entry; only the tools write it
inline constexpr uint32_t SelectedBit = 0x80;
inline constexpr uint32_t HiddenBit = 0x100; // written only by the filter application
// Not a category: with it, the filters hide every entry that has a group name.
inline constexpr uint32_t HideGroupedBit = 0x20000000;
// The colour index of entries before the first colour change.
inline constexpr uint32_t kNoColourIndex = 0xFFFFFFFF;

struct VodListObj {
    uint32_t flags = 0;
    std::shared_ptr<MyObject> object;
    std::string groupName; // empty outside any group
};

struct Filters {
    int32_t firstIndex = 0;
    int32_t lastIndex = 0; // inclusive
    uint32_t hiddenCategories = 0;
    std::vector<uint32_t> hiddenColours; // unordered, no duplicates

    // Visible removes every occurrence; hidden appends the index when absent.
    void SetColourVisibility(uint32_t colourIndex, bool visible);
    friend bool operator==(const Filters&, const Filters&) = default;
};

enum NotifyFlags : uint32_t {
    SelectionChanged = 0x1,
    ListChanged = 0x2,
    ObjectsChanged = 0x4,
    PointsChanged = 0x8,
    VisibilityChanged = 0x10,
    GroupsChanged = 0x400,
};
constexpr NotifyFlags operator|(NotifyFlags a, NotifyFlags b) { return NotifyFlags(uint32_t(a) | uint32_t(b)); }

struct NotifierContext {
    void* context = nullptr;
};

// Calls its function on destruction unless dismissed; the function must not throw.
class ScopeGuard {
public:
    ScopeGuard() = default;
    explicit ScopeGuard(std::function<void()> f) : m_function(std::move(f)), m_armed(bool(m_function)) {}
    ScopeGuard(ScopeGuard&& other) noexcept : m_function(std::move(other.m_function)), m_armed(other.m_armed)
    {
        other.m_armed = false;
    }
    ScopeGuard& operator=(ScopeGuard&& other) noexcept
    {
        if (this != &other) {
            Fire();
            m_function = std::move(other.m_function);
            m_armed = other.m_armed;
            other.m_armed = false;
        }
        return *this;
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { Fire(); }
    void Dismiss() { m_armed = false; }

private:
    void Fire() noexcept
    {
        if (m_armed) {
            m_armed = false;
            m_function();
        }
    }
    std::function<void()> m_function;
    bool m_armed = false;
};

class CVodList;
using VodItems = std::vector<VodListObj>;

struct Notifiers {
    // Called before an entry's object is replaced and once more after it.
    std::function<void(VodItems::iterator)> invalidateShape;
    std::function<void(NotifierContext, NotifyFlags)> changed;
    // After stitch creation, also a failed one; true for final stitches.
    std::function<void(const CVodList*, bool)> stitchesCreated;
    mutable void* context = nullptr; // the sender the next notifications carry

    Notifiers();
    // Marks the notifications until the guard goes as the given sender's.
    ScopeGuard EnqueueNotifierContext(void* newContext) const;
};

// The stand-in for a missing checkpointer: asserts in a debug build, nothing otherwise.
void AssertingCheckpointer();
// For lists of trials, dry runs and previews, which record no undo step.
inline void NoCheckpointer() {}

class CVodList {
public:
    using Checkpointer = std::function<void()>;

    CVodList();
    CVodList(const CVodList& other);
    CVodList& operator=(const CVodList& other);
    CVodList(CVodList&&) noexcept = default;
    CVodList& operator=(CVodList&&) noexcept = default;
    ~CVodList();

    // Takes ownership; the object is destroyed when appending fails.
    void push_back(MyObject* object);
    void push_back(const MyObject& object); // appends a clone
    void push_back(const VodListObj& entry);

    // Copies of the list keep the checkpointer they had.
    void SetCheckpointer(Checkpointer checkpointer);
    void CallCheckpointer(bool resetAfter);

    static void SetDefaultProcessParallel(bool parallel);
    static bool DefaultProcessParallel();

    const Filters& GetFilters() const { return *filters; }
    // Installs the filters, sets the hidden flags, notifies VisibilityChanged, then
    // deselects entries they hide and notifies SelectionChanged.
    void SetFilters(const Filters& newFilters);
    // Shows every index and colour (and category when asked); no notification, the
    // selection is untouched. False when the filters already show all that.
    bool SetAllVisible(bool alsoCategories);
    void SetNotifiers(std::shared_ptr<const Notifiers> newNotifiers);
    // The change notification with the current sender.
    void NotifyChanged(NotifyFlags flags) const;

    void CreateStitches(const ShapeListObjects::CreateStitchesParams& params) const;
    void CreateStitches(const ShapeListObjects::CreateStitchesParams& params, Qh4::IEmbSubDesign& design) const;
    void CreateStitchesFinal(const ShapeListObjects::CreateStitchesParams& params, Qh4::IEmbSubDesign& design) const;

    uint32_t ColourObCount() const;

    // Clone-and-replace of one entry's object; an entry without one is left alone.
    template <class Mutation>
    void MutateObjectAt(size_t index, Mutation&& mutation)
    {
        if (index >= items.size())
            throw std::out_of_range("CVodList::MutateObjectAt: index out of range");
        VodListObj& entry = items[index];
        if (!entry.object)
            return;
        std::unique_ptr<MyObject> clone = entry.object->Clone();
        mutation(*clone);
        entry.object = std::shared_ptr<MyObject>(std::move(clone));
    }

    VodItems items;
    std::shared_ptr<const Filters> filters;
    std::shared_ptr<const Notifiers> notifiers;
    std::shared_ptr<Checkpointer> checkpointer;
    uint32_t id = 0;
    bool processParallel = true; // carried by copies, read by nothing yet

private:
    template <class Call>
    void WithStitchesCreatedReport(bool final, Call&& call) const;
};

// The counter lists take their ids from (the first list gets 1) and the default of
// processParallel.
extern std::atomic<uint32_t> g_uuid;
extern std::atomic<bool> g_defaultProcessParallel;

bool IsColourChange(const VodListObj& entry);
// Whether the iterator designates an entry of this list (not its end, nor another list's).
bool IsEntryOfList(const CVodList& list, VodItems::const_iterator entry);

// A copy that runs the pipeline's tasks on the global queue.
ShapeListObjects::CreateStitchesParams SetupParallelInvokers(const ShapeListObjects::CreateStitchesParams& params);

// Moves stop commands onto the end of the object before and colour changes onto the
// start of the object after; onMoved (empty: mark dirty) gets each moved entry.
// Notifies ObjectsChanged and answers true when any moved.
bool EnsureSpecialCommandPositions(CVodList& list, const std::function<void(VodListObj&)>& onMoved = {});

// A shape list over the list's objects, flags and group names, sharing the objects.
std::unique_ptr<ShapeListObjects::CShapeList> AsTmpShapeList(const CVodList& list);

enum class IteratorPos : int32_t { Before = 0, After = 1 };
// Where new objects go: beside the last visible selected entry, else the last visible.
VodItems::iterator GetInsertOrAddPoint(CVodList& list, IteratorPos pos, bool ignoreSelection);
// The last selected entry, hidden or not.
QorSoftware::optional<VodItems::iterator> GetOneSelectedShape(CVodList& list);

template <class ObjectPointer>
struct IVodObject {
    bool selected = false;
    bool hidden = false;
    std::string groupName;
    ObjectPointer object{};
};
// Views valid while the list lives, in list order.
std::vector<IVodObject<const MyObject*>> MakeViewC(const CVodList& list);

} // namespace QorSoftware::VodApp
