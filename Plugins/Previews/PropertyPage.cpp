/*
 * Builds the HTML property page of a design by filling tags in a template. GenerateHTMLPreview
 * first drops the effect column if no thread needs it, then replaces labels and totals, then cuts
 * out the marked sections and puts them back filled, repeated or not at all. Thread pictures are
 * collected as attachments under generated names, and the page refers to them by name until the
 * caller runs ResolveAttachments with file names or data URIs. The steps depend on their order,
 * since several search for tags that a later step replaces.
 */
#include "Plugins/Previews/PropertyPage.h"

#include "Plugins/Previews/DesignMetadata.h"

#include "Fundamentals/ArchiverStream.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Foundation/Base64.h"
#include "Qh4Values/ColourEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

namespace QorSoftware::Previews {

namespace {

std::string Int(long long value)
{
    return std::to_string(value);
}

std::string Length(double value)
{
    // The fraction is cut off, not rounded, before formatting in units of 0.1 mm: 254.9 becomes
    // 254, shown as 25.4 mm with 1.00 inch in brackets.
    return FormattedStringWithMetrics(int(std::trunc(value)), true);
}

// What the effect column says for one colour. An empty first means no effect. secondThread is
// borrowed from the colour's own effect object, so it must not be used after the ColorInfo it came
// from is gone.
struct Effect {
    std::string first;
    std::string second; // a second row when not empty
    const Qh4::CEmbThread* secondThread = nullptr;
};

Effect One(std::string text)
{
    Effect effect;
    effect.first = std::move(text);
    return effect;
}

// Picks the text by priority: the alignment and decoration flags win over any effect of the thread
// itself. A thread without an effect gives a null pointer, on which each dynamic_cast yields null,
// so the function falls through to an empty Effect.
Effect EffectOf(const ColorInfo& info)
{
    if (info.alignmentStitch)
        return One("Alignment");
    if (info.decorationStitch)
        return One("Decoration");
    const Qh4::IColourEffect* effect = info.thread.colourEffect.get();
    if (const auto* foam = dynamic_cast<const Qh4::CE_PuffyFoam*>(effect))
        return One("Puffy Foam " + Length(foam->height));
    // Two needles sew with two threads, so this effect asks for two rows: the left one shows the
    // colour's own thread, the right one secondThread.
    if (const auto* twin = dynamic_cast<const Qh4::CE_TwinNeedle*>(effect))
        return {"Twin Needle " + Length(twin->width) + " L", "Twin Needle " + Length(twin->width) + " R",
                &twin->secondThread};
    if (const auto* dual = dynamic_cast<const Qh4::CE_DualNeedle*>(effect))
        return {"Dual Thread 1", "Dual Thread 2", &dual->secondThread};
    if (dynamic_cast<const Qh4::CE_WingNeedle*>(effect))
        return One("Wing Needle");
    if (dynamic_cast<const Qh4::CE_FeltingNeedle*>(effect))
        return One("Felting Needle");
    if (dynamic_cast<const Qh4::CE_CutworkNeedle*>(effect))
        return One("Cutwork Needle");
    return {};
}

const std::map<std::string, std::string>& Labels()
{
    // Built on the first call and shared afterwards; the keys must match the template's tags
    // exactly, braces and percent signs included.
    static const std::map<std::string, std::string> labels = {
        {"{%DesignInformationTxt%}", "Design Information"},
        {"{%ColorTxt%}", "Color"},
        {"{%StitchCountTxt%}", "Stitch Count"},
        {"{%NumberOfColorsTxt%}", "Number of Colors"},
        {"{%WidthTxt%}", "Width"},
        {"{%HeightTxt%}", "Height"},
        {"{%ColorInformationTxt%}", "Color Information"},
        {"{%ThreadPaletteTxt%}", "Thread Palette"},
        {"{%NumberTxt%}", "Number"},
        {"{%ColorOrderTxt%}", "#"},
        {"{%NameTxt%}", "Name"},
        {"{%StitchesTxt%}", "Stitches"},
        {"{%EffectTxt%}", "Effect"},
        {"{%LengthTxt%}", "Length"},
        {"{%NotesTxt%}", "Notes"},
        {"{%SettingsTxt%}", "Settings"},
        {"{%TechnicalInformationTxt%}", "Technical Information - Distance from Center"},
        {"{%TopTxt%}", "Top"},
        {"{%LeftTxt%}", "Left"},
        {"{%BottomTxt%}", "Bottom"},
        {"{%RightTxt%}", "Right"},
        {"{%DecorationInformationTxt%}", "Decoration Information"},
        {"{%ImageTxt%}", "Image"},
        {"{%SizeTxt%}", "Size"},
        {"{%NumberRequiredTxt%}", "Number Required"},
    };
    return labels;
}

} // namespace

// Makes text fit for both element content and quoted attributes. Each source character is handled
// once, so the ampersands it adds are not escaped again, but calling it twice would turn "&lt;"
// into "&amp;lt;". Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string EscapeHtml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Replaces every occurrence of each tag, one tag after another in the map's key order. Values go
// in as they are, so text from a design has to be escaped by the caller. A value that contains a
// tag sorting later is itself searched for that tag.
void ReplaceDesignTags(std::string& text, const std::map<std::string, std::string>& tags)
{
    for (const auto& [tag, value] : tags) {
        // An empty tag would be found at every position, so the inner loop could run without end.
        if (tag.empty())
            continue;
        std::size_t at = 0;
        while ((at = text.find(tag, at)) != std::string::npos) {
            text.replace(at, tag.size(), value);
            // Continues behind the inserted value; otherwise a value containing its own tag, such
            // as "a" replaced by "aa", would be matched again forever.
            at += value.size();
        }
    }
}

// Cuts a marked section out of text, markers included, and returns what stood between them. "a",
// then the section X holding "b", then "c" leaves "ac", returns "b" and sets position to 1, where
// a filled copy can be inserted. The position holds only until text changes before it.
std::optional<std::string> ExtractSection(std::string& text, const std::string& name, std::size_t& position)
{
    const std::string begin = "{%BeginSection::" + name + "%}";
    const std::string end = "{%EndSection::" + name + "%}";
    std::size_t found = std::string::npos, foundEnd = 0;
    int matches = 0;
    for (std::size_t at = text.find(begin); at != std::string::npos;) {
        const std::size_t close = text.find(end, at + begin.size());
        // A begin marker without an end is not counted as a section and stops the search.
        if (close == std::string::npos)
            break;
        if (matches++ == 0) {
            found = at;
            foundEnd = close;
        }
        at = text.find(begin, close + end.size());
    }
    // No section, or more than one of the same name, gives no result, and both text and position
    // stay as they were.
    if (matches != 1)
        return std::nullopt;
    std::string inner = text.substr(found + begin.size(), foundEnd - found - begin.size());
    text.erase(found, foundEnd + end.size() - found);
    position = found;
    return inner;
}

// An empty vector means that the picture could not be encoded.
std::vector<std::uint8_t> PngBytes(const Graphics::CColourMap32bit& picture)
{
    Archivers::MemoryStreamRW stream;
    if (!Graphics::SaveAsPng(picture, stream, {}))
        return {};
    return stream.GetBytes();
}

// Carries the data in the reference itself: the bytes 1, 2, 3 of a PNG attachment would give
// "data:image/png;base64,AQID".
std::string DataUri(const Attachment& attachment)
{
    return "data:" + attachment.mimeType + ";base64," + QorPlatform::Foundation::Base64Encode(attachment.data);
}

void ResolveAttachments(std::string& page, const std::map<std::string, std::string>& references)
{
    std::map<std::string, std::string> tags;
    for (const auto& [name, reference] : references)
        tags["cid:" + name] = reference;
    // Longer names first, so that ThreadImage1.png never eats into ThreadImage10.png.
    std::vector<std::pair<std::string, std::string>> ordered(tags.begin(), tags.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // One call for each tag, because a single call with the whole map would go in key order and
    // undo the sorting by length.
    for (const auto& [tag, value] : ordered)
        ReplaceDesignTags(page, {{tag, value}});
}

std::string GenerateHTMLPreview(const QORDrawDocument& document, Attachments& attachments, bool coloursAssumed)
{
    return GenerateHTMLPreview(PropertyPageTemplate(), document, attachments, coloursAssumed);
}

// Adds to attachments without clearing it. Picture names start at ThreadImage0.png in every call,
// so a map reused for a second document would have its pictures overwritten.
std::string GenerateHTMLPreview(const std::string& pageTemplate, const QORDrawDocument& document,
                                Attachments& attachments, bool coloursAssumed)
{
    std::string page = pageTemplate;
    // The effect column only where a thread has an effect.
    const std::vector<ColorListEntry> colours = document.colorList();
    const bool anyEffect = std::any_of(colours.begin(), colours.end(), [](const ColorListEntry& entry) {
        const auto* info = std::get_if<ColorInfo>(&entry);
        return info != nullptr && !EffectOf(*info).first.empty();
    });
    if (!anyEffect) {
        // This has to come before the labels are filled in and the colour row is cut out, as it
        // looks for the raw tags in the whole template. The cells must match to the letter; one
        // with an attribute would stay.
        for (const char* cell : {"<th>{%EffectTxt%}</th>", "<td>{%ColorEffect%}</td>"})
            for (auto at = page.find(cell); at != std::string::npos; at = page.find(cell, at))
                page.erase(at, std::strlen(cell));
        // Cells spanning the full table must lose a column too. The digit is the tenth character
        // of the match, at offset 9, and replacing it keeps the length, so the search can go on
        // from the same place.
        for (auto at = page.find("colspan=\"7\""); at != std::string::npos; at = page.find("colspan=\"7\"", at))
            page[at + 9] = '6';
    }
    std::map<std::string, std::string> values = {
        {"{%StitchCount%}", Int(document.stitchCount)},
        {"{%NumberOfColors%}",
         Int(document.colorCount) + (coloursAssumed ? kAssumedColoursNote : "")},
        {"{%FileName%}", EscapeHtml(document.filename)},
    };
    if (const auto& r = document.designRect) {
        values["{%Width%}"] = Length(r->width);
        values["{%Height%}"] = Length(r->height);
        values["{%DistanceLeft%}"] = Length(std::fabs(r->x));
        values["{%DistanceTop%}"] = Length(std::fabs(r->y));
        // The left and right distances add up to the width: with x = -400 and width 1000, the left
        // is 400 (40.0 mm) and the right 1000 - 400 = 600 (60.0 mm). Top and bottom work the same
        // way with y and height.
        values["{%DistanceRight%}"] = Length(r->width - std::fabs(r->x));
        values["{%DistanceBottom%}"] = Length(r->height - std::fabs(r->y));
    } else {
        // Without bounds the tags are still replaced, by nothing, or they would show up in the
        // page as raw text.
        for (const char* tag : {"{%Width%}", "{%Height%}", "{%DistanceLeft%}", "{%DistanceTop%}",
                                "{%DistanceRight%}", "{%DistanceBottom%}"})
            values[tag] = "";
    }
    // Labels go first, so that a file name inserted by the values is not searched for label tags.
    ReplaceDesignTags(page, Labels());
    ReplaceDesignTags(page, values);

    const auto textSection = [&](const char* name, const char* tag, const std::string& value) {
        std::size_t at = 0;
        // The section is cut out in either case and put back without its markers only if there is
        // text, so an empty note leaves no heading behind. Inserting straight away keeps the
        // position valid.
        if (auto inner = ExtractSection(page, name, at); inner && !value.empty()) {
            ReplaceDesignTags(*inner, {{tag, EscapeHtml(value)}});
            page.insert(at, *inner);
        }
    };
    textSection("Notes", "{%Notes%}", document.notes);
    textSection("Settings", "{%Settings%}", document.settings);

    std::size_t stopAt = 0, colourAt = 0;
    // The stop row is cut out before the colour row, because removing it later could shift the
    // text in front of colourAt.
    const auto stopRow = ExtractSection(page, "StopCmdRow", stopAt);
    const auto colourRow = ExtractSection(page, "ColorCmdRow", colourAt);
    if (colourRow) {
        std::string rows;
        int pictureCounter = 0;
        const auto fill = [&](const ColorInfo& info, std::int64_t index, const Qh4::CEmbThread& thread) {
            std::string row = *colourRow;
            // The number goes up for each row, with or without a picture, so it counts rows and
            // not colours. A colour with two rows attaches its swatch twice, under two names.
            const std::string name = "ThreadImage" + std::to_string(pictureCounter++) + ".png";
            const auto size = info.image ? info.image->GetSize() : CommonTypes::SizeI{0, 0};
            const auto shownName = [&](const std::string& name) {
                return coloursAssumed ? (name.empty() ? std::string("(assumed)") : name + " (assumed)") : name;
            };
            char length[64] = "";
            // The length is in 0.1 mm, so dividing by 10000 gives metres: 12500 becomes "1.250 m".
            // An unknown length leaves the cell empty.
            if (info.threadLength)
                std::snprintf(length, sizeof length, "%.3f m", *info.threadLength / 10000.0);
            ReplaceDesignTags(row, {
                                       {"{%ColorOrder%}", index >= 1 ? Int(index) + "." : ""},
                                       {"{%ColorImageSrc%}", name},
                                       {"{%ColorImageWidth%}", Int(size.width)},
                                       {"{%ColorImageHeight%}", Int(size.height)},
                                       {"{%ColorPalette%}", EscapeHtml(thread.manufacturerName)},
                                       {"{%ColorNumber%}", EscapeHtml(thread.serialNumber)},
                                       {"{%ColorName%}", EscapeHtml(shownName(thread.nickName))},
                                       {"{%ColorStitches%}", info.stitchCount ? Int(std::int64_t(*info.stitchCount)) : ""},
                                       {"{%ThreadLength%}", length},
                                   });
            if (info.image)
                attachments[name] = {"image/png", PngBytes(*info.image)};
            return row;
        };
        for (const ColorListEntry& entry : colours) {
            std::string row;
            if (const auto* info = std::get_if<ColorInfo>(&entry)) {
                const Effect effect = EffectOf(*info);
                row = fill(*info, info->index, info->thread);
                if (!effect.second.empty() && effect.secondThread != nullptr) {
                    // The second row passes index 0, which leaves its order cell empty, since both
                    // rows belong to one colour. Stitch count and length are repeated from the
                    // same ColorInfo.
                    std::string second = fill(*info, 0, *effect.secondThread);
                    ReplaceDesignTags(second, {{"{%ColorEffect%}", effect.second}});
                    // Each row gets its effect text before the two are joined; afterwards one
                    // replacement would put the same text into both.
                    ReplaceDesignTags(row, {{"{%ColorEffect%}", effect.first}});
                    row += second;
                } else {
                    ReplaceDesignTags(row, {{"{%ColorEffect%}", effect.first}});
                }
            } else if (const auto* stop = std::get_if<StopCmdInfo>(&entry); stop && stopRow) {
                row = *stopRow;
                ReplaceDesignTags(row, {{"{%StopCmd%}", "Stop " + Int(stop->index)},
                                        {"{%StopCmdMsg%}", EscapeHtml(stop->message)}});
            }
            rows += row;
        }
        // All rows go in together, in sewing order, where the row template stood.
        page.insert(std::min(colourAt, page.size()), rows);
    }
    // Bead decoration rows need the bead descriptions, which this suite does not have
    // yet: the decoration section is always left out.
    std::size_t decorationAt = 0;
    // Called only for its removal of the section; the returned text is dropped.
    ExtractSection(page, "DecorationInformation", decorationAt);
    return page;
}

} // namespace QorSoftware::Previews
