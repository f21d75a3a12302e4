/*
 * Joins styled text runs into one Pango paragraph for a cairo context and measures the result. The
 * runs' texts are appended to a single UTF-8 string, and a run's font and colour become Pango
 * attributes over the bytes it occupies there. The finished layout carries one reference that
 * belongs to the caller; TextMeasure takes that reference over and drops it in its destructor.
 * Pango counts in units of 1/PANGO_SCALE, so sizes are multiplied on the way in and extents
 * divided on the way out.
 */
#include "Platform/Graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace QorPlatform::Graphics {

namespace {

PangoWeight WeightOf(const TextRun& run)
{
    // Tested before the light range, so a run with weight 2 and the bold trait comes out bold.
    if (run.bold || run.weight > 7)
        return PANGO_WEIGHT_BOLD;
    return run.weight <= 3 ? PANGO_WEIGHT_LIGHT : PANGO_WEIGHT_NORMAL;
}

// The one place where the families the suite names are mapped to fonts of this system.
std::string FamilyOf(const std::string& family)
{
    if (family == "Helvetica")
        return "Nimbus Sans";
    if (family == "Arial")
        return "Liberation Sans";
    return family;
}

// One Pango context a thread, brought up to date with each cairo context it lays out for:
// making a context per layout costs more than laying out a short text. Layouts notice
// when their context changed and lay themselves out again.
struct SharedContext {
    PangoContext* context = nullptr;
    ~SharedContext()
    {
        if (context)
            g_object_unref(context);
    }
};

PangoLayout* NewLayout(cairo_t* cr)
{
    thread_local SharedContext shared;
    if (!shared.context)
        shared.context = pango_cairo_create_context(cr);
    else
        pango_cairo_update_context(cr, shared.context);
    // The layout takes its own reference to the context, so it may outlive the thread that made
    // it.
    return pango_layout_new(shared.context);
}

} // namespace

PangoLayout* MakeTextLayout(cairo_t* cr, const std::vector<TextRun>& runs, double width)
{
    return MakeTextLayout(cr, runs, width, TextLayoutOptions{});
}

PangoLayout* MakeTextLayout(cairo_t* cr, const std::vector<TextRun>& runs, double width, const TextLayoutOptions& options)
{
    PangoLayout* layout = NewLayout(cr);
    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& run : runs) {
        // Pango's attribute ranges are bytes with the end excluded, not characters: the runs "ab"
        // and "é" get 0 to 2 and 2 to 4.
        const auto start = guint(text.size());
        text += run.text;
        const auto end = guint(text.size());
        const auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            // The list now owns the attribute, so it is not freed here.
            pango_attr_list_insert(attrs, a);
        };
        const std::string family = FamilyOf(run.family);
        if (!family.empty())
            add(pango_attr_family_new(family.c_str()));
        add(pango_attr_weight_new(WeightOf(run)));
        add(pango_attr_style_new(run.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL));
        // An absolute size is in device units, not points, so no font resolution is applied to it.
        add(pango_attr_size_new_absolute(int(run.size * PANGO_SCALE)));
        // Clamped first so that nothing wraps in 16 bits, then rounded to nearest: 0.5 gives
        // 32767.5 + 0.5 = 32768.
        const auto channel = [](double v) { return guint16(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5); };
        add(pango_attr_foreground_new(channel(run.colour.red), channel(run.colour.green), channel(run.colour.blue)));
        add(pango_attr_foreground_alpha_new(channel(run.colour.alpha)));
    }
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    pango_layout_set_attributes(layout, attrs);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attrs);
    const bool bounded = width > 0 && (options.wrap || options.ellipsizeEnd || options.alignment != TextAlignment::Left);
    // -1 means no width to Pango. The cap keeps the conversion to int in range for huge widths.
    pango_layout_set_width(layout, bounded ? int(std::min(width * PANGO_SCALE, double(G_MAXINT / 2))) : -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Wins over wrap: a layout without a height set is ellipsized to one line a paragraph.
    if (options.ellipsizeEnd)
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    else if (!options.wrap && bounded)
        pango_layout_set_width(layout, -1); // one line; aligned by its caller's offset
    pango_layout_set_alignment(layout, options.alignment == TextAlignment::Centre ? PANGO_ALIGN_CENTER
                                       : options.alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                   : PANGO_ALIGN_LEFT);
    return layout;
}

void MeasureTextLayout(PangoLayout* layout, double& width, double& height)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    width = double(logical.width) / PANGO_SCALE;
    height = double(logical.height) / PANGO_SCALE;
}

void MeasureTextLayoutInk(PangoLayout* layout, double& width, double& height)
{
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    width = double(ink.width) / PANGO_SCALE;
    height = double(ink.height) / PANGO_SCALE;
}

// Lines come top down, so the first one that overruns ends the search. With lines ending at 15, 30
// and 45 and a height of 40, the result covers two lines and bottom is 30. When even the first
// line is too tall, both results are 0.
std::size_t VisibleTextBytes(PangoLayout* layout, double height, double* bottom)
{
    std::size_t bytes = 0;
    if (bottom)
        *bottom = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle line;
        pango_layout_iter_get_line_extents(it, nullptr, &line);
        if (double(line.y + line.height) / PANGO_SCALE > height)
            break;
        const PangoLayoutLine* l = pango_layout_iter_get_line_readonly(it);
        // An offset into the whole text, not a running sum. For "ab", a newline and "cd" the first
        // line gives 2 and the second 3 + 2 = 5, so a line break counts once the line after it
        // fits.
        bytes = std::size_t(l->start_index + l->length);
        if (bottom)
            *bottom = double(line.y + line.height) / PANGO_SCALE;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return bytes;
}

// The constructor added no reference, so whoever handed the layout over must not release it again.
TextMeasure::~TextMeasure() { g_object_unref(m_layout); }

bool TextMeasure::IsWrapped() const { return pango_layout_is_wrapped(m_layout); }

int TextMeasure::LineCount() const { return pango_layout_get_line_count(m_layout); }

} // namespace QorPlatform::Graphics
