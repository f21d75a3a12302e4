// Writes the two looping clips of the running stitch view into a folder: "2 Cutwork
// Needles.mp4" and "4 Cutwork Needles.mp4", a cut line drawn along a circle by two or
// four needles working round it, each needle cutting its own sector.
#include "Platform/Video/VideoWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 240, kHeight = 180, kFramesPerSecond = 25, kFrames = 50;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kFabric = 0xFFE8DCC8, kLine = 0xFF8C7B64, kCut = 0xFF30302C, kNeedle = 0xFF2850B4;

struct Picture {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kWidth) * kHeight, kFabric);
    void Dot(double x, double y, double r, uint32_t c)
    {
        for (int yy = int(y - r); yy <= int(y + r); ++yy)
            for (int xx = int(x - r); xx <= int(x + r); ++xx)
                if (xx >= 0 && yy >= 0 && xx < kWidth && yy < kHeight && (xx - x) * (xx - x) + (yy - y) * (yy - y) <= r * r)
                    px[size_t(yy) * kWidth + size_t(xx)] = c;
    }
};

bool WriteClip(const std::string& path, int needles)
{
    std::string error;
    auto writer = QorPlatform::Video::VideoWriter::Create(path, kWidth, kHeight, kFramesPerSecond, &error);
    if (!writer) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    const double cx = kWidth / 2.0, cy = kHeight / 2.0, radius = 60;
    for (int frame = 0; frame < kFrames; ++frame) {
        Picture p;
        const double done = double(frame + 1) / kFrames; // share of each sector cut so far
        for (int a = 0; a < 360; ++a) {
            const double t = a * kPi / 180;
            p.Dot(cx + radius * std::cos(t), cy + radius * std::sin(t), 1.0, kLine);
        }
        for (int n = 0; n < needles; ++n) {
            const double start = 2 * kPi * n / needles, sweep = 2 * kPi / needles * done;
            for (double t = start; t <= start + sweep; t += 0.01)
                p.Dot(cx + radius * std::cos(t), cy + radius * std::sin(t), 2.0, kCut);
            const double at = start + sweep;
            // The needle bobs as it cuts.
            const double bob = 3 * std::sin(frame * kPi / 2);
            p.Dot(cx + radius * std::cos(at), cy + radius * std::sin(at) + bob, 5.0, kNeedle);
        }
        // Bytes R, G, B, A from the colours above.
        std::vector<uint8_t> rgba(p.px.size() * 4);
        for (size_t i = 0; i < p.px.size(); ++i) {
            rgba[4 * i] = uint8_t(p.px[i] >> 16);
            rgba[4 * i + 1] = uint8_t(p.px[i] >> 8);
            rgba[4 * i + 2] = uint8_t(p.px[i]);
            rgba[4 * i + 3] = 0xFF;
        }
        if (!writer->WriteFrame(rgba.data(), kWidth * 4)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), writer->Error().c_str());
            return false;
        }
    }
    if (!writer->Finish()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), writer->Error().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    return WriteClip(folder + "/2 Cutwork Needles.mp4", 2) && WriteClip(folder + "/4 Cutwork Needles.mp4", 4) ? 0 : 1;
}
