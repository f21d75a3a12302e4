#pragma once
// Read-only, forward-only record iterators, a chain of them over several databases,
// and the equality conditions they can be asked to apply.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::Data {

inline constexpr const char* kIteratorAtEnd = "The table is empty or at EOF.";

// Calling order: First, then while !IsDone: CurrentItem and Next. First starts over.
template <class T>
class IRecordIterator {
public:
    virtual ~IRecordIterator() = default;
    virtual void First() = 0;
    virtual bool IsDone() = 0;
    virtual void Next() = 0;
    // Throws std::out_of_range when done.
    virtual T CurrentItem() = 0;
};

// One condition: the column equals the number or the text.
template <class ColumnOrder>
struct RecordFilter {
    ColumnOrder column{};
    bool numeric = true;
    std::int64_t number = 0;
    std::string text;
};

// All rows of the first part, then of the next.
template <class T>
class MultiIterator : public IRecordIterator<T> {
public:
    void Add(std::shared_ptr<IRecordIterator<T>> part) { m_parts.push_back(std::move(part)); }
    std::size_t PartCount() const { return m_parts.size(); }

    void First() override
    {
        for (auto& part : m_parts)
            part->First();
        m_current = 0;
    }
    bool IsDone() override
    {
        while (m_current < m_parts.size()) {
            if (!m_parts[m_current]->IsDone())
                return false;
            ++m_current;
        }
        return true;
    }
    void Next() override
    {
        if (m_current >= m_parts.size())
            return;
        if (!m_parts[m_current]->IsDone())
            m_parts[m_current]->Next();
        while (m_current < m_parts.size() && m_parts[m_current]->IsDone())
            ++m_current;
    }
    T CurrentItem() override
    {
        if (IsDone())
            throw std::out_of_range(kIteratorAtEnd);
        return m_parts[m_current]->CurrentItem();
    }

private:
    std::vector<std::shared_ptr<IRecordIterator<T>>> m_parts;
    std::size_t m_current = 0;
};

} // namespace QorSoftware::Data
