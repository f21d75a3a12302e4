#pragma once
// A float matrix placing, scaling and rotating stitch data, with an optional cached
// integer form (20 fraction bits) for mapping many int points quickly. The quick
// form rounds halves toward zero, the precise form away from zero.
#include <cstdint>

#include "Seamio/Services/Coordinate.h"
#include "Seamio/Services/VFIXED.h"

// x' = M(0,0) x + M(1,0) y + M(2,0); y' = M(0,1) x + M(1,1) y + M(2,1).
template <class T>
class ATMatrix_T {
public:
    ATMatrix_T() = default;
    ATMatrix_T(T const& m00, T const& m01, T const& m10, T const& m11, T const& m20, T const& m21)
        : m_00(m00), m_10(m10), m_20(m20), m_01(m01), m_11(m11), m_21(m21) {}
    ATMatrix_T(const ATMatrix_T&) = default;
    ATMatrix_T& operator=(const ATMatrix_T&) = default;
    virtual ~ATMatrix_T() = default;

    virtual T GetValue(short i, unsigned short j) const
    {
        if (j == 0 || j == 1) {
            if (i < 0 || i > 2) return T(0);
            return *cell(static_cast<unsigned short>(i), j);
        }
        if (j == 2) return i == 2 ? T(1) : T(0);
        return T(0);
    }
    void SetValue(unsigned short i, unsigned short j, T v)
    {
        if ((j == 0 || j == 1) && i <= 2) *cell(i, j) = v;
    }
    T getDeterminant() const { return m_00 * m_11 - m_10 * m_01; }

    // Applies B first and the old matrix after it.
    ATMatrix_T operator*=(ATMatrix_T const& b)
    {
        ATMatrix_T a = *this;
        m_00 = a.m_00 * b.m_00 + a.m_10 * b.m_01;
        m_10 = a.m_00 * b.m_10 + a.m_10 * b.m_11;
        m_20 = a.m_00 * b.m_20 + a.m_10 * b.m_21 + a.m_20;
        m_01 = a.m_01 * b.m_00 + a.m_11 * b.m_01;
        m_11 = a.m_01 * b.m_10 + a.m_11 * b.m_11;
        m_21 = a.m_01 * b.m_20 + a.m_11 * b.m_21 + a.m_21;
        return *this;
    }

    int Invert()
    {
        T det = getDeterminant();
        if (det == T(0)) return 0;
        ATMatrix_T a = *this;
        m_00 = a.m_11 / det;
        m_10 = -a.m_10 / det;
        m_20 = (a.m_10 * a.m_21 - a.m_20 * a.m_11) / det;
        m_01 = -a.m_01 / det;
        m_11 = a.m_00 / det;
        m_21 = (a.m_20 * a.m_01 - a.m_00 * a.m_21) / det;
        return 1;
    }

    // Stored column by column.
    T m_00 {}, m_10 {}, m_20 {}, m_01 {}, m_11 {}, m_21 {};

private:
    T* cell(unsigned short i, unsigned short j)
    {
        T* column[2][3] = {{&m_00, &m_10, &m_20}, {&m_01, &m_11, &m_21}};
        return column[j][i];
    }
    const T* cell(unsigned short i, unsigned short j) const { return const_cast<ATMatrix_T*>(this)->cell(i, j); }
};

class AffineTransform {
public:
    AffineTransform();
    AffineTransform(const AffineTransform& other) = default;
    AffineTransform& operator=(const AffineTransform& other);
    virtual ~AffineTransform() = default;

    void SetToIdentity();
    void SetTransform(float m00, float m01, float m10, float m11, float tx, float ty);
    void GetTransform(float& m00, float& m01, float& m10, float& m11, float& tx, float& ty) const;
    float GetMatrixValue(unsigned char i, unsigned char j) const { return m_matrix.GetValue(i, j); }
    void SetUseQuickTransform(int on) { m_useQuick = on != 0; }
    bool GetUseQuickTransform() const { return m_useQuick; }

    void Translate(float tx, float ty);
    void Scale(float sx, float sy);
    void Scale(float sx, float sy, float cx, float cy);
    void Rotate(float degrees);
    void Rotate(int degrees);
    void Rotate(int degrees, float cx, float cy);
    AffineTransform& Concatenate(AffineTransform const& other);
    int CreateInverse(AffineTransform& out) const;
    bool IsIdentity() const;
    float GetTotalScaleX(int squared) const;
    float GetTotalScaleY(int squared) const;
    float GetTotalStretchX(int squared) const;
    float GetTotalStretchY(int squared) const;
    void updateQuickTransform() const;

