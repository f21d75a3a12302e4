#include "Platform/Graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace QorPlatform::Graphics {

namespace {

PangoWeight WeightOf(const TextRun& run)
{
    if (run.bold || run.weight > 7)
        return PANGO_WEIGHT_BOLD;
    return run.weight <= 3 ? PANGO_WEIGHT_LIGHT : PANGO_WEIGHT_NORMAL;
}

std::string FamilyOf(const std::string& family) { return family == "Helvetica" ? "Nimbus Sans" : family; }

} // namespace

PangoLayout* MakeTextLayout(cairo_t* cr, const std::vector<TextRun>& runs, double width)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& run : runs) {
        const auto start = guint(text.size());
        text += run.text;
        const auto end = guint(text.size());
        const auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        };
        const std::string family = FamilyOf(run.family);
        if (!family.empty())
            add(pango_attr_family_new(family.c_str()));
        add(pango_attr_weight_new(WeightOf(run)));
        add(pango_attr_style_new(run.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL));
        add(pango_attr_size_new_absolute(int(run.size * PANGO_SCALE)));
        const auto channel = [](double v) { return guint16(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5); };
        add(pango_attr_foreground_new(channel(run.colour.red), channel(run.colour.green), channel(run.colour.blue)));
        add(pango_attr_foreground_alpha_new(channel(run.colour.alpha)));
    }
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_width(layout, width > 0 ? int(width * PANGO_SCALE) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    return layout;
}

void MeasureTextLayout(PangoLayout* layout, double& width, double& height)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    width = double(logical.width) / PANGO_SCALE;
    height = double(logical.height) / PANGO_SCALE;
}

} // namespace QorPlatform::Graphics
