#pragma once
// A small dense matrix of rows held apart, with element-wise arithmetic, the
// product and comparison. The design record uses it as a 2 x 2 matrix of
// fixed-point numbers. Element (x, y) is column x of row y.
#include <cstdint>
#include <vector>

#include "Seamio/Services/VFIXED.h"

template <class T>
class Matrix_T {
public:
    Matrix_T() = default;
    Matrix_T(std::uint16_t columns, std::uint16_t rows) { SetSize(columns, rows); }
    Matrix_T(const Matrix_T& other) { copyFrom(other); }
    Matrix_T& operator=(const Matrix_T& other)
    {
        if (this != &other) copyFrom(other);
        return *this;
    }
    virtual ~Matrix_T() { clear(); }

    // Out of range reads 0.
    virtual T getParam(std::uint16_t x, std::uint16_t y) const
    {
        return (y < getRows() && x < getColumns()) ? (*m_rows[y])[x] : T();
    }
    virtual bool operator!=(const Matrix_T& other) const { return !(*this == other); }
    virtual Matrix_T operator*(const Matrix_T& other) const { return applied([&](Matrix_T& m) { m *= other; }); }
    virtual Matrix_T operator*(T v) const { return applied([&](Matrix_T& m) { m *= v; }); }
    virtual Matrix_T& operator*=(T v)
    {
        return each([&](T& e) { e = e * v; });
    }
    // Leaves this matrix unchanged when its columns differ from the other's rows.
    virtual Matrix_T& operator*=(const Matrix_T& other)
    {
        const std::uint16_t rows = getRows();
        const std::uint16_t inner = getColumns();
        const std::uint16_t columns = other.getColumns();
        if (inner != other.getRows()) return *this;
        Matrix_T result(columns, rows);
        for (std::uint16_t r = 0; r < rows; ++r)
            for (std::uint16_t c = 0; c < columns; ++c) {
                T sum = T();
                for (std::uint16_t k = 0; k < inner; ++k) sum = sum + getParam(k, r) * other.getParam(c, k);
                result.setMatrix(c, r, sum);
            }
        return *this = result;
    }
    virtual Matrix_T operator+(const Matrix_T& other) const { return applied([&](Matrix_T& m) { m += other; }); }
    virtual Matrix_T operator+(T v) const { return applied([&](Matrix_T& m) { m += v; }); }
    virtual Matrix_T& operator+=(const Matrix_T& other)
    {
        return pairwise(other, [](T& e, T o) { e = e + o; });
    }
    virtual Matrix_T& operator+=(T v)
    {
        return each([&](T& e) { e = e + v; });
    }
    virtual Matrix_T operator-(const Matrix_T& other) const { return applied([&](Matrix_T& m) { m -= other; }); }
    virtual Matrix_T operator-(T v) const { return applied([&](Matrix_T& m) { m -= v; }); }
    virtual Matrix_T& operator-=(const Matrix_T& other)
    {
        return pairwise(other, [](T& e, T o) { e = e - o; });
    }
    virtual Matrix_T& operator-=(T v)
    {
        return each([&](T& e) { e = e - v; });
    }
    virtual Matrix_T operator/(T v) const { return applied([&](Matrix_T& m) { m /= v; }); }
    // A zero divisor leaves the matrix as it is.
    virtual Matrix_T& operator/=(T v)
    {
        if (v == T()) return *this;
        return each([&](T& e) { e = e / v; });
    }
    virtual bool operator==(const Matrix_T& other) const
    {
        if (getRows() != other.getRows() || getColumns() != other.getColumns()) return false;
        for (std::uint16_t r = 0; r < getRows(); ++r)
            for (std::uint16_t c = 0; c < getColumns(); ++c)
                if (!((*m_rows[r])[c] == (*other.m_rows[r])[c])) return false;
        return true;
    }
    virtual Matrix_T operator^(T v) const { return applied([&](Matrix_T& m) { m ^= v; }); }
    // Moves every element away from zero by v; 0 counts as non-negative.
    virtual Matrix_T& operator^=(T v)
    {
        return each([&](T& e) { e = e >= T() ? e + v : e - v; });
    }
    // Takes rows x columns values, column by column.
    virtual void setMatrix(const T* values)
    {
        if (!values) return;
        const std::uint16_t rows = getRows();
        const std::uint16_t columns = getColumns();
        for (std::uint16_t c = 0; c < columns; ++c)
            for (std::uint16_t r = 0; r < rows; ++r) (*m_rows[r])[c] = *values++;
    }
    // Out of range writes nothing.
    virtual void setMatrix(std::uint16_t x, std::uint16_t y, T value)
    {
        if (y < getRows() && x < getColumns()) (*m_rows[y])[x] = value;
    }

    std::uint16_t getRows() const { return static_cast<std::uint16_t>(m_rows.size()); }
    std::uint16_t getColumns() const { return m_rows.empty() ? 0 : static_cast<std::uint16_t>(m_rows.front()->size()); }
    // Every earlier value is discarded.
    void SetSize(std::uint16_t columns, std::uint16_t rows)
    {
        clear();
        m_rows.reserve(rows);
        for (std::uint16_t r = 0; r < rows; ++r) m_rows.push_back(new std::vector<T>(columns, T()));
    }
    void clear()
    {
        while (!m_rows.empty()) {
            delete m_rows.back();
            m_rows.pop_back();
        }
    }

private:
    void copyFrom(const Matrix_T& other)
    {
        SetSize(other.getColumns(), other.getRows());
        for (std::uint16_t r = 0; r < getRows(); ++r) *m_rows[r] = *other.m_rows[r];
    }
    template <class F>
    Matrix_T& each(F f)
    {
        const std::uint16_t columns = getColumns();
        for (std::vector<T>* row : m_rows)
            for (std::uint16_t c = 0; c < columns; ++c) f((*row)[c]);
        return *this;
    }
    template <class F>
    Matrix_T& pairwise(const Matrix_T& other, F f)
    {
        if (getRows() != other.getRows() || getColumns() != other.getColumns()) return *this;
        for (std::uint16_t r = 0; r < getRows(); ++r)
            for (std::uint16_t c = 0; c < getColumns(); ++c) f((*m_rows[r])[c], (*other.m_rows[r])[c]);
        return *this;
    }
    template <class F>
    Matrix_T applied(F f) const
    {
        Matrix_T copy(*this);
        f(copy);
        return copy;
    }

    std::vector<std::vector<T>*> m_rows;
};

extern template class Matrix_T<VFIXED>;
