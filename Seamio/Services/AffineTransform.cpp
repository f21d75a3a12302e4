#include "Seamio/Services/AffineTransform.h"

#include <cmath>

#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"

AffineTransform::AffineTransform() : m_matrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f) {}

AffineTransform& AffineTransform::operator=(const AffineTransform& other)
{
    if (this != &other) {
        m_stale = other.m_stale;
        m_useQuick = other.m_useQuick;
        m_a = other.m_a;
        m_c = other.m_c;
        m_fx = other.m_fx;
        m_b = other.m_b;
        m_d = other.m_d;
        m_fy = other.m_fy;
        m_wx = other.m_wx;
        m_wy = other.m_wy;
        m_matrix = other.m_matrix;
    }
    return *this;
}

void AffineTransform::SetToIdentity()
{
    m_matrix = ATMatrix_T<float>(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    m_stale = true;
}

void AffineTransform::SetTransform(float m00, float m01, float m10, float m11, float tx, float ty)
{
    m_matrix = ATMatrix_T<float>(m00, m01, m10, m11, tx, ty);
    m_stale = true;
}

void AffineTransform::GetTransform(float& m00, float& m01, float& m10, float& m11, float& tx, float& ty) const
{
    m00 = m_matrix.m_00;
    m01 = m_matrix.m_01;
    m10 = m_matrix.m_10;
    m11 = m_matrix.m_11;
    tx = m_matrix.m_20;
    ty = m_matrix.m_21;
}

void AffineTransform::compose(ATMatrix_T<float> const& b)
{
    m_matrix *= b;
    m_stale = true;
}

void AffineTransform::Translate(float tx, float ty) { compose(ATMatrix_T<float>(1.0f, 0.0f, 0.0f, 1.0f, tx, ty)); }

void AffineTransform::Scale(float sx, float sy) { compose(ATMatrix_T<float>(sx, 0.0f, 0.0f, sy, 0.0f, 0.0f)); }

void AffineTransform::Scale(float sx, float sy, float cx, float cy)
{
    Translate(cx, cy);
    Scale(sx, sy);
    Translate(-cx, -cy);
}

void AffineTransform::Rotate(float degrees)
{
    while (degrees > 360.0f) degrees -= 360.0f;
    if (degrees < 0.0f) degrees += 360.0f;
    float radians = degrees / 180.0f * 3.1415927f;
    float s = std::sin(radians);
    float c = std::cos(radians);
    compose(ATMatrix_T<float>(c, s, -s, c, 0.0f, 0.0f));
}

void AffineTransform::Rotate(int degrees)
{
    int d = degrees % 360;
    if (d < 0) d += 360;
    float s = 0.0f;
    float c = 0.0f;
    SinCosCalculator::GetSinCos(static_cast<short>(d), &s, &c);
    compose(ATMatrix_T<float>(c, s, -s, c, 0.0f, 0.0f));
}

void AffineTransform::Rotate(int degrees, float cx, float cy)
{
    Translate(cx, cy);
    Rotate(degrees);
    Translate(-cx, -cy);
}

AffineTransform& AffineTransform::Concatenate(AffineTransform const& other)
{
    compose(other.m_matrix);
    return *this;
}

int AffineTransform::CreateInverse(AffineTransform& out) const
{
    out.m_matrix = m_matrix;
    int result = out.m_matrix.Invert();
    if (result) out.m_stale = true;
    return result;
}

bool AffineTransform::IsIdentity() const
{
    for (short i = 0; i < 3; ++i) {
        for (unsigned short j = 0; j < 3; ++j) {
            float expected = i == j ? 1.0f : 0.0f;
            if (!FloatingPointUtility::Equal(m_matrix.GetValue(i, j), expected)) return false;
        }
    }
    return true;
}

namespace {
float totalOf(float a, float b, int squared)
{
    float sum = a * a + b * b;
    if (squared) return sum;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}
} // namespace

float AffineTransform::GetTotalScaleX(int squared) const { return totalOf(m_matrix.m_00, m_matrix.m_01, squared); }
float AffineTransform::GetTotalScaleY(int squared) const { return totalOf(m_matrix.m_10, m_matrix.m_11, squared); }
float AffineTransform::GetTotalStretchX(int squared) const { return totalOf(m_matrix.m_00, m_matrix.m_10, squared); }
float AffineTransform::GetTotalStretchY(int squared) const { return totalOf(m_matrix.m_01, m_matrix.m_11, squared); }

void AffineTransform::updateQuickTransform() const
{
    auto scaled = [](float v) { return SeamioDetail::truncToInt32(v * 1048576.0f); };
    m_a = scaled(m_matrix.m_00);
    m_c = scaled(m_matrix.m_10);
    m_b = scaled(m_matrix.m_01);
    m_d = scaled(m_matrix.m_11);
    auto split = [](float t, int32_t& whole, int32_t& fraction) {
        whole = SeamioDetail::truncToInt32(t);
        fraction = SeamioDetail::truncToInt32((t - static_cast<float>(whole)) * 1048576.0f);
    };
    split(m_matrix.m_20, m_wx, m_fx);
    split(m_matrix.m_21, m_wy, m_fy);
    m_stale = false;
}

void AffineTransform::PreciseTransformPoint(Coordinate_T<float> const& in, Coordinate_T<float>& out) const
{
    float x = in.x;
    float y = in.y;
    out.x = m_matrix.m_00 * x + m_matrix.m_10 * y + m_matrix.m_20;
    out.y = m_matrix.m_01 * x + m_matrix.m_11 * y + m_matrix.m_21;
}

void AffineTransform::PreciseTransformVector(Coordinate_T<float> const& in, Coordinate_T<float>& out) const
{
    float x = in.x;
    float y = in.y;
    out.x = m_matrix.m_00 * x + m_matrix.m_10 * y;
    out.y = m_matrix.m_01 * x + m_matrix.m_11 * y;
}

void AffineTransform::PreciseTransformPoint(Coordinate_T<int> const& in, Coordinate_T<int>& out) const
{
    Coordinate_T<float> f(static_cast<float>(in.x), static_cast<float>(in.y));
    PreciseTransformPoint(f, f);
    out.x = FloatToInt32(f.x);
    out.y = FloatToInt32(f.y);
}

void AffineTransform::PreciseTransformVector(Coordinate_T<int> const& in, Coordinate_T<int>& out) const
{
    Coordinate_T<float> f(static_cast<float>(in.x), static_cast<float>(in.y));
    PreciseTransformVector(f, f);
    out.x = FloatToInt32(f.x);
    out.y = FloatToInt32(f.y);
}

void AffineTransform::PreciseTransformPoint(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out) const
{
    Coordinate_T<float> f(static_cast<float>(in.x), static_cast<float>(in.y));
    PreciseTransformPoint(f, f);
    out.x = VFIXED(f.x);
    out.y = VFIXED(f.y);
}

void AffineTransform::PreciseTransformVector(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out) const
{
    Coordinate_T<float> f(static_cast<float>(in.x), static_cast<float>(in.y));
    PreciseTransformVector(f, f);
    out.x = VFIXED(f.x);
    out.y = VFIXED(f.y);
}

void AffineTransform::PreciseTransformVector(Coordinate_T<int> const& in, Coordinate_T<VFIXED>& out,
                                             Coordinate_T<float>& remainder) const
{
    Coordinate_T<float> f(static_cast<float>(in.x), static_cast<float>(in.y));
    PreciseTransformVector(f, f);
    out.x = VFIXED(f.x);
    out.y = VFIXED(f.y);
    remainder.x = f.x - static_cast<float>(out.x);
    remainder.y = f.y - static_cast<float>(out.y);
}

void AffineTransform::TransformVector(Coordinate_T<int> const& in, Coordinate_T<int>& out) const
{
    if (!m_useQuick) {
        PreciseTransformVector(in, out);
        return;
    }
    if (m_stale) updateQuickTransform();
    int64_t vx = static_cast<int64_t>(m_a) * in.x + static_cast<int64_t>(m_c) * in.y;
    int64_t vy = static_cast<int64_t>(m_b) * in.x + static_cast<int64_t>(m_d) * in.y;
    out.x = static_cast<int>(roundShift20(vx));
    out.y = static_cast<int>(roundShift20(vy));
}

