/*
 * Turns a loaded design document into lines for people or one JSON object for programs. Both start
 * from MetadataOf, which copies the counts, converts the size and leaves empty notes and settings
 * unset. InfoText then drops the lines of what is missing, while InfoJson writes each key with an
 * empty text or a zero instead. The JSON builds its lengths from whole numbers, so a locale's
 * decimal comma cannot get in, and passes its variable texts through JsonString.
 */
#include "Plugins/Previews/DesignMetadata.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace QorSoftware::Previews {

namespace {

// A length in 0.1 mm as millimetres rounded to 0.1 mm, without a locale ("12.3", "-4", "0").
std::string Millimetres(double tenths)
{
    // Rounding to whole tenths comes first and the sign is kept apart, because -4 / 10 would be 0
    // and lose it: -4 tenths give "-0.4". 123 gives "12.3", 120 gives "12", and -0.3 rounds to 0
    // and shows no minus.
    const long long v = std::llround(tenths);
    const long long a = v < 0 ? -v : v;
    return (v < 0 ? "-" : "") + std::to_string(a / 10) + (a % 10 != 0 ? "." + std::to_string(a % 10) : "");
}

std::string Rgb(const Qh4::CEmbThread& thread)
{
    if (thread.colours.empty())
        return "";
    // Red is the lowest byte and is printed first: 0x00402010 becomes "#102040". Only the first
    // colour of a thread is shown.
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
    // The high bits of the first byte give the length: 0xE2 >> 4 is 14, so three bytes. A
    // continuation byte such as 0x82 matches no pattern and gives 0. The test against s.size()
    // must come before the later bytes are read. 0xC0 and 0xC1 could only start overlong forms of
    // ASCII.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || at + n > s.size() || (n == 2 && c < 0xC2))
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(at + i) & 0xC0) != 0x80)
            return 0;
    // Refuses three-byte forms of values that fit in two bytes (E0 followed by less than A0) and
    // the surrogates U+D800 to U+DFFF (ED followed by A0 or more).
    if (n == 3 && ((c == 0xE0 && b(at + 1) < 0xA0) || (c == 0xED && b(at + 1) >= 0xA0)))
        return 0;
    // Refuses four-byte forms of values that fit in three bytes and everything above U+10FFFF,
    // whose encoding starts with F4 8F.
    if (n == 4 && ((c == 0xF0 && b(at + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(at + 1) >= 0x90)))
        return 0;
    return n;
}

} // namespace

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // Advances by whole characters, so a valid sequence of several bytes is copied in one piece.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            // One replacement for each bad byte, then a fresh start at the next: E2 82 followed by
            // the letter A gives two replacements and the A.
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
        // The rectangle is in 0.1 mm, so 10 units make a millimetre and 254 an inch: 508 gives
        // 50.8 mm and 2 inches. Without a rectangle the sizes stay 0.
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

std::string InfoText(const QORDrawDocument& document, const std::string& formatName, bool coloursAssumed)
{
    const DesignMetadata m = MetadataOf(document);
    std::string out = "File: " + document.filename + "\n";
    out += "Format: " + formatName + "\n";
    out += "Kind: " + m.kind + "\n";
    out += "Stitches: " + std::to_string(m.stitches) + "\n";
    out += "Colors: " + std::to_string(m.colors) +
           (coloursAssumed ? std::string(kAssumedColoursNote) + "\n" : std::string("\n"));
    // Each size is shown in both units: 508 gives 50.8 mm (2.00 ").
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
            // The thread length is in 0.1 mm too, so 10000 make a metre and 25000 print as "2.500
            // m". A missing length prints as 0.
            std::snprintf(line, sizeof line, "%.3f m", c->threadLength.value_or(0) / 10000.0);
            out += "  " + std::to_string(c->index) + ". " + Rgb(c->thread);
            // Empty names are skipped with their leading space, so no double spaces appear.
            for (const std::string* text : {&c->thread.manufacturerName, &c->thread.serialNumber, &c->thread.nickName})
                if (!text->empty())
                    out += " " + *text;
            const std::uint64_t stitches = c->stitchCount.value_or(0);
            out += ", " + std::to_string(stitches) + (stitches == 1 ? " stitch, " : " stitches, ") + line + "\n";
        } else if (const auto* s = std::get_if<StopCmdInfo>(&entry)) {
            out += "  Stop " + std::to_string(s->index) + ": " + s->message + "\n";
        }
    }
    return out;
}

