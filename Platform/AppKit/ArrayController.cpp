/*
 * Implements the two controllers that stand between model data and bound controls, plus the proxy
 * object they hand out as `selection`. New content, sort descriptors, a filter, an insertion or a
 * removal ends in Arrange, which rebuilds the arranged list from the content and works out which
 * indexes stay selected. Selection changes run inside ChangeSelection, which wraps them in
 * key-value notices and discards the proxy, since a proxy holds a fixed copy of the selected
 * objects. ObserveElements follows whenever the content, the sort keys or the filter changed,
 * because its observations are derived from those three.
 */
#include "Platform/AppKit/ArrayController.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace QorPlatform::AppKit {

using Foundation::kNotFound;

namespace {

// The controller's `selection`: reads answer the selected objects' common value or a
// marker, writes go to every selected object. Keys read are observed on the selected
// objects so bound controls follow their edits.
class SelectionProxy : public Object {
    QOR_OBJECT(SelectionProxy, Object)
public:
    SelectionProxy() = default;
    explicit SelectionProxy(ValueArray selected) : m_selected(std::move(selected)) {}

    // Compares the key's value across the selected objects: 3, 3 answers 3, while 3, 4 answers the
    // multiple-values marker at the second object. One object that throws for the key makes the
    // whole answer not applicable, unless two earlier values already differed.
    Value ValueForUndefinedKey(const std::string& key) override
    {
        if (m_selected.empty())
            return NoSelectionMarker();
        // Watched before reading, so the key is observed even when the loop returns early with a
        // marker.
        Watch(key);
        Value common;
        for (std::size_t i = 0; i < m_selected.size(); ++i) {
            Value v;
            try {
                v = Foundation::ValueAtKeyPath(m_selected[i], key);
            } catch (const Foundation::ObjectError&) {
                return NotApplicableMarker();
            }
            if (i == 0)
                common = v;
            else if (!(v == common))
                return MultipleValuesMarker();
        }
        return common;
    }

    void SetValueForUndefinedKey(const Value& value, const std::string& key) override
    {
        for (const Value& v : m_selected) {
            if (auto object = v.AsObject())
                object->SetValueForKeyPath(value, key);
            else
                Foundation::Log("selection: '%s' cannot be set on a value that is not an object\n", key.c_str());
        }
    }

private:
    void Watch(const std::string& key)
    {
        if (m_watched.count(key))
            return;
        // The entry is made before observing, so a key that no object accepts is still tried just
        // once per proxy.
        auto& tokens = m_watched[key];
        // Weak, because the proxy owns the tokens and a strong capture would keep it alive through
        // its own observations. shared_from_this also requires the proxy to be owned by a
        // shared_ptr.
        std::weak_ptr<Object> weakSelf = shared_from_this();
        for (const Value& v : m_selected) {
            auto object = v.AsObject();
            if (!object)
                continue;
            try {
                tokens.push_back(Foundation::Observe(object, key, Foundation::kObserveNew, [weakSelf, key](const auto&) {
                    if (auto self = weakSelf.lock()) {
                        self->WillChangeValueForKey(key);
                        self->DidChangeValueForKey(key);
                    }
                }));
            } catch (const Foundation::ObjectError&) {
                // Not applicable to this object; the read answers the marker.
            }
        }
    }

    ValueArray m_selected;
    std::map<std::string, std::vector<Foundation::ObservationToken>> m_watched;
};

// Keys whose values follow from the selection; ChangeSelection announces them together. A new
// property computed from the selection belongs here, or its observers miss changes.
const char* const kSelectionKeys[] = {"selectionIndexes", "selectionIndex", "selectedObjects", "selection", "canRemove"};

} // namespace

// ---- ObjectController ----

void ObjectController::Describe(ClassBuilder<ObjectController>& c)
{
    // The actions call the virtual Add and Remove, so an array controller's overrides run through
    // these same entries. `selection` needs the const_cast because reading it may create the
    // proxy.
    c.Property("content", &ObjectController::Content, &ObjectController::SetContent)
        .Property("editable", &ObjectController::IsEditable, &ObjectController::SetEditable)
        .Property("selection", [](const ObjectController& oc) { return const_cast<ObjectController&>(oc).Selection(); })
        .Property("selectedObjects", [](const ObjectController& oc) { return Value(oc.SelectedObjects()); })
        .Property("canAdd", &ObjectController::CanAdd)
        .Property("canRemove", &ObjectController::CanRemove)
        .Action("add:", [](ObjectController& oc, const std::shared_ptr<Object>&) { oc.Add(); })
        .Action("remove:", [](ObjectController& oc, const std::shared_ptr<Object>&) { oc.Remove(); })
        .Method("validate_add:", [](ObjectController& oc, const Value&) { return oc.CanAdd(); })
        .Method("validate_remove:", [](ObjectController& oc, const Value&) { return oc.CanRemove(); })
        .Binding("content")
        .Binding("editable");
}

