// Writes the sample design the repository ships (samples/Flower.qh4): a flower of
// six satin petals around a filled centre, with a stem, in four threads, a stop
// before the centre, notes and settings. Run by hand when the sample must change.
#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/Qh4DesignData.h"

#include <cmath>
#include <cstdio>
#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;

namespace {

CEmbThread Thread(std::uint32_t rgb, const char* code, const char* name)
{
    CEmbThread t;
    t.colours = {{rgb, 1}};
    t.manufacturerName = "Qor Rayon 40";
    t.serialNumber = code;
    t.nickName = name;
    return t;
}

void Stitch(CEmbSubDesign& d, double x, double y, EmbStitchType type = EmbStitchType::Stitch)
{
    d.AddStitch(CEmbStitch({int(std::lround(x)), int(std::lround(y))}, type, false, true));
}

// A satin column from the centre outwards along the angle, widest in its middle.
void Petal(CEmbSubDesign& d, double angle, double inner, double outer, double width)
{
    const double ux = std::cos(angle), uy = std::sin(angle);
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double r = inner + (outer - inner) * t;
        const double half = width * std::sin(t * 3.14159265358979) / 2 + 4;
        const double side = (i % 2 == 0) ? half : -half;
        Stitch(d, ux * r - uy * side, uy * r + ux * side);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "samples/Flower.qh4";
    auto d = std::make_shared<CEmbSubDesign>();
    // Stem and leaf.
    d->AddColourStitch(Thread(0x2E8B22, "1049", "Leaf Green"), {0, 140}, false, true);
    for (int y = 140; y <= 700; y += 25)
        Stitch(*d, std::sin(y / 90.0) * 30, y);
    Petal(*d, 2.6, 300, 520, 120);
    // Petals.
    d->AddColourStitch(Thread(0x7A3AD8, "1117", "Rose Pink"), {0, -140}, false, true);
    for (int p = 0; p < 6; ++p)
        Petal(*d, p * 3.14159265358979 / 3 - 3.14159265358979 / 2, 120, 480, 200);
    // Outline of the petals in a darker thread.
    d->AddColourStitch(Thread(0x4A1A90, "1119", "Plum"), {0, -120}, false, true);
    for (int a = 0; a <= 72; ++a) {
        const double angle = a * 3.14159265358979 / 36;
        const double r = 130 + 10 * std::cos(6 * angle);
        Stitch(*d, std::cos(angle) * r, std::sin(angle) * r);
    }
    // A stop for the centre's thread, then a filled centre.
    CEmbStitch stop({0, 0}, EmbStitchType::Stop, false, true);
    stop.stitchData = std::make_unique<StopData>("Change to the metallic gold for the centre");
    d->AddStitch(std::move(stop));
    d->AddColourStitch(Thread(0x20C0F0, "1024", "Sun Gold"), {-100, -100}, false, true);
    for (int y = -100; y <= 100; y += 12) {
        const int half = int(std::sqrt(double(100 * 100 - y * y)));
        Stitch(*d, -half, y);
        Stitch(*d, half, y + 6);
    }
    d->SetDesignText(EmbTextType::Notes, std::string("Sample flower of the Qor embroidery suite"));
    d->SetDesignText(EmbTextType::Settings, std::string("Satin petals 20 mm wide; fill 1.2 mm rows"));

    Qh4DesignData data;
    data.subDesigns = {d};
    data.CalculateNotation();
    if (!EmbIO::Save(makeWString(std::string(path)), data, EmbIO::OverwriteCountsAndBounds)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("%s\n", path);
    return 0;
}
