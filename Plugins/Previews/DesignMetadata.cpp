#include "Plugins/Previews/DesignMetadata.h"

#include <charconv>
#include <cstdio>

namespace QorSoftware::Previews {

namespace {

std::string Number(double value)
{
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

std::string Rgb(const Qh4::CEmbThread& thread)
{
    if (thread.colours.empty())
        return "";
    const std::uint32_t c = thread.colours.front().rgb; // 0x00BBGGRR
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// Length of a valid UTF-8 sequence at `at`, 0 when it is not one.
std::size_t Utf8Length(const std::string& s, std::size_t at)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(at);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || at + n > s.size() || (n == 2 && c < 0xC2))
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(at + i) & 0xC0) != 0x80)
            return 0;
    if (n == 3 && ((c == 0xE0 && b(at + 1) < 0xA0) || (c == 0xED && b(at + 1) >= 0xA0)))
        return 0;
    if (n == 4 && ((c == 0xF0 && b(at + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(at + 1) >= 0x90)))
        return 0;
    return n;
}

} // namespace

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out.append(text, i, n);
        }
        i += n;
    }
    return out + "\"";
}

DesignMetadata MetadataOf(const QORDrawDocument& document)
{
    DesignMetadata m;
    m.stitches = document.stitchCount;
    m.colors = document.colorCount;
    if (document.designRect) {
        const float w = float(document.designRect->width);
        const float h = float(document.designRect->height);
        m.widthMm = w / 10.0f;
        m.widthInches = w / 254.0f;
        m.heightMm = h / 10.0f;
        m.heightInches = h / 254.0f;
    }
    if (!document.notes.empty())
        m.notes = document.notes;
    if (!document.settings.empty())
        m.settings = document.settings;
    return m;
}

std::string InfoText(const QORDrawDocument& document, const std::string& typeIdentifier)
{
    const DesignMetadata m = MetadataOf(document);
    std::string out = "File: " + document.filename + "\n";
    out += "Type: " + typeIdentifier + "\n";
    out += "Kind: " + m.kind + "\n";
    out += "Stitches: " + std::to_string(m.stitches) + "\n";
    out += "Colors: " + std::to_string(m.colors) + "\n";
    if (const auto& r = document.designRect) {
        out += "Width: " + FormattedStringWithMetrics(int(r->width), true) + "\n";
        out += "Height: " + FormattedStringWithMetrics(int(r->height), true) + "\n";
    }
    if (m.notes)
        out += "Notes: " + *m.notes + "\n";
    if (m.settings)
        out += "Settings: " + *m.settings + "\n";
    const auto list = document.colorList();
    if (!list.empty())
        out += "Color list:\n";
    for (const ColorListEntry& entry : list) {
        if (const auto* c = std::get_if<ColorInfo>(&entry)) {
            char line[64];
            std::snprintf(line, sizeof line, "%.3f m", c->threadLength.value_or(0) / 10000.0);
            out += "  " + std::to_string(c->index) + ". " + Rgb(c->thread);
            for (const std::string* text : {&c->thread.manufacturerName, &c->thread.serialNumber, &c->thread.nickName})
                if (!text->empty())
                    out += " " + *text;
            out += ", " + std::to_string(c->stitchCount.value_or(0)) + " stitches, " + line + "\n";
        } else if (const auto* s = std::get_if<StopCmdInfo>(&entry)) {
            out += "  Stop " + std::to_string(s->index) + ": " + s->message + "\n";
        }
    }
    return out;
}

std::string InfoJson(const QORDrawDocument& document, const std::string& typeIdentifier)
{
    const DesignMetadata m = MetadataOf(document);
    std::string out = "{\n";
    out += "  \"file\": " + JsonString(document.filename) + ",\n";
    out += "  \"type\": " + JsonString(typeIdentifier) + ",\n";
    out += "  \"kind\": " + JsonString(m.kind) + ",\n";
    out += "  \"stitches\": " + std::to_string(m.stitches) + ",\n";
    out += "  \"colors\": " + std::to_string(m.colors) + ",\n";
    out += "  \"width_mm\": " + Number(m.widthMm) + ",\n";
    out += "  \"width_inches\": " + Number(m.widthInches) + ",\n";
    out += "  \"height_mm\": " + Number(m.heightMm) + ",\n";
    out += "  \"height_inches\": " + Number(m.heightInches) + ",\n";
    if (const auto& r = document.designRect)
        out += "  \"bounds\": {\"left\": " + Number(r->x) + ", \"top\": " + Number(r->y) +
               ", \"right\": " + Number(r->x + r->width) + ", \"bottom\": " + Number(r->y + r->height) + "},\n";
    if (m.notes)
        out += "  \"notes\": " + JsonString(*m.notes) + ",\n";
    if (m.settings)
        out += "  \"settings\": " + JsonString(*m.settings) + ",\n";
    out += "  \"color_list\": [";
    bool first = true;
    for (const ColorListEntry& entry : document.colorList()) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        if (const auto* c = std::get_if<ColorInfo>(&entry)) {
            out += "{\"color\": " + std::to_string(c->index) + ", \"rgb\": " + JsonString(Rgb(c->thread)) +
                   ", \"manufacturer\": " + JsonString(c->thread.manufacturerName) +
                   ", \"code\": " + JsonString(c->thread.serialNumber) +
                   ", \"name\": " + JsonString(c->thread.nickName) +
                   ", \"stitches\": " + std::to_string(c->stitchCount.value_or(0)) +
                   ", \"thread_length_mm\": " + Number(c->threadLength.value_or(0) / 10.0) + "}";
        } else if (const auto* s = std::get_if<StopCmdInfo>(&entry)) {
            out += "{\"stop\": " + std::to_string(s->index) + ", \"message\": " + JsonString(s->message) + "}";
        }
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace QorSoftware::Previews
