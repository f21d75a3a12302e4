#pragma once
// The engine's growable array: contiguous elements with access by index; Add
// appends and the capacity at least doubles when full, so appends are amortised.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace QorSoftware {

template <class T>
class CArray_MFC {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CArray_MFC() = default;
    CArray_MFC(std::initializer_list<T> init) : m_data(init) {}
    explicit CArray_MFC(std::vector<T> v) : m_data(std::move(v)) {}

    // Appends one element; returns its index.
    ptrdiff_t Add(const T& v)
    {
        Grow(m_data.size() + 1);
        m_data.push_back(v);
        return static_cast<ptrdiff_t>(m_data.size()) - 1;
    }
    void Append(const CArray_MFC& other)
    {
        Grow(m_data.size() + other.m_data.size());
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    }
    void Copy(const CArray_MFC& other) { m_data = other.m_data; }

    ptrdiff_t GetSize() const noexcept { return static_cast<ptrdiff_t>(m_data.size()); }
    ptrdiff_t GetCount() const noexcept { return GetSize(); }
    ptrdiff_t GetUpperBound() const noexcept { return GetSize() - 1; }
    bool IsEmpty() const noexcept { return m_data.empty(); }

    // New elements are value-initialised; a negative size empties the array.
    void SetSize(ptrdiff_t n) { m_data.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void RemoveAll() noexcept { m_data.clear(); }
    // Room for n elements without a reallocation; the elements stay.
    void Reserve(size_t n) { m_data.reserve(n); }
    void RemoveAt(ptrdiff_t index, ptrdiff_t count = 1)
    {
        CheckRange(index, count);
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }
    void InsertAt(ptrdiff_t index, const T& v, ptrdiff_t count = 1)
    {
        if (index < 0 || index > GetSize() || count < 0)
            throw std::out_of_range("CArray_MFC::InsertAt");
        Grow(m_data.size() + static_cast<size_t>(count));
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), v);
    }

    const T& GetAt(ptrdiff_t i) const { return m_data.at(static_cast<size_t>(i)); }
    void SetAt(ptrdiff_t i, const T& v) { m_data.at(static_cast<size_t>(i)) = v; }
    T& ElementAt(ptrdiff_t i) { return m_data.at(static_cast<size_t>(i)); }
    T& operator[](ptrdiff_t i) noexcept { return m_data[static_cast<size_t>(i)]; }
    const T& operator[](ptrdiff_t i) const noexcept { return m_data[static_cast<size_t>(i)]; }
    T* GetData() noexcept { return m_data.data(); }
    const T* GetData() const noexcept { return m_data.data(); }

    iterator begin() noexcept { return m_data.begin(); }
    iterator end() noexcept { return m_data.end(); }
    const_iterator begin() const noexcept { return m_data.begin(); }
    const_iterator end() const noexcept { return m_data.end(); }
    size_t size() const noexcept { return m_data.size(); }
    bool empty() const noexcept { return m_data.empty(); }
    T* data() noexcept { return m_data.data(); }
    const T* data() const noexcept { return m_data.data(); }

    const std::vector<T>& vector() const noexcept { return m_data; }

    friend bool operator==(const CArray_MFC& a, const CArray_MFC& b) { return a.m_data == b.m_data; }

private:
    void Grow(size_t needed)
    {
        if (needed > m_data.capacity()) {
            size_t cap = m_data.capacity() * 2;
            m_data.reserve(cap > needed ? cap : needed);
        }
    }
    void CheckRange(ptrdiff_t index, ptrdiff_t count) const
    {
        if (index < 0 || count < 0 || index > GetSize() - count)
            throw std::out_of_range("CArray_MFC::RemoveAt");
    }

    std::vector<T> m_data;
};

} // namespace QorSoftware
