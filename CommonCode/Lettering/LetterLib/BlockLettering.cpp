#include "Lettering/LetterLib/BlockLettering.h"

#include "Lettering/LetterLib/LetterLib.h"
#include "Lettering/Trackers/LLBlockTracker.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

namespace {

// Shares of the polyline's length at each point; the ends lie just outside 0 and 1 so
// every share falls strictly inside the table.
std::vector<float> ParameterTable(const std::vector<FloatPair>& line)
{
    const std::size_t n = line.size();
    std::vector<float> par(n, 0.0f);
    float total = 0.0f;
    for (std::size_t i = 1; i < n; ++i)
        total += std::hypot(line[i].first - line[i - 1].first, line[i].second - line[i - 1].second);
    float run = 0.0f;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        run += std::hypot(line[i].first - line[i - 1].first, line[i].second - line[i - 1].second);
        par[i] = total != 0.0f ? run / total : run;
    }
    par.front() = std::nexttowardf(0.0f, -1.0L);
    par.back() = std::nextafterf(1.0f, 2.0f);
    return par;
}

FloatPair PointAtShare(const std::vector<FloatPair>& line, const std::vector<float>& par, float u)
{
    const std::size_t k = std::size_t(std::lower_bound(par.begin(), par.end(), u) - par.begin());
    const float t = (u - par[k - 1]) / (par[k] - par[k - 1]);
    return {(1 - t) * line[k - 1].first + t * line[k].first, (1 - t) * line[k - 1].second + t * line[k].second};
}

} // namespace

PolylineTopBottomTransformer MakePolylineTopBottomTransformer(const std::array<float, 4>& box,
                                                              const std::vector<FloatPair>& top,
                                                              const std::vector<FloatPair>& bottom)
{
    if (top.size() < 2 || bottom.size() < 2)
        return {};
    return [box, top, topPar = ParameterTable(top), bottomPar = ParameterTable(bottom), bottom](FloatPair p) {
        const auto [left, upper, right, lower] = box;
        const float u = std::clamp(left == right ? 1.0f : (p.first - left) / (right - left), 0.0f, 1.0f);
        const float v = std::clamp(upper == lower ? 1.0f : (p.second - upper) / (lower - upper), 0.0f, 1.0f);
        const FloatPair t = PointAtShare(top, topPar, u);
        const FloatPair b = PointAtShare(bottom, bottomPar, u);
        return FloatPair{(1 - v) * t.first + v * b.first, (1 - v) * t.second + v * b.second};
    };
}

void CLetterLib::HandleBlockLetterShape(const std::shared_ptr<IBlockTracker>& tracker)
{
    if (!tracker)
        return;
    const RectI r = GetCanBoundBox(false);
    const auto [topLine, bottomLine] = tracker->GetTopBottomPolyline(float(m_scale));
    auto toFloat = [](const std::vector<PointI>& line) {
        std::vector<FloatPair> out;
        out.reserve(line.size());
        for (const PointI& p : line)
            out.emplace_back(float(p.x), float(p.y));
        return out;
    };
    const PolylineTopBottomTransformer f = MakePolylineTopBottomTransformer(
        {float(r.left), float(r.top), float(r.right), float(r.bottom)}, toFloat(topLine), toFloat(bottomLine));
    // An envelope side without two points leaves the letters as they are.
    if (!f)
        return;
    for (int i = 0; i < m_letterCount; ++i)
        for (auto& entry : LetterList(i).entries()) {
            if (!entry || !entry->object)
                continue;
            entry->object->EnumPointData(
                [&](const std::string&, ShapeListObjects::EnumData& data, const ShapeListObjects::MyObject*) {
                    if (!data.points || (data.flags & ShapeListObjects::EnumData::kFlagAuxiliary))
                        return false;
                    for (uint32_t k = 0; k < data.count; ++k) {
                        const FloatPair q = f({float(data.points[k].x), float(data.points[k].y)});
                        data.points[k] = PointI{RoundTrackerValue(q.first), RoundTrackerValue(q.second)};
                    }
                    return data.count > 0;
                },
                "", ShapeListObjects::EnumPointParameters{});
        }
}

} // namespace LetterLib
