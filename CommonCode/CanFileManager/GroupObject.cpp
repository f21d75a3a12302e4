/*
 * Holds an ordered list of shared wrappers under an id, stores and reads it as nested records, and
 * walks nested groups with a stack of its own instead of recursion. Because the list holds shared
 * pointers, a wrapper can belong to several holders, and replacing the object inside it shows in
 * all of them. Wrappers and their objects may be null, which the copying, writing and walking code
 * allows for.
 */
#include "CanFileManager/GroupObject.h"

#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/StringArchive.h"
#include "Qh4/IO/BaseArchiver.h"

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;

struct _SGroup_::Impl {
    std::vector<std::shared_ptr<MyObjectWrapper>> elements;
    std::string id;
};

_SGroup_::_SGroup_() : m_impl(std::make_unique<Impl>()) {}

// Copying Impl copies only the pointers, which is already the shallow result. The deep copy then
// replaces each wrapper by its clone and leaves null entries null, so indexes match those of the
// source.
_SGroup_::_SGroup_(const _SGroup_& other, bool shallow) : m_impl(std::make_unique<Impl>(*other.m_impl))
{
    if (shallow)
        return;
    for (auto& e : m_impl->elements)
        if (e)
            e = e->Clone();
}

_SGroup_::~_SGroup_() = default;

void _SGroup_::Add(CShMyObj_Or_MyObjPtr element) { m_impl->elements.push_back(std::move(element).get()); }

void _SGroup_::InsertAt(unsigned index, CShMyObj_Or_MyObjPtr element)
{
    auto& e = m_impl->elements;
    if (index > e.size())
        throw std::out_of_range("_SGroup_::InsertAt tried to insert in wrong position");
    e.insert(e.begin() + std::ptrdiff_t(index), std::move(element).get());
}

void _SGroup_::DeleteAt(unsigned index)
{
    auto& e = m_impl->elements;
    if (index >= e.size())
        throw std::out_of_range("_SGroup_::DeleteAt tried to delete a non-existent element");
    e.erase(e.begin() + std::ptrdiff_t(index));
}

// An index past the end throws std::out_of_range. The reference points into the vector, so adding
// or deleting elements can invalidate it.
std::shared_ptr<MyObjectWrapper>& _SGroup_::GetAt(unsigned index) { return m_impl->elements.at(index); }

const std::shared_ptr<MyObjectWrapper>& _SGroup_::GetAt(unsigned index) const { return m_impl->elements.at(index); }

unsigned _SGroup_::ElementCount() const { return unsigned(m_impl->elements.size()); }

const std::string& _SGroup_::GetID() const { return m_impl->id; }

void _SGroup_::SetID(std::string id) { m_impl->id = std::move(id); }

void _SGroup_::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    auto& elements = m_impl->elements;
    if (ar.IsStoring()) {
        QorSoftware::WriteStdStringAsCountAndBytes32(ar, m_impl->id);
        ar << uint32_t(elements.size());
        for (const auto& e : elements)
            WriteObject(ar, e ? e->object.get() : nullptr, schema);
        return;
    }
    if (schema.readSchema != 0)
        throw CBaseArchiver::BadSchema{};
    // Lives until the read is finished, because ReadObject can come back to this method for a
    // group inside the group.
    NestedRecordGuard depth;
    m_impl->id = QorSoftware::ReadStdStringAsCountAndBytes32(ar, true);
    uint32_t count = 0;
    ar.ReadT(count, true);
    elements.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<MyObject> object = ReadObject(ar);
        // A null record must be read to reach the next one, but it is not kept: a count of 3 with
        // one null record gives two elements.
        if (object)
            elements.push_back(std::make_shared<MyObjectWrapper>(std::shared_ptr<MyObject>(std::move(object))));
    }
    SetDirty(true);
}

void _SGroup_::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "_SGroup_");
    writer.WriteKeyValue("id", m_impl->id);
    AutoKVTScope items(writer, "group_items");
    for (const auto& e : m_impl->elements)
        if (e && e->object)
            e->object->WriteKeyValue(writer);
}

// An element without an object is reported too, possibly with an empty wrapper, so the callback
// must check both. Elements are put on the stack right after their group is reported: changes that
// callback makes to the list are seen, later ones are not. The parent is a plain pointer, so the
// group must outlive the visits to its elements.
void IterateGroup(_SGroup_& group, bool includeGroups, const IterateGroupCallback& callback)
{
    struct Entry {
        MyObject* object;
        _SGroup_* parent;
        std::shared_ptr<MyObjectWrapper> wrapper;
    };
    std::vector<Entry> stack;
    stack.push_back({&group, nullptr, nullptr});
    while (!stack.empty()) {
        Entry top = std::move(stack.back());
        stack.pop_back();
        // The type id first: cheaper than a cast for the many objects that are not groups.
        auto* g = top.object && top.object->ObjectName() == ObjectTypes::Group ? dynamic_cast<_SGroup_*>(top.object)
                                                                                : nullptr;
        if (g) {
            if (includeGroups)
                callback(top.wrapper, top.parent);
            // Pushed from last to first because the stack returns the latest entry first: for A, B
            // the order is B, A, and A is visited first.
            for (unsigned i = g->ElementCount(); i-- > 0;) {
                const auto& w = g->GetAt(i);
                stack.push_back({w ? w->object.get() : nullptr, g, w});
            }
        } else {
            callback(top.wrapper, top.parent);
        }
    }
}

} // namespace ShapeListObjects
