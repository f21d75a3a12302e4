/*
 * Keeps an ordered list of shared elements in which an entry may itself be a container, and
 * inserts, reorders, enumerates and deletes through that tree by recursion. Enumerations hold a
 * guard that counts running walks, and the methods that insert, remove or reorder assert that the
 * count is zero. A callback must therefore leave the list of a container being walked in its
 * present shape.
 */
#include "EmbroideryEditing/DesignElements/ElementsContainer.h"

#include <algorithm>
#include <cassert>

namespace QorSoftware::EmbroideryEditing {

// Counts the walks running over a container, so a change during one is caught.
class CElementsContainer::WalkGuard {
public:
    // A count rather than a flag, since a callback may start another walk over the same container.
    // The destructor lowers it on an early return or an exception as well.
    explicit WalkGuard(const CElementsContainer& c) : m_c(c) { ++m_c.m_walks; }
    ~WalkGuard() { --m_c.m_walks; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    const CElementsContainer& m_c;
};

namespace {

// AnySelected makes a group count as selected once some member is, so the group shifts among its
// siblings and the recursion then treats its members the same way.
bool Selected(const std::shared_ptr<IBaseElement>& e) { return e->IsSelected(AnySelected); }

} // namespace

CElementsContainer::~CElementsContainer()
{
    // Releases from the back, a fixed order that the vector's own destructor does not promise.
    while (!m_elements.empty())
        m_elements.pop_back();
}

void CElementsContainer::CheckNotWalked() const
{
    assert(m_walks == 0 && "a container changed while it is walked");
}

void CElementsContainer::Append(std::shared_ptr<IBaseElement> element)
{
    CheckNotWalked();
    m_elements.push_back(std::move(element));
}

std::shared_ptr<IBaseElement> CElementsContainer::GetAt(unsigned long index) const
{
    return index < m_elements.size() ? m_elements[index] : nullptr;
}

void CElementsContainer::RemoveAt(unsigned long index)
{
    CheckNotWalked();
    if (index < m_elements.size())
        m_elements.erase(m_elements.begin() + long(index));
}

bool CElementsContainer::AddBefore(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor)
{
    auto it = std::find(m_elements.begin(), m_elements.end(), anchor);
    if (it != m_elements.end()) {
        // Checked here rather than on entry, because only the container that holds the anchor
        // changes; its parents may be under a walk meanwhile.
        CheckNotWalked();
        m_elements.insert(it, std::move(element));
        return true;
    }
    for (const auto& entry : m_elements)
        if (auto* sub = AsContainer(entry); sub && sub->AddBefore(element, anchor))
            return true;
    return false;
}

bool CElementsContainer::AddAfter(std::shared_ptr<IBaseElement> element, std::shared_ptr<IBaseElement> anchor)
{
    auto it = std::find(m_elements.begin(), m_elements.end(), anchor);
    if (it != m_elements.end()) {
        CheckNotWalked();
        m_elements.insert(it + 1, std::move(element));
        return true;
    }
    for (const auto& entry : m_elements)
        if (auto* sub = AsContainer(entry); sub && sub->AddAfter(element, anchor))
            return true;
    return false;
}

void CElementsContainer::MoveForwards(bool toEnd)
{
    CheckNotWalked();
    auto& v = m_elements;
    if (!toEnd) {
        // Running from the end moves a selected entry one place at most: with * for selected, [A*,
        // B*, C] becomes [A*, C, B*], then [C, A*, B*]. Running from the front would carry a lone
        // selected entry all the way.
        for (size_t i = v.size(); i-- > 1;)
            if (!Selected(v[i]) && Selected(v[i - 1]))
                std::swap(v[i], v[i - 1]);
    } else {
        size_t lastUnselected = v.size();
        for (size_t i = v.size(); i-- > 0;)
            if (!Selected(v[i])) {
                lastUnselected = i;
                break;
            }
        // Entries after the last unselected one are already at the end and stay. With [A*, B, C*,
        // D, E*] the partition covers A to D and gives [B, D, A*, C*, E*], keeping the order
        // within both kinds.
        if (lastUnselected != v.size()) {
            auto first = std::find_if(v.begin(), v.begin() + long(lastUnselected), Selected);
            std::stable_partition(first, v.begin() + long(lastUnselected) + 1,
                                  [](const std::shared_ptr<IBaseElement>& e) { return !Selected(e); });
        }
    }
    for (const auto& entry : v)
        if (auto* sub = AsContainer(entry))
            sub->MoveForwards(toEnd);
}

void CElementsContainer::MoveBackwards(bool toStart)
{
    CheckNotWalked();
    auto& v = m_elements;
    if (!toStart) {
        for (size_t i = 1; i < v.size(); ++i)
            if (Selected(v[i]) && !Selected(v[i - 1]))
                std::swap(v[i], v[i - 1]);
    } else {
        auto firstUnselected = std::find_if_not(v.begin(), v.end(), Selected);
        if (firstUnselected != v.end()) {
            // The reverse search stops at the last selected entry, and base() is one past it, so
            // an unselected tail is left out: [A*, B, C*, D] partitions only B and C*, giving [A*,
            // C*, B, D].
            auto lastSelected = std::find_if(v.rbegin(), std::make_reverse_iterator(firstUnselected), Selected);
            if (lastSelected != std::make_reverse_iterator(firstUnselected))
                std::stable_partition(firstUnselected, lastSelected.base(), Selected);
        }
    }
    for (const auto& entry : v)
        if (auto* sub = AsContainer(entry))
            sub->MoveBackwards(toStart);
}

bool CElementsContainer::EnumerateElements(bool descend, const ElementFn& fn)
{
    WalkGuard guard(*this);
    for (auto& entry : m_elements) {
        // When descending, a container is replaced by its contents and is not passed to fn itself.
        // A false from fn ends the walk at all levels.
        if (auto* sub = descend ? AsContainer(entry) : nullptr) {
            if (!sub->EnumerateElements(true, fn))
                return false;
        } else if (!fn(entry)) {
            return false;
        }
    }
    return true;
}

bool CElementsContainer::EnumerateElements(bool descend, const ConstElementFn& fn) const
{
    WalkGuard guard(*this);
    for (const auto& entry : m_elements) {
        if (const auto* sub = descend ? AsContainer(entry) : nullptr) {
            if (!sub->EnumerateElements(true, fn))
                return false;
        } else if (!fn(entry)) {
            return false;
        }
    }
    return true;
}

bool CElementsContainer::EnumerateElementsR(bool descend, const ElementFn& fn)
{
    WalkGuard guard(*this);
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if (auto* sub = descend ? AsContainer(*it) : nullptr) {
            if (!sub->EnumerateElementsR(true, fn))
                return false;
        } else if (!fn(*it)) {
            return false;
        }
    }
    return true;
}

bool CElementsContainer::EnumerateElementsR(bool descend, const ConstElementFn& fn) const
{
    WalkGuard guard(*this);
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if (const auto* sub = descend ? AsContainer(*it) : nullptr) {
            if (!sub->EnumerateElementsR(true, fn))
                return false;
        } else if (!fn(*it)) {
            return false;
        }
    }
    return true;
}

void CElementsContainer::EnumerateElementsIncludingGroups(const std::function<void(std::shared_ptr<IBaseElement>&)>& fn)
{
    WalkGuard guard(*this);
    for (auto& entry : m_elements) {
        fn(entry);
        // Looked up after the call, so if fn puts another element in the entry, the walk goes into
        // the new one.
        if (auto* sub = AsContainer(entry))
            sub->EnumerateElementsIncludingGroups(fn);
    }
}

void CElementsContainer::DeleteElements(bool descend, const ElementFn& fn)
{
    CheckNotWalked();
    // Members go first, so fn sees a group after its contents were thinned out and can drop one
    // that became empty.
    if (descend)
        for (const auto& entry : m_elements)
            if (auto* sub = AsContainer(entry))
                sub->DeleteElements(true, fn);
    std::vector<std::shared_ptr<IBaseElement>> kept;
    kept.reserve(m_elements.size());
    {
        WalkGuard guard(*this);
        for (auto& entry : m_elements)
            if (!fn(entry))
                kept.push_back(std::move(entry));
    }
    // Rejected pointers stay in m_elements until this assignment, so they are released after the
    // guard has ended.
    m_elements = std::move(kept);
}

} // namespace QorSoftware::EmbroideryEditing
