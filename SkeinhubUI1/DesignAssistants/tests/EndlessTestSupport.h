#pragma once
// What the endless assistant's tests share: a program with a defaults domain of its own
// in the harness's fresh config folder, block designs of a given size, hoops, and the
// marks found in a preview picture.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/DesignAssistants/Endless/EAModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace EndlessTest {

using QorSoftware::CommonTypes::PointI;
using SubDesigns = EAModel::SubDesigns;

class Fixture : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    static constexpr const char* kProgramDomain = "com.skeinhub.dirozarida1.endlesstest";
    Fixture() { UseProgramDefaults(); }
    static void UseProgramDefaults() { QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain(kProgramDomain); }
    QorPlatform::Foundation::UserDefaults& Defaults() { return *QorPlatform::AppKit::Application::Shared()->Defaults(); }
};

// The thread the editor would pick for the alignment stitches.
inline QorSoftware::Qh4::CEmbThread GreyThread()
{
    auto thread = QorSoftware::Qh4::MakeSoldierBlue();
    thread.colours = {{0x808080, 1}};
    return thread;
}

// Rows of stitches filling width x height (0.1 mm) from its top left corner.
inline std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> Block(int left, int top, int width, int height)
{
    using namespace QorSoftware::Qh4;
    auto d = std::make_shared<CEmbSubDesign>();
    d->AddColourStitch(MakeSoldierBlue(), {left, top});
    for (int y = top; y <= top + height; y += 25) {
        d->AddStitch(CEmbStitch({left + width, y}, EmbStitchType::Stitch, true, true));
        d->AddStitch(CEmbStitch({left, y}, EmbStitchType::Stitch, true, true));
    }
    d->AddStitch(CEmbStitch({left + width, top + height}, EmbStitchType::Stitch, true, true));
    return d;
}

// A natural (upright) hoop of width x height mm, or one turned a quarter.
inline std::shared_ptr<QORHoopIdentifier> Hoop(int widthMm, int heightMm, bool natural = true)
{
    if (natural)
        return QORHoopIdentifier::enterSizeHoopWithWidth(widthMm * 10, heightMm * 10);
    const auto db = QorSoftware::Hoops::UserInterfaceHoopCatalogue();
    return QORHoopIdentifier::hoopWithIdentifier(QorSoftware::Hoops::kEnterSizeHoopId, false, widthMm * 10, heightMm * 10, {}, db.get());
}

struct Blob {
    int64_t x = 0, y = 0, pixels = 0; // centre (rows from the top) and size
};

// The connected areas of exactly this colour (0xAARRGGBB) in the picture.
inline std::vector<Blob> BlobsOfColour(const QorPlatform::Graphics::Image& image, uint32_t colour)
{
    int32_t w = 0, h = 0;
    const auto pixels = QorHelpers::TilePixelsOfImage(image, w, h);
    std::vector<uint8_t> seen(pixels.size(), 0);
    std::vector<Blob> blobs;
    std::vector<int64_t> stack;
    for (int64_t start = 0; start < int64_t(pixels.size()); ++start) {
        if (seen[size_t(start)] || pixels[size_t(start)] != colour)
            continue;
        Blob b;
        int64_t sx = 0, sy = 0;
        stack.push_back(start);
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            const int64_t i = stack.back();
            stack.pop_back();
            const int64_t x = i % w, y = i / w;
            ++b.pixels;
            sx += x;
            sy += y;
            const int64_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int64_t j = n[1] * w + n[0];
                if (!seen[size_t(j)] && pixels[size_t(j)] == colour) {
                    seen[size_t(j)] = 1;
                    stack.push_back(j);
                }
            }
        }
        b.x = sx / b.pixels;
        b.y = sy / b.pixels;
        blobs.push_back(b);
    }
    return blobs;
}

inline constexpr uint32_t kGreen = 0xFF00FF00, kRed = 0xFFFF0000;

} // namespace EndlessTest
