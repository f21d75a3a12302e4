#include "Maths/CurveToPixels.h"

#include "Maths/CardinalSpline.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Maths {

namespace {

std::vector<PointI> DrawSpline(const PointI* points, int n, float tolerance, bool arch)
{
    CCardinalSpline spline;
    spline.m_points = points;
    spline.m_count = n;
    std::vector<PointI> buffer(size_t(spline.DrawCurveToBuffer(nullptr, tolerance, arch)));
    const int m = spline.DrawCurveToBuffer(buffer.data(), tolerance, arch);
    buffer.resize(size_t(m));
    return buffer;
}

// Calls run(b, i) for every run of the curve: point i ends a run when it is the last
// point or a corner (type exactly 1).
template <class Fn>
void ForEachRun(const int32_t* types, int n, Fn&& run)
{
    int b = 0;
    for (int i = 1; i < n; ++i) {
        if (i == n - 1 || types[i] == 1) {
            run(b, i);
            b = i;
        }
    }
}

void AppendUnlessLast(std::vector<PointI>& v, PointI p)
{
    if (v.empty() || !(v.back() == p))
        v.push_back(p);
}

} // namespace

void CardinalCurveToPixelLine(std::vector<PointI>& line, const PointI* points, int n, bool threePointArch)
{
    if (points == nullptr || n < 2)
        return;
    const std::vector<PointI> buffer = DrawSpline(points, n, -1.0f, threePointArch);
    if (buffer.empty())
        return;
    for (size_t k = 1; k < buffer.size(); ++k)
        LineToPointsArray(&line, buffer[k - 1], buffer[k]);
    line.push_back(buffer.back());
}

int64_t CardinalCurvePixelCount(const PointI* points, int n, bool threePointArch)
{
    if (points == nullptr || n < 2)
        return 0;
    const std::vector<PointI> buffer = DrawSpline(points, n, -1.0f, threePointArch);
    if (buffer.empty())
        return 0;
    int64_t total = 1;
    for (size_t k = 1; k < buffer.size(); ++k)
        total += std::max(std::llabs(int64_t(buffer[k].x) - buffer[k - 1].x),
                          std::llabs(int64_t(buffer[k].y) - buffer[k - 1].y));
    return total;
}

std::vector<PointI> FlattenCurve(const PointI* points, const int32_t* types, int n, float tolerance)
{
    std::vector<PointI> result;
    if (points == nullptr || types == nullptr || n <= 1)
        return result;
    ForEachRun(types, n, [&](int b, int i) {
        if (i - b <= 2) {
            for (int k = b; k <= i; ++k)
                AppendUnlessLast(result, points[k]);
        } else {
            for (const PointI& p : DrawSpline(points + b, i - b + 1, tolerance, false))
                AppendUnlessLast(result, p);
        }
    });
    return result;
}

void FlattenCardinalCurve(const PointI* points, const int32_t* types, int n, std::vector<PointI>& output)
{
    if (points == nullptr || n <= 0)
        return;
    std::vector<PointI> list;
    if (n >= 2 && types != nullptr) {
        ForEachRun(types, n, [&](int b, int i) {
            if (i - b >= 3) {
                const std::vector<PointI> spline = DrawSpline(points + b, i - b + 1, -1.0f, false);
                list.insert(list.end(), spline.begin(), spline.end());
                if (!list.empty())
                    list.pop_back(); // the run's end comes again with the next run
            } else {
                AppendUnlessLast(list, points[b]);
                for (int k = b + 1; k < i; ++k)
                    list.push_back(points[k]);
            }
        });
    }
    AppendUnlessLast(list, points[n - 1]);
    if (!output.empty() && output.back() == list.front())
        output.pop_back();
    output.insert(output.end(), list.begin(), list.end());
}

int QorCurveToPixels2(std::vector<PointI>& line, const PointI* points, const int32_t* types, int n,
                      int32_t* indices)
{
    if (points == nullptr || n <= 0)
        return 0;
    int stored = 0;
    auto store = [&]() {
        if (indices != nullptr)
            indices[stored] = int32_t(line.size());
        ++stored;
    };
    if (n >= 2 && types != nullptr) {
        ForEachRun(types, n, [&](int b, int i) {
            if (i - b <= 2) {
                for (int j = b; j < i; ++j) {
                    LineToPointsArray(&line, points[j], points[j + 1]);
                    store();
                }
            } else {
                CardinalCurveToPixelLine(line, points + b, i - b + 1, false);
                line.pop_back();
                store();
            }
        });
    }
    AppendUnlessLast(line, points[n - 1]);
    if (stored > 0 && indices != nullptr)
        indices[stored - 1] = int32_t(line.size()) - 1;
    return stored;
}

std::vector<PointI> QorCurveToPixels(const PointI* points, const int32_t* types, int n,
                                     std::vector<int32_t>* indices)
{
    std::vector<PointI> line;
    if (indices != nullptr)
        indices->assign(n > 0 ? 2 * size_t(n) : 0, 0);
    const int count = QorCurveToPixels2(line, points, types, n, indices != nullptr ? indices->data() : nullptr);
    if (indices != nullptr)
        indices->resize(size_t(count));
    return line;
}

void ConvertShapeToPolygon(std::vector<PointI>& output, const PointI* points, const int32_t* types, const int& n,
                           int maxStep)
{
    output.clear();
    if (points == nullptr || n <= 0)
        return;
    output.reserve(size_t(n));
    output.push_back(points[0]);
    if (n <= 1 || types == nullptr)
        return;
    // A step of at least one pixel: a non-positive step would ask for endless samples.
    const int step = maxStep > 0 ? maxStep : 1;
    const int last = n - 1;
    std::vector<PointI> pixels;
    int a = 0;
    for (;;) {
        int k = 0;
        while (a + k < last && points[a + k + 1] == points[a + k])
            ++k;
        if (a + k >= last)
            break;
        int g = last;
        for (int j = a + k + 1; j < last; ++j) {
            if (types[j] != 0) {
                g = j;
                break;
            }
        }
        if (g == a + k + 1) {
            output.push_back(points[g]);
        } else {
            pixels.clear();
            QorCurveToPixels2(pixels, points + a + k, types + a + k, g - (a + k) + 1, nullptr);
            const int64_t L = int64_t(pixels.size());
            if (L > step) {
                const int64_t d = L - 1;
                const int64_t c = RoundHalfAwayFromZero(std::ceil(double(d) / double(step)));
                for (int64_t i = 1; i <= c; ++i)
                    output.push_back(pixels[size_t((i * d) / c)]);
            } else {
                output.push_back(points[g]);
            }
        }
        if (g >= last)
            break;
        a = g;
    }
}

} // namespace QorSoftware::Maths
