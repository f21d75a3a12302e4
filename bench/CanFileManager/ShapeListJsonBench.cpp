// The JSON form of a design of about 10 MB (fills of 200 outline points with a hole,
// running lines of 300 points, areas, colour changes and jumps) read into a shape
// list, as text and through the stream form. Figures are bytes per second.
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/ArchiverStream.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace ShapeListObjects;

namespace {

// Each point is written as "x,y,0;". The radius must be above zero because it is a divisor, and
// the start point is not repeated at the end.
std::string Ring(int points, int radius, int cx, int cy)
{
    std::string text;
    // q is the distance walked along the diamond, whose four sides each take radius steps. In
    // Ring(200, 400) every point advances q by 8: point 1 is at (392, 8), point 25 at (200, 200),
    // and point 50, where side becomes 1, at (0, 400), all relative to the centre. Since i stays
    // below points, q stays below 4 * radius and side never passes 3.
    for (int i = 0; i < points; ++i) {
        // A polygon on a diamond keeps the coordinates integral without trigonometry.
        const int q = i * 4 * radius / points;
        const int side = q / radius, t = q % radius;
        const int dx[4] = {radius - t, -t, -radius + t, t};
        const int dy[4] = {t, radius - t, -t, -radius + t};
        text += std::to_string(cx + dx[side]) + "," + std::to_string(cy + dy[side]) + ",0;";
    }
    return text;
}

// Numbers are written as quoted strings here, as they are in the rest of the design.
std::string Colour()
{
    return R"({"manufacturerName":"Qor","serialNumber":"1001","nickName":"Red","materialType":"2",)"
           R"("threadWeight":"3","blend":"0","colours":"255,1;"})";
}

// Outline and hole share a centre, and the hole's radius of 100 against 400 keeps it wholly
// inside. The centre shifts with i, so the fills are not all the same text.
std::string FillSettings(int i)
{
    return R"({"pointData":{"outline":")" + Ring(200, 400, i % 500, i % 300) + R"(","hole":{"0":")" +
           Ring(40, 100, i % 500, i % 300) +
           R"("}},"startIndex":"0","endIndex":"100","angle":"45","compensation":"2",)"
           R"("densityMarkers":{"count":"0"},"isGradient":"0","isMultiColour":"0","overallDensity":"4",)"
           R"("pattern":"3","underlay":"1","tileBitmapPoint":"0,0;"})";
}

std::string RunningSettings(int i)
{
    return R"({"pointData":{"outline":")" + Ring(300, 600, i % 700, i % 200) +
           R"("},"stitchLength":"25","cutworkLeaveTabs":"1","cutworkTabDistance":"300","cutworkType":"0",)"
           R"("isCutworkNeedle":"0"})";
}

// The body is gathered first because the count stands at the front of the text but is known only
// at the end. Size is checked before an object is added, so the result passes the requested size
// by up to about one object. A request for 0 bytes gives a design with a count of 0 and no
// objects.
std::string Design(size_t bytes)
{
    std::string body;
    int count = 0;
    while (body.size() < bytes) {
        const int i = count;
        std::string object;
        // Each case yields a named member without outer braces, which are added when it is
        // appended to the body. The area nests a fill and a running line, so it has to supply the
        // braces for those itself.
        switch (i % 5) {
        case 0: object = R"("SFillStitch":)" + FillSettings(i); break;
        case 1: object = R"("SRunningStitch":)" + RunningSettings(i); break;
        case 2:
            object = R"("SArea":{"fill":{"SFillStitch":)" + FillSettings(i) + R"(},"line":{"SRunningStitch":)" +
                     RunningSettings(i) + R"(},"hasFill":"1","hasLine":"1","hasColourForLine":"0","colourForLine":)" +
                     Colour() + R"(,"applique":"0"})";
            break;
        case 3: object = R"("SColourStitch":{"colourData":)" + Colour() + R"(,"pointData":{"single":"10,10;"}})"; break;
        default: object = R"("SJumpStitch":{"pointData":{"outline":"0,0,0;500,300,0;"}})"; break;
        }
        // Every entry begins with its own comma, so it can follow the count member, or another
        // entry, without a special case for the first.
        body += ",\n\"" + std::to_string(count++) + "\":{" + object + "}";
    }
    return "{\"count\":\"" + std::to_string(count) + "\"" + body + "}";
}

// The text is built on the first call and shared by both benchmarks. Each fetches it before its
// timed loop, so building it is never measured. The target is 10 x 1,048,576 bytes.
const std::string& TenMegabytes()
{
    static const std::string design = Design(10u << 20);
    return design;
}

void BM_ReadFromJsonText(benchmark::State& state)
{
    const std::string& json = TenMegabytes();
    for (auto _ : state) {
        CShapeList list;
        benchmark::DoNotOptimize(list.ReadFromJson(json));
        benchmark::DoNotOptimize(list.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_ReadFromJsonText)->Unit(benchmark::kMillisecond);

void BM_ReadFromJsonStream(benchmark::State& state)
{
    // The stream form puts a line with the byte length before the text. That length covers the
    // JSON alone, not the header line.
    const std::string bytes = "CanJsonBytes=" + std::to_string(TenMegabytes().size()) + "\n" + TenMegabytes();
    for (auto _ : state) {
        // A new stream in each iteration starts again at the first byte. It is given the buffer of
        // bytes, which therefore has to stay unchanged for the whole loop.
        QorSoftware::Archivers::BufferStreamRO in(bytes.data(), bytes.size());
        CShapeList list;
        benchmark::DoNotOptimize(list.ReadFromJson(in));
        benchmark::DoNotOptimize(list.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadFromJsonStream)->Unit(benchmark::kMillisecond);

} // namespace