std::string InfoJson(const QORDrawDocument& document, const InfoSource& source)
{
    const DesignMetadata m = MetadataOf(document);
    DesignRect r{};
    if (document.designRect)
        r = *document.designRect;
    std::string out = "{\n";
    out += "  \"schema\": " + std::to_string(kInfoJsonSchema) + ",\n";
    out += "  \"path\": " + JsonString(source.path) + ",\n";
    out += "  \"file\": " + JsonString(document.filename) + ",\n";
    out += "  \"format\": " + JsonString(source.formatName) + ",\n";
    out += "  \"type\": " + JsonString(source.typeIdentifier) + ",\n";
    out += "  \"kind\": " + JsonString(m.kind) + ",\n";
    out += "  \"stitches\": " + std::to_string(m.stitches) + ",\n";
    out += "  \"colors\": " + std::to_string(m.colors) + ",\n";
    out += std::string("  \"colors_assumed\": ") + (source.coloursAssumed ? "true" : "false") + ",\n";
    out += "  \"width_mm\": " + Millimetres(r.width) + ",\n";
    out += "  \"height_mm\": " + Millimetres(r.height) + ",\n";
    // Right and bottom are origin plus size: x = -500 with width 1000 gives left -50 and right 50.
    // A design without a rectangle gives zeros.
    out += "  \"bounds_mm\": {\"left\": " + Millimetres(r.x) + ", \"top\": " + Millimetres(r.y) +
           ", \"right\": " + Millimetres(r.x + r.width) + ", \"bottom\": " + Millimetres(r.y + r.height) + "},\n";
    out += "  \"notes\": " + JsonString(m.notes.value_or("")) + ",\n";
    out += "  \"settings\": " + JsonString(m.settings.value_or("")) + ",\n";
    out += "  \"color_list\": [";
    bool first = true;
    for (const ColorListEntry& entry : document.colorList()) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        // If `first` is still true after the loop, the list was empty and the bracket closes on
        // the same line.
        out += first ? "\n    " : ",\n    ";
        first = false;
        // Colours and stops alike, so that every entry has every key.
        const auto* c = std::get_if<ColorInfo>(&entry);
        const auto* s = std::get_if<StopCmdInfo>(&entry);
        // A stop has no thread; it borrows this empty one, so its thread texts come out empty.
        const Qh4::CEmbThread none;
        const Qh4::CEmbThread& thread = c != nullptr ? c->thread : none;
        out += std::string("{\"entry\": ") + (c != nullptr ? "\"color\"" : "\"stop\"") +
               ", \"index\": " + std::to_string(c != nullptr ? c->index : s != nullptr ? s->index : 0) +
               ", \"rgb\": " + JsonString(c != nullptr ? Rgb(thread) : "") +
               ", \"manufacturer\": " + JsonString(thread.manufacturerName) +
               ", \"code\": " + JsonString(thread.serialNumber) + ", \"name\": " + JsonString(thread.nickName) +
               ", \"stitches\": " + std::to_string(c != nullptr ? c->stitchCount.value_or(0) : 0) +
               ", \"thread_length_mm\": " + Millimetres(c != nullptr ? c->threadLength.value_or(0) : 0.0) +
               ", \"message\": " + JsonString(s != nullptr ? s->message : "") + "}";
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace QorSoftware::Previews