void ObjectController::SetContent(Value content)
{
    ChangeSelection([&] { Foundation::SetObserved(*this, "content", m_content, std::move(content)); });
}

void ObjectController::SetEditable(bool on)
{
    // Both answers depend on `m_editable`, so their notices open before the flag changes and close
    // after it.
    Foundation::KeyValueChange add(*this, "canAdd"), remove(*this, "canRemove");
    Foundation::SetObserved(*this, "editable", m_editable, on);
}

Value ObjectController::NewObject() const
{
    if (m_factory)
        return m_factory();
    return Value(std::make_shared<Foundation::DictionaryObject>());
}

ValueArray ObjectController::SelectedObjects() const
{
    if (m_content.IsNil())
        return {};
    return {m_content};
}

std::shared_ptr<Object> ObjectController::Selection()
{
    // Made on first use from the objects selected at that moment, then shared until
    // ChangeSelection drops it.
    if (!m_proxy)
        m_proxy = std::make_shared<SelectionProxy>(SelectedObjects());
    return m_proxy;
}

void ObjectController::Add()
{
    // The new object replaces the current content, as this controller holds just one.
    if (CanAdd())
        SetContent(NewObject());
}

void ObjectController::Remove()
{
    if (CanRemove())
        SetContent(Value());
}

void ObjectController::ChangeSelection(const std::function<void()>& change)
{
    for (const char* key : kSelectionKeys)
        WillChangeValueForKey(key);
    // The proxy is dropped after the change, not before: an observer reading `selection` during
    // the will-change notices would create one from the old objects. If the change throws, the
    // did-change notices still go out, so each will-change keeps its partner.
    try {
        change();
    } catch (...) {
        m_proxy.reset();
        for (const char* key : kSelectionKeys)
            DidChangeValueForKey(key);
        throw;
    }
    // A new proxy, so observers of "selection.x" read the new objects.
    m_proxy.reset();
    for (const char* key : kSelectionKeys)
        DidChangeValueForKey(key);
}

// ---- ArrayController ----

void ArrayController::Describe(ClassBuilder<ArrayController>& c)
{
    c.Property("contentArray", [](const ArrayController& ac) { return Value(ac.m_array); },
               [](ArrayController& ac, const Value& v) { ac.SetContent(v); })
        .Property("arrangedObjects", [](const ArrayController& ac) { return Value(ac.m_arranged); })
        .Property("selectionIndexes", [](const ArrayController& ac) { return std::make_shared<IndexSet>(ac.m_selection); },
                  [](ArrayController& ac, const std::shared_ptr<IndexSet>& s) { ac.SetSelectionIndexes(s ? *s : IndexSet()); })
        // -1 for none.
        .Property("selectionIndex", [](const ArrayController& ac) { return static_cast<long long>(ac.SelectionIndex()); },
                  [](ArrayController& ac, long long i) { ac.SetSelectionIndex(i < 0 ? kNotFound : uint64_t(i)); })
        .Property("filterPredicate", &ArrayController::FilterPredicate, &ArrayController::SetFilterPredicate)
        .Property("canInsert", &ArrayController::CanInsert)
        .Action("insert:", [](ArrayController& ac, const std::shared_ptr<Object>&) { ac.Insert(); })
        .Method("validate_insert:", [](ArrayController& ac, const Value&) { return ac.CanInsert(); })
        .Binding("contentArray")
        .Binding("selectionIndexes")
        .Binding("filterPredicate");
}

void ArrayController::SetContent(Value content)
{
    const ValueArray* array = content.Array();
    if (!array && !content.IsNil())
        Foundation::Log("array controller: content that is not an array is taken as empty\n");
    // Taken before Arrange replaces the arranged list and the selection they are read from.
    const ValueArray keep = m_preserves ? SelectedObjects() : ValueArray();
    const uint64_t fallback = m_selection.FirstIndex();
    Foundation::KeyValueChange contentChange(*this, "contentArray");
    m_array = array ? *array : ValueArray();
    m_content = Value(m_array);
    Arrange(m_preserves ? &keep : nullptr, fallback);
    ObserveElements();
}

