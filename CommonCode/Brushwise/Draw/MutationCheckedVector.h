/*
 * Wraps a std::vector so that a callback runs before an operation that may alter the elements.
 * Such a method first calls Changing, which passes this list to m_hook, and then forwards to
 * m_items; const reads and reserve go straight to m_items. The constness of the list picks the
 * overload, so the same call, such as begin or operator[], notifies on a non-const list and stays
 * silent on a const one.
 */
#pragma once
// A list that tells its owner before every change, so an owner can drop what it caches
// about the elements (a curve's bounding box). Reads never call the hook; every
// mutable access does, because a caller holding a mutable reference may write through it.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

template <class T>
class MutationCheckedVector {
public:
    using Hook = std::function<void(MutationCheckedVector*)>;
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Leaves the hook empty, so the owner has to call SetHook before the first change or non-const
    // access; const reads work without it.
    MutationCheckedVector() = default;
    explicit MutationCheckedVector(Hook hook) : m_hook(std::move(hook)) {}
    // The hook belongs to the owner, so a list is never copied or moved whole: only its
    // elements are assigned.
    MutationCheckedVector(const MutationCheckedVector&) = delete;
    MutationCheckedVector(MutationCheckedVector&&) = delete;

    // Self-assignment still runs the hook but leaves the elements alone, while self-move below
    // returns before any hook. The target keeps its own hook in both.
    MutationCheckedVector& operator=(const MutationCheckedVector& other)
    {
        Changing();
        if (this != &other)
            m_items = other.m_items;
        return *this;
    }
    // The source changes too (it is left empty), so its hook runs first.
    MutationCheckedVector& operator=(MutationCheckedVector&& other)
    {
        if (this == &other)
            return *this;
        other.Changing();
        Changing();
        m_items = std::move(other.m_items);
        // A moved-from std::vector is in a valid but unspecified state, so clear is what makes the
        // source empty.
        other.m_items.clear();
        return *this;
    }
    MutationCheckedVector& operator=(const std::vector<T>& items)
    {
        Changing();
        m_items = items;
        return *this;
    }
    MutationCheckedVector& operator=(std::vector<T>&& items)
    {
        Changing();
        m_items = std::move(items);
        return *this;
    }
    MutationCheckedVector& operator=(std::initializer_list<T> items)
    {
        Changing();
        m_items = items;
        return *this;
    }

    // An empty hook is a programming error: std::bad_function_call.
    void SetHook(Hook hook) { m_hook = std::move(hook); }

    // Reading.
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    std::size_t capacity() const { return m_items.capacity(); }
    const T& operator[](std::size_t i) const { return m_items[i]; }
    const T& at(std::size_t i) const { return m_items.at(i); }
    const T& front() const { return m_items.front(); }
    const T& back() const { return m_items.back(); }
    const T* data() const { return m_items.data(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.cbegin(); }
    const_iterator cend() const { return m_items.cend(); }
    const std::vector<T>& Items() const { return m_items; }
    operator const std::vector<T>&() const { return m_items; }

    // Capacity only: the contents stay, no hook.
    void reserve(std::size_t n) { m_items.reserve(n); }

    // Changing.
    void push_back(const T& v)
    {
        Changing();
        m_items.push_back(v);
    }
    void push_back(T&& v)
    {
        Changing();
        m_items.push_back(std::move(v));
    }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        Changing();
        return m_items.emplace_back(std::forward<Args>(args)...);
    }
    void pop_back()
    {
        Changing();
        m_items.pop_back();
    }
    template <class It>
    void assign(It first, It last)
    {
        Changing();
        m_items.assign(first, last);
    }
    void assign(std::size_t n, const T& v)
    {
        Changing();
        m_items.assign(n, v);
    }
    void assign(std::initializer_list<T> items)
    {
        Changing();
        m_items.assign(items);
    }
    void resize(std::size_t n)
    {
        Changing();
        m_items.resize(n);
    }
    void resize(std::size_t n, const T& v)
    {
        Changing();
        m_items.resize(n, v);
    }
    void clear()
    {
        Changing();
        m_items.clear();
    }
    // pos must come from this list; cbegin or cend supplies it without running the hook an extra
    // time.
    template <class It>
    iterator insert(const_iterator pos, It first, It last)
    {
        Changing();
        return m_items.insert(pos, first, last);
    }
    iterator insert(const_iterator pos, const T& v)
    {
        Changing();
        return m_items.insert(pos, v);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        Changing();
        return m_items.erase(first, last);
    }
    iterator erase(const_iterator pos)
    {
        Changing();
        return m_items.erase(pos);
    }
    // The hook runs once, when the reference is handed out, not when it is written through. A
    // reference kept until after the owner has rebuilt its cache can change an element
    // unannounced, so take a fresh one for later writes.
    T& operator[](std::size_t i)
    {
        Changing();
        return m_items[i];
    }
    // The hook has already run when a bad index throws std::out_of_range.
    T& at(std::size_t i)
    {
        Changing();
        return m_items.at(i);
    }
    T& front()
    {
        Changing();
        return m_items.front();
    }
    T& back()
    {
        Changing();
        return m_items.back();
    }
    T* data()
    {
        Changing();
        return m_items.data();
    }
    // A range-for over a non-const list calls begin and end and so runs the hook twice, even if
    // the loop only reads. Loop over Items() to read without it.
    iterator begin()
    {
        Changing();
        return m_items.begin();
    }
    iterator end()
    {
        Changing();
        return m_items.end();
    }

    friend bool operator==(const MutationCheckedVector& a, const MutationCheckedVector& b)
    {
        return a.m_items == b.m_items;
    }
    friend bool operator==(const MutationCheckedVector& a, const std::vector<T>& b) { return a.m_items == b; }

private:
    // The call comes before the change, so the hook still sees the old elements. It must read the
    // list as const or through Items(): a non-const access from inside it would come back here and
    // call it again.
    void Changing() { m_hook(this); }

    Hook m_hook;
    std::vector<T> m_items;
};

} // namespace QorSoftware::Brushwise
