#include "Apps/Embroidery/Filmstrip/FilmstripKindIcons.h"

#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <cmath>

namespace QorSoftware::Studio {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;
using QorPlatform::Graphics::BezierPath;

namespace {

constexpr int32_t kIconPixels = int32_t(kFilmstripKindIconSide * 2);

// Drawn in black with alpha, as a template picture: the control tints it.
std::shared_ptr<PG::Image> DrawKindIcon(EmbroideryEditing::FilmstripItemType kind)
{
    auto rep = PG::BitmapImageRep::Create(kIconPixels, kIconPixels, 8, 4, true, false,
                                                PG::ColorSpaceName::SRGB, 0, 0, 0);
    if (!rep)
        return nullptr;
    std::vector<uint32_t> argb(size_t(kIconPixels) * kIconPixels, 0u);
    {
        auto context = PG::GraphicsContext::WithPixels(argb.data(), kIconPixels, kIconPixels, 1.0);
        if (!context)
            return nullptr;
        const PG::Color ink{0, 0, 0, 1};
        const double s = kIconPixels;
        if (kind == EmbroideryEditing::kFilmstripGroupItem) {
            auto back = BezierPath::WithRect(3, 11, s - 14, s - 14);
            auto front = BezierPath::WithRect(11, 3, s - 14, s - 14);
            back.SetLineWidth(2.5);
            front.SetLineWidth(2.5);
            context->Stroke(back, ink);
            context->Stroke(front, ink);
        } else {
            auto ring = BezierPath::WithOval(2, 2, s - 4, s - 4);
            ring.SetLineWidth(2.5);
            context->Stroke(ring, ink);
            // The kind's number as dots on a 3 x 2 grid, low bit first: every kind its own.
            for (int bit = 0; bit < 5; ++bit)
                if (kind & (1u << bit)) {
                    const double x = 8 + (bit % 3) * 6, y = 10 + (bit / 3) * 8;
                    context->Fill(BezierPath::WithOval(x, y, 4.5, 4.5), ink);
                }
        }
        context->Flush();
    }
    rep->FromPremultipliedARGB32(argb.data(), kIconPixels);
    auto image = std::make_shared<PG::Image>(PG::SizeF{kFilmstripKindIconSide, kFilmstripKindIconSide});
    image->AddRepresentation(rep);
    AppKit::SetImageTemplate(image, true);
    return image;
}

} // namespace

FilmstripKindLook FilmstripKindLookOf(EmbroideryEditing::FilmstripItemType kind)
{
    const EmbroideryEditing::FilmstripItemLook look = EmbroideryEditing::FilmstripItemLookOf(kind);
    if (look.icon.empty())
        return {std::make_shared<PG::Image>(PG::SizeF{1, 1}), {}};
    auto icon = AppKit::ImageNamed(look.icon);
    if (!icon) {
        icon = DrawKindIcon(kind);
        AppKit::SetImageName(icon, look.icon);
    }
    return {icon, look.tooltip};
}

} // namespace QorSoftware::Studio
