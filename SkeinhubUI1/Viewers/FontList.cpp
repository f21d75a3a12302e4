/*
 * Fills pop-up buttons with font families or styles and gives the items pictures of their titles
 * in their own faces. Both fill functions reduce their input to pairs of title and font name,
 * which one helper turns first into menu items and then into pictures. The fallback font and text
 * colour are taken from the current look before the parallel drawing begins, so the drawing tasks
 * do not reach into the interface. A picture is made by rendering the text as coverage and storing
 * that as the alpha of a bitmap in one colour.
 */
#include "SkeinhubUI1/Viewers/FontList.h"

#include "Platform/AppKit/Theme.h"
#include "Platform/Fonts/Font.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TextComparison.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;

namespace {

// Holds the family name as a copy, so the drawing tasks do not depend on the look staying as it
// was.
struct Fill {
    std::string fallback;
    Graphics::Color colour;
};

// Read on the main thread, where the look lives.
Fill CurrentFill()
{
    const auto& look = AppKit::Theme::CurrentLook();
    return {look.fontFamily, look.palette.text};
}

std::vector<std::shared_ptr<Graphics::Image>> Previews(const std::vector<std::pair<std::string, std::string>>& entries,
                                                       const Fill& fill)
{
    // Sized in advance: each task writes its own slot, which needs no lock and keeps the pictures
    // in the order of the entries, whichever task ends first.
    std::vector<std::shared_ptr<Graphics::Image>> images(entries.size());
    // Each task draws with a font of its own: nothing of one preview is shared with
    // another thread or with the main thread's drawing.
    Foundation::DispatchApply(entries.size(), [&](std::size_t i) {
        images[i] = QorFontListPreview(entries[i].first, entries[i].second, fill.fallback, fill.colour);
    });
    return images;
}

void SetItems(AppKit::PopUpButton& button, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The old items must go first, because the pictures are matched to the items by index, counted
    // from 0.
    button.RemoveAllItems();
    for (const auto& [title, font] : entries)
        button.AddItemWithTitle(title);
    const auto images = Previews(entries, CurrentFill());
    // A null picture is set too; such an entry shows its title alone.
    for (std::size_t i = 0; i < images.size(); ++i)
        if (auto item = button.ItemAtIndex(i))
            item->SetImage(images[i]);
}

} // namespace

std::shared_ptr<Graphics::Image> QorFontListPreview(const std::string& text, const std::string& fontName,
                                                    const std::string& fallbackFont, Graphics::Color colour, double size)
{
    if (text.empty())
        return nullptr;
    auto font = Fonts::CFont::Make(fontName, size);
    if (!font)
        font = Fonts::CFont::Make(fallbackFont, size);
    if (!font)
        return nullptr;
    const std::u32string chars = Foundation::FoldedText(text, false, false);
    const Fonts::Size extent = font->StringSize(chars);
    // Rounded up so that no part of a pixel is cut off: an extent of 41.2 by 16.5 gives 42 by 17.
    const int width = int(std::ceil(extent.width)), height = int(std::ceil(extent.height));
    // Checked before rendering, so a text without extent or with a side beyond the renderer's
    // limit gives no picture.
    if (width <= 0 || height <= 0 || width > Fonts::CFont::kMaxRenderSide || height > Fonts::CFont::kMaxRenderSide)
        return nullptr;
    // The baseline a descender above the bottom.
    const Fonts::CoverageImage coverage = font->Render(chars, {0, -font->Descender()}, width, height);
    // The loop below takes pixel i of the coverage to byte 4 * i of the bitmap, which holds only
    // when both have the same size.
    if (coverage.width != width || coverage.height != height)
        return nullptr;
    // Rows are 4 * width bytes long without padding, so one running index covers the whole bitmap.
    auto rep = Graphics::BitmapImageRep::Create(width, height, 8, 4, true, false, Graphics::ColorSpaceName::DeviceRGB,
                                                Graphics::BitmapFormatAlphaNonpremultiplied, 4 * width, 32);
    if (!rep)
        return nullptr;
    // Components outside 0 to 1 are clamped before rounding: 0.5 gives 128 and 1.2 gives 255.
    const auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    const uint8_t r = byte(colour.red), g = byte(colour.green), b = byte(colour.blue);
    uint8_t* out = rep->BitmapData();
    for (std::size_t i = 0; i < coverage.pixels.size(); ++i) {
        out[4 * i] = r;
        out[4 * i + 1] = g;
        out[4 * i + 2] = b;
        // Only alpha shapes the letters; the colour is the same in each pixel, as the
        // non-premultiplied format requires. Coverage 200 with a colour alpha of 0.5 gives 100.
        out[4 * i + 3] = uint8_t(coverage.pixels[i] * colour.alpha);
    }
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{double(width), double(height)});
    image->AddRepresentation(rep);
    return image;
}

std::vector<std::shared_ptr<Graphics::Image>> QorFontListPreviews(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Call this on the main thread, since the look is read here before the drawing is spread out.
    return Previews(entries, CurrentFill());
}

void QorFillWithFonts(AppKit::PopUpButton& button)
{
    QorFillWithFontsAndFilter(button, nullptr);
}

void QorFillWithFontsAndFilter(AppKit::PopUpButton& button, const std::function<bool(const std::string&)>& filter)
{
    std::vector<std::string> families = Fonts::AvailableFontFamilies();
    // Names that differ only in case compare equal and keep the order the platform gave.
    std::stable_sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
        return Foundation::FoldedUtf8(a, true, false) < Foundation::FoldedUtf8(b, true, false);
    });
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& family : families)
        if (!filter || filter(family))
            entries.emplace_back(family, family);
    SetItems(button, entries);
}

void QorFillWithFontStyles(AppKit::PopUpButton& button, const std::string& family)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // The style name is just the title; the PostScript name is what identifies the face to draw it
    // in. A family without members leaves the button empty.
    for (const Fonts::FontFamilyMember& member : Fonts::AvailableMembersOfFontFamily(family))
        entries.emplace_back(member.styleName, member.postScriptName);
    SetItems(button, entries);
}