void ArrayController::SetSortDescriptors(std::vector<Foundation::SortDescriptor> sorts)
{
    m_sorts = std::move(sorts);
    RearrangeObjects();
    // The observed keys include the sort key paths, so new descriptors need new observations.
    ObserveElements();
}

void ArrayController::SetFilterPredicate(std::shared_ptr<Foundation::Predicate> predicate)
{
    {
        // The inner scope closes this notice before rearranging, so observers of the filter are
        // told while `arrangedObjects` still holds the previous arrangement.
        Foundation::KeyValueChange change(*this, "filterPredicate");
        m_filter = std::move(predicate);
    }
    RearrangeObjects();
    ObserveElements();
}

void ArrayController::RearrangeObjects()
{
    // Element observers call this, so it leaves `m_elementTokens` alone; rebuilding them here
    // would destroy the token whose callback is running.
    const ValueArray keep = m_preserves ? SelectedObjects() : ValueArray();
    Arrange(m_preserves ? &keep : nullptr, m_selection.FirstIndex());
}

// Rebuilds the arranged objects and picks the selection. A null `keep` retains the index numbers,
// while a list reselects those values wherever they now stand, and an empty list selects nothing.
// `fallback` is used only when an empty result must be avoided.
void ArrayController::Arrange(const ValueArray* keep, uint64_t fallback)
{
    ValueArray arranged = m_filter ? m_filter->FilteredArray(m_array) : m_array;
    Foundation::SortArray(arranged, m_sorts);
    IndexSet selection;
    if (keep && !keep->empty()) {
        // Objects are matched by identity and other values by equality. For duplicates the first
        // arranged index wins, since emplace does not overwrite. Kept values that the filter now
        // hides drop out of the selection.
        std::unordered_map<const Object*, uint64_t> objectIndex;
        for (uint64_t i = 0; i < arranged.size(); ++i)
            if (auto o = arranged[i].AsObject())
                objectIndex.emplace(o.get(), i);
        for (const Value& v : *keep) {
            if (auto o = v.AsObject()) {
                if (auto it = objectIndex.find(o.get()); it != objectIndex.end())
                    selection.Add(it->second);
            } else if (auto it = std::find(arranged.begin(), arranged.end(), v); it != arranged.end()) {
                selection.Add(uint64_t(it - arranged.begin()));
            }
        }
    } else if (!keep) {
        selection = m_selection;
        selection.ClipToCount(arranged.size());
    }
    // Keeps the selection near its old place: with index 2 of three selected and that object
    // removed, min(2, 1) selects index 1, the new last one. Without an earlier selection it takes
    // index 0.
    if (selection.Empty() && m_avoidsEmpty && !arranged.empty())
        selection.Add(fallback == kNotFound ? 0 : std::min<uint64_t>(fallback, arranged.size() - 1));
    Foundation::KeyValueChange arrangedChange(*this, "arrangedObjects");
    // List and selection are swapped in together, so no notice goes out while the indexes refer to
    // the other list.
    ChangeSelection([&] {
        m_arranged = std::move(arranged);
        m_selection = std::move(selection);
    });
}

bool ArrayController::SetSelectionIndexes(const IndexSet& indexes)
{
    IndexSet clipped = indexes;
    if (!clipped.Empty() && clipped.LastIndex() >= m_arranged.size()) {
        Foundation::Log("array controller: selection past the %zu arranged objects is ignored\n", m_arranged.size());
        clipped.ClipToCount(m_arranged.size());
    }
    // Tested after clipping, so indexes that all lie past the end count as empty too. With
    // something selected the request is refused and no notices are sent; with nothing selected,
    // index 0 is taken instead.
    if (clipped.Empty() && m_avoidsEmpty && !m_arranged.empty()) {
        if (!m_selection.Empty())
            return false;
        clipped.Add(0);
    }
    ChangeSelection([&] { m_selection = std::move(clipped); });
    return true;
}

ValueArray ArrayController::SelectedObjects() const
{
    ValueArray out;
    m_selection.EnumerateIndexes([&](uint64_t i) {
        if (i < m_arranged.size())
            out.push_back(m_arranged[i]);
        return i < m_arranged.size();
    });
    return out;
}

bool ArrayController::SetSelectedObjects(const ValueArray& objects)
{
    // Objects that are not arranged are skipped; if none remain, the empty-selection rule of
    // SetSelectionIndexes decides.
    IndexSet indexes;
    for (const Value& v : objects)
        if (auto it = std::find(m_arranged.begin(), m_arranged.end(), v); it != m_arranged.end())
            indexes.Add(uint64_t(it - m_arranged.begin()));
    return SetSelectionIndexes(indexes);
}

