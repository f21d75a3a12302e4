#pragma once
// Controllers of model objects for bindings: an object controller holds one content
// object, an array controller a content array that it filters by a predicate and sorts
// into `arrangedObjects`, with a selection of arranged indexes. The `selection` proxy
// answers the selected objects' common value or a marker (Bindings.h) that bound
// controls show as a placeholder.
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Predicate.h"
#include "Platform/Foundation/SortDescriptor.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorPlatform::AppKit {

using Foundation::IndexSet;
using Foundation::Object;
using Foundation::Value;
using Foundation::ValueArray;
using Foundation::ClassBuilder;

class ObjectController : public Object {
    QOR_OBJECT(ObjectController, Object)
public:
    static void Describe(ClassBuilder<ObjectController>& c);
    ObjectController() = default;

    const Value& Content() const { return m_content; }
    virtual void SetContent(Value content);
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool on);
    // New objects for Add; the default makes a dictionary object.
    void SetNewObjectFactory(std::function<Value()> factory) { m_factory = std::move(factory); }
    Value NewObject() const;

    virtual ValueArray SelectedObjects() const;
    // Answers the markers; set values go to every selected object.
    std::shared_ptr<Object> Selection();
    virtual bool CanAdd() const { return m_editable; }
    virtual bool CanRemove() const { return m_editable && !SelectedObjects().empty(); }
    virtual void Add();
    virtual void Remove();

protected:
    // Notices for everything that follows from the selection, around `change`.
    void ChangeSelection(const std::function<void()>& change);
    Value m_content;

private:
    bool m_editable = true;
    std::function<Value()> m_factory;
    std::shared_ptr<Object> m_proxy;
};

class ArrayController : public ObjectController {
    QOR_OBJECT(ArrayController, ObjectController)
public:
    static void Describe(ClassBuilder<ArrayController>& c);
    ArrayController() = default;

    // An array (nil is empty); the "contentArray" binding sets it, and edits made here go
    // back through that binding.
    void SetContent(Value content) override;
    const ValueArray& ContentArray() const { return m_array; }
    const ValueArray& ArrangedObjects() const { return m_arranged; }

    const std::vector<Foundation::SortDescriptor>& SortDescriptors() const { return m_sorts; }
    void SetSortDescriptors(std::vector<Foundation::SortDescriptor> sorts);
    const std::shared_ptr<Foundation::Predicate>& FilterPredicate() const { return m_filter; }
    void SetFilterPredicate(std::shared_ptr<Foundation::Predicate> predicate);
    // Filters and sorts the content again.
    void RearrangeObjects();

    const IndexSet& SelectionIndexes() const { return m_selection; }
    // Indexes past the arranged objects are dropped with a log line; an empty
    // selection is refused while empty selections are avoided. False when refused.
    bool SetSelectionIndexes(const IndexSet& indexes);
    uint64_t SelectionIndex() const { return m_selection.FirstIndex(); }
    bool SetSelectionIndex(uint64_t index) { return SetSelectionIndexes(index == Foundation::kNotFound ? IndexSet() : IndexSet(index)); }
    ValueArray SelectedObjects() const override;
    bool SetSelectedObjects(const ValueArray& objects);

    bool AvoidsEmptySelection() const { return m_avoidsEmpty; }
    void SetAvoidsEmptySelection(bool on) { m_avoidsEmpty = on; }
    bool PreservesSelection() const { return m_preserves; }
    void SetPreservesSelection(bool on) { m_preserves = on; }
    bool SelectsInsertedObjects() const { return m_selectsInserted; }
    void SetSelectsInsertedObjects(bool on) { m_selectsInserted = on; }
    bool ClearsFilterPredicateOnInsertion() const { return m_clearsFilter; }
    void SetClearsFilterPredicateOnInsertion(bool on) { m_clearsFilter = on; }
    // Rearranges when a key the sorting or the filter reads changes on an element.
    bool AutomaticallyRearrangesObjects() const { return m_autoRearrange; }
    void SetAutomaticallyRearrangesObjects(bool on);

    void AddObject(const Value& object);
    // Before the arranged object at `index` (at the end past them).
    void InsertObjectAtArrangedObjectIndex(const Value& object, uint64_t index);
    void RemoveObjectsAtArrangedObjectIndexes(const IndexSet& indexes);
    void Add() override;
    void Insert();
    void Remove() override;
    bool CanInsert() const { return CanAdd(); }
    bool CanRemove() const override { return IsEditable() && !m_selection.Empty(); }

private:
    void Arrange(const ValueArray* keep, uint64_t fallback);
    void ContentEdited();
    void ObserveElements();

    ValueArray m_array, m_arranged;
    IndexSet m_selection;
    std::vector<Foundation::SortDescriptor> m_sorts;
    std::shared_ptr<Foundation::Predicate> m_filter;
    bool m_avoidsEmpty = true, m_preserves = true, m_selectsInserted = true, m_clearsFilter = true, m_autoRearrange = false;
    std::vector<Foundation::ObservationToken> m_elementTokens;
};

} // namespace QorPlatform::AppKit