    void PreciseTransformPoint(Coordinate_T<float> const& in, Coordinate_T<float>& out) const;
    void PreciseTransformVector(Coordinate_T<float> const& in, Coordinate_T<float>& out) const;
    void PreciseTransformPoint(Coordinate_T<int> const& in, Coordinate_T<int>& out) const;
    void PreciseTransform(Coordinate_T<int> const& in, Coordinate_T<int>& out) const { PreciseTransformPoint(in, out); }
    void PreciseTransformVector(Coordinate_T<int> const& in, Coordinate_T<int>& out) const;
    void PreciseTransformPoint(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out) const;
    void PreciseTransformVector(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out) const;
    void PreciseTransformVector(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out, Coordinate_T<float>& remainder) const;

    // Inline: the callers map many points.
    void TransformPoint(Coordinate_T<int> const& in, Coordinate_T<int>& out) const
    {
        if (!m_useQuick) {
            PreciseTransformPoint(in, out);
            return;
        }
        int x = 0;
        int y = 0;
        quickPoint(in.x, in.y, x, y);
        out.x = x;
        out.y = y;
    }
    void TransformPoint(Coordinate_T<int>& point) const { TransformPoint(point, point); }
    void Transform(Coordinate_T<int>& point) { TransformPoint(point, point); }
    void TransformVector(Coordinate_T<int> const& in, Coordinate_T<int>& out) const;
    void TransformVector(Coordinate_T<int>& vector) const { TransformVector(vector, vector); }
    // Inline too: stitch iterators map every stitch with it.
    void TransformVector(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out) const
    {
        if (!m_useQuick) {
            const float x = static_cast<float>(in.x), y = static_cast<float>(in.y);
            out.x = VFIXED(m_matrix.m_00 * x + m_matrix.m_10 * y);
            out.y = VFIXED(m_matrix.m_01 * x + m_matrix.m_11 * y);
            return;
        }
        if (m_stale) updateQuickTransform();
        const int64_t vx = static_cast<int64_t>(m_a) * in.x + static_cast<int64_t>(m_c) * in.y;
        const int64_t vy = static_cast<int64_t>(m_b) * in.x + static_cast<int64_t>(m_d) * in.y;
        out.x = VFIXED::fromRaw(SeamioDetail::wrap32(roundShift8(vx)));
        out.y = VFIXED::fromRaw(SeamioDetail::wrap32(roundShift8(vy)));
    }
    void TransformPoint(Coordinate_T<float>& point) const { PreciseTransformPoint(point, point); }
    void TransformVector(Coordinate_T<float>& vector) const { PreciseTransformVector(vector, vector); }

    const ATMatrix_T<float>& GetMatrix() const { return m_matrix; }

private:
    void compose(ATMatrix_T<float> const& b);
    void quickPoint(int x, int y, int& ox, int& oy) const
    {
        if (m_stale) updateQuickTransform();
        int64_t vx = static_cast<int64_t>(m_a) * x + static_cast<int64_t>(m_c) * y + m_fx;
        int64_t vy = static_cast<int64_t>(m_b) * x + static_cast<int64_t>(m_d) * y + m_fy;
        ox = static_cast<int>(roundShift20(vx) + m_wx);
        oy = static_cast<int>(roundShift20(vy) + m_wy);
    }
    // Divides by 2^20 rounding to nearest, halves toward zero.
    static int64_t roundShift20(int64_t v) { return v >= 0 ? (v + 524287) >> 20 : -((524287 - v) >> 20); }
    // From 20 to 12 fraction bits, to nearest, halves toward zero.
    static int64_t roundShift8(int64_t v) { return v >= 0 ? (v + 127) >> 8 : -((127 - v) >> 8); }

    mutable bool m_stale = true;
    bool m_useQuick = false;
    mutable int32_t m_a = 0, m_c = 0, m_fx = 0, m_b = 0, m_d = 0, m_fy = 0, m_wx = 0, m_wy = 0;
    ATMatrix_T<float> m_matrix;
};
