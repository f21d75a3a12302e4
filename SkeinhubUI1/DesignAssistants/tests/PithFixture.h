/*
 * Builds in-memory catalogue records and small picture files for the tests that include it. The
 * card builder goes through the plain style builder for both the outer style and its sub-styles,
 * so all of them carry the same identifier and category. The PNG writer is independent of the
 * records; a test joins them by passing the written path as a record's image.
 */
#pragma once
// Records and pictures for the project-in-the-hoop tests, made here.
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace PithTest {

using QorSoftware::EmbroideryEditing::ProjectInTheHoop::Category;
using QorSoftware::EmbroideryEditing::ProjectInTheHoop::Style;

inline Category MakeCategory(std::string id, std::string name, std::wstring image = {})
{
    Category c;
    c.categoryId = std::move(id);
    c.categoryName = std::move(name);
    c.categoryImage = std::move(image);
    return c;
}

inline Style MakeStyle(std::string id, std::string name, std::string category = "Other", std::wstring image = {})
{
    Style s;
    s.styleId = std::move(id);
    s.styleName = std::move(name);
    s.categoryId = std::move(category);
    s.styleImage = std::move(image);
    return s;
}

// A card style whose sub-styles are the (card type, orientation) pairs, each its own
// record named "<type>/<orientation>".
inline Style MakeCardStyle(const std::vector<std::pair<std::string, std::string>>& variations)
{
    Style s = MakeStyle("card1", "Card One", "Card");
    for (const auto& [type, orientation] : variations) {
        Style::SubStyle sub;
        sub.variation1 = type;
        sub.variation2 = orientation;
        // The sub-style's record shares the outer style's identifier "card1" and differs in name,
        // which is how a test tells which one it received.
        sub.style = std::make_shared<Style>(MakeStyle("card1", type + "/" + orientation, "Card"));
        sub.style->variation1 = type;
        sub.style->variation2 = orientation;
        s.subStyles.push_back(sub);
    }
    return s;
}

// A small PNG of one grey, written with our own encoder.
inline void WritePng(const std::string& path, int width = 4, int height = 3, uint8_t grey = 128)
{
    using namespace QorPlatform::Graphics;
    auto rep = BitmapImageRep::Create(width, height, 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The row stride is asked of the bitmap, since rows may be padded beyond width * 4.
            // Pixel x=2, y=1 starts at BytesPerRow() + 8.
            uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 4;
            p[0] = p[1] = p[2] = grey;
            // Full alpha keeps the grey opaque.
            p[3] = 255;
        }
    const auto png = rep->RepresentationUsingType(BitmapFileType::Png, {});
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    // The folder must already exist, because a stream creates no directories.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

} // namespace PithTest
