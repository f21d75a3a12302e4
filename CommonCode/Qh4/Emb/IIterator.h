#pragma once
// A reader over a sequence; mutable readers can also replace the current item.

namespace QorSoftware::Qh4 {

template <class T>
class IIterator {
public:
    virtual ~IIterator() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void End() = 0;
    virtual bool IsDone() const = 0;
    virtual T GetCurrentItem() const = 0;
    virtual void SetCurrentItem(const T& item) = 0;
};

} // namespace QorSoftware::Qh4