void ArrayController::SetAutomaticallyRearrangesObjects(bool on)
{
    m_autoRearrange = on;
    ObserveElements();
}

// kNotFound lies past the arranged objects, so the object goes to the end of the content.
void ArrayController::AddObject(const Value& object) { InsertObjectAtArrangedObjectIndex(object, kNotFound); }

void ArrayController::InsertObjectAtArrangedObjectIndex(const Value& object, uint64_t index)
{
    // The index counts in the unfiltered arrangement once the filter is cleared.
    if (m_clearsFilter && m_filter)
        SetFilterPredicate(nullptr);
    // Translates the arranged index into a content position. With content C, A, B sorted as A, B,
    // C, index 1 means B, so the content becomes C, A, new, B; the sort descriptors still decide
    // where the new object is shown.
    auto at = m_array.end();
    if (index < m_arranged.size())
        if (auto it = std::find(m_array.begin(), m_array.end(), m_arranged[index]); it != m_array.end())
            at = it;
    {
        Foundation::KeyValueChange change(*this, "contentArray");
        m_array.insert(at, object);
        m_content = Value(m_array);
    }
    // A list is passed whatever `m_preserves` says, because an insertion shifts indexes and the
    // old numbers could point at other objects.
    const ValueArray keep = m_selectsInserted ? ValueArray{object} : SelectedObjects();
    Arrange(&keep, m_selection.FirstIndex());
    ObserveElements();
    ContentEdited();
}

void ArrayController::RemoveObjectsAtArrangedObjectIndexes(const IndexSet& indexes)
{
    // Values are collected first because erasing shifts positions, and because `indexes` may be
    // `m_selection` itself, which Arrange replaces.
    ValueArray gone;
    indexes.EnumerateIndexes([&](uint64_t i) {
        if (i < m_arranged.size())
            gone.push_back(m_arranged[i]);
        return i < m_arranged.size();
    });
    if (gone.empty())
        return;
    const ValueArray keep = SelectedObjects();
    const uint64_t fallback = m_selection.FirstIndex();
    {
        Foundation::KeyValueChange change(*this, "contentArray");
        // Erases one equal entry per removed value, so further duplicates stay in the content.
        for (const Value& v : gone)
            if (auto it = std::find(m_array.begin(), m_array.end(), v); it != m_array.end())
                m_array.erase(it);
        m_content = Value(m_array);
    }
    Arrange(&keep, fallback);
    ObserveElements();
    ContentEdited();
}

void ArrayController::Add()
{
    if (CanAdd())
        AddObject(NewObject());
}

void ArrayController::Insert()
{
    // Inserts before the first selected object, or at the end when nothing is selected.
    if (CanInsert())
        InsertObjectAtArrangedObjectIndex(NewObject(), m_selection.Empty() ? kNotFound : m_selection.FirstIndex());
}

void ArrayController::Remove()
{
    if (CanRemove())
        RemoveObjectsAtArrangedObjectIndexes(m_selection);
}

// Called only after edits made through this controller. SetContent does not call it, so an array
// arriving through the binding is not pushed back.
void ArrayController::ContentEdited() { PushBindingValue(*this, "contentArray", Value(m_array)); }

void ArrayController::ObserveElements()
{
    m_elementTokens.clear();
    if (!m_autoRearrange)
        return;
    std::vector<std::string> keys;
    // An empty path or "self" sorts by the element itself, which leaves no key to observe.
    for (const auto& s : m_sorts)
        if (!s.keyPath.empty() && s.keyPath != "self")
            keys.push_back(s.keyPath);
    if (m_filter)
        for (const std::string& k : m_filter->KeyPaths())
            if (std::find(keys.begin(), keys.end(), k) == keys.end())
                keys.push_back(k);
    std::weak_ptr<Object> weakSelf = shared_from_this();
    // Walks the whole content rather than the arranged objects, so an edit to a filtered-out
    // element can bring it back into view.
    for (const Value& v : m_array) {
        auto object = v.AsObject();
        if (!object)
            continue;
        for (const std::string& key : keys) {
            try {
                m_elementTokens.push_back(Foundation::Observe(object, key, 0, [weakSelf](const auto&) {
                    if (auto self = std::static_pointer_cast<ArrayController>(weakSelf.lock()))
                        self->RearrangeObjects();
                }));
            } catch (const Foundation::ObjectError&) {
                // An element without the key sorts as nil.
            }
        }
    }
}

} // namespace QorPlatform::AppKit
