#pragma once
// Letters of the script tests: closed rectangles whose points an enumerator walks, with
// the points written back at Flush kept apart so a test sees what reached the owner.
#include "Monogramming/Transforms/ScriptExecution.h"
#include "Monogramming/Transforms/ShapeListData.h"

#include <vector>

namespace FakeLetters {

using MonoTransforms::PointI;
using MonoTransforms::RectI;

class Letter final : public MonoTransforms::IPointEnumerator {
public:
    explicit Letter(std::vector<PointI> points) : points(points), flushed(std::move(points)) {}
    static Letter Box(int l, int t, int r, int b) { return Letter({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}); }

    bool MoveNext() override
    {
        if (position + 1 >= int(points.size()))
            return false;
        ++position;
        return true;
    }
    PointI& GetCurrent() override { return points[size_t(position)]; }
    void Reset() override { position = -1; }
    void Flush() override
    {
        flushed = points;
        ++flushes;
    }
    RectI Bounds() const
    {
        Letter copy = *this;
        return copy.GetBoundingRect(MonoTransforms::kInvertedSeed);
    }

    std::vector<PointI> points;
    std::vector<PointI> flushed;
    int flushes = 0;

private:
    int position = -1;
};

inline std::vector<MonoTransforms::IPointEnumerator*> Pointers(std::vector<Letter>& letters)
{
    std::vector<MonoTransforms::IPointEnumerator*> out;
    for (auto& l : letters)
        out.push_back(&l);
    return out;
}

// The records a script run starts from: one per letter, its rectangle and outline made.
inline MonoTransforms::Scripting::TransformData DataOf(std::vector<Letter>& letters,
                                                      std::vector<int32_t> params = {20, 20})
{
    MonoTransforms::Scripting::TransformData d;
    d.scale = 50;
    d.paramCount = int32_t(params.size());
    d.params = params.empty() ? std::vector<int32_t>{0} : params;
    for (auto& l : letters) {
        d.chars.push_back(MonoTransforms::Scripting::TransformData::Pts{&l, {}, {}, {}, 0});
        d.CalculateRect(d.chars.size() - 1);
    }
    return d;
}

} // namespace FakeLetters
