#pragma once
// The ordered container of elements that the design list and the groups derive from.
// A group is an element of its parent's container, so the list is a tree; container
// order is sewing order.
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CElementsContainer {
public:
    using ElementFn = std::function<bool(std::shared_ptr<IBaseElement>&)>;
    using ConstElementFn = std::function<bool(const std::shared_ptr<IBaseElement>&)>;

    CElementsContainer() = default;
    CElementsContainer(const CElementsContainer&) = delete;
    CElementsContainer& operator=(const CElementsContainer&) = delete;
    virtual ~CElementsContainer();

    // Empty past the end.
    virtual std::shared_ptr<IBaseElement> GetAt(unsigned long index) const;
    // Past the end does nothing.
    virtual void RemoveAt(unsigned long index);
    // Next to the anchor wherever it stands in the tree; false (nothing changes) when
    // no container holds the anchor.
    virtual bool AddBefore(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor);
    virtual bool AddAfter(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor);
    // Selected entries towards the end: one place, or behind every unselected entry.
    virtual void MoveForwards(bool toEnd);
    // Selected entries towards the start: one place, or before every unselected entry.
    virtual void MoveBackwards(bool toStart);

    // This container's own entries (groups count as one).
    uint64_t GetCount() const { return m_elements.size(); }

    // In sewing order until fn answers false (then false). A lambda is passed as an
    // ElementFn or a ConstElementFn, which tells the two forms apart. With descend only leaves
    // are visited, depth first; without it this container's own entries.
    bool EnumerateElements(bool descend, const ElementFn& fn);
    bool EnumerateElements(bool descend, const ConstElementFn& fn) const;
    bool EnumerateElements(bool descend, const ConstElementFn& fn)
    {
        return static_cast<const CElementsContainer&>(*this).EnumerateElements(descend, fn);
    }
    // The same in reverse sewing order.
    bool EnumerateElementsR(bool descend, const ElementFn& fn);
    bool EnumerateElementsR(bool descend, const ConstElementFn& fn) const;
    bool EnumerateElementsR(bool descend, const ConstElementFn& fn)
    {
        return static_cast<const CElementsContainer&>(*this).EnumerateElementsR(descend, fn);
    }
    // Every entry of the tree, each group before its members; fn may replace the pointer.
    void EnumerateElementsIncludingGroups(const std::function<void(std::shared_ptr<IBaseElement>&)>& fn);
    // Removes the entries fn accepts; with descend the deepest level is pruned first.
    void DeleteElements(bool descend, const ElementFn& fn);

    // The walks above over the entries whose cast to T succeeds.
    template <class T, class F>
    bool EnumerateElements(bool descend, F fn)
    {
        return EnumerateElements(descend, ElementFn([&fn](std::shared_ptr<IBaseElement>& e) {
                                     auto typed = std::dynamic_pointer_cast<T>(e);
                                     return typed ? bool(fn(typed)) : true;
                                 }));
    }
    template <class T, class F>
    bool EnumerateElementsR(bool descend, F fn)
    {
        return EnumerateElementsR(descend, ElementFn([&fn](std::shared_ptr<IBaseElement>& e) {
                                      auto typed = std::dynamic_pointer_cast<T>(e);
                                      return typed ? bool(fn(typed)) : true;
                                  }));
    }
    template <class T, class F>
    bool EnumerateElements(bool descend, F fn) const
    {
        return EnumerateElements(descend, ConstElementFn([&fn](const std::shared_ptr<IBaseElement>& e) {
                                     auto typed = std::dynamic_pointer_cast<T>(e);
                                     return typed ? bool(fn(typed)) : true;
                                 }));
    }
    template <class T, class F>
    bool EnumerateElementsR(bool descend, F fn) const
    {
        return EnumerateElementsR(descend, ConstElementFn([&fn](const std::shared_ptr<IBaseElement>& e) {
                                      auto typed = std::dynamic_pointer_cast<T>(e);
                                      return typed ? bool(fn(typed)) : true;
                                  }));
    }

protected:
    // Appends without any of the bookkeeping of the derived classes.
    void Append(std::shared_ptr<IBaseElement> element);
    // Every change of the sequence checks that no walk is running (debug builds).
    void CheckNotWalked() const;

    std::vector<std::shared_ptr<IBaseElement>> m_elements;

private:
    class WalkGuard;
    mutable int m_walks = 0;
};

// The entry as a sub-container, or null for a leaf or a null entry.
inline CElementsContainer* AsContainer(const std::shared_ptr<IBaseElement>& element)
{
    return dynamic_cast<CElementsContainer*>(element.get());
}

} // namespace QorSoftware::EmbroideryEditing
