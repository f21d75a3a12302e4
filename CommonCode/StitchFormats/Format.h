#pragma once
// The machine stitch-file formats and their identification by file name. The values
// are stored in export settings and passed between modules: never renumber them.
#include <string>

namespace QorSoftware::StitchFormats {

enum Format : int {
    Vip = 0,
    Hus = 1,
    Tajima = 2,
    Toyota = 3,
    Molne = 4,
    Melco = 5,
    Pes = 6,
    Pec = 7,
    Sew = 8,
    Jef = 9,
    Xxx = 10,
    Shv = 11,
    Dxw = 12,
    Art = 13,
    Vp3 = 14, // a row of the format table (FindFormatOfPath); GetFormat never answers it
    Qh4 = 15,
};

// True when the name ends (ASCII case ignored) with one of the machine extensions;
// the extension written is the table's own lower-case text with its dot. The
// outputs are untouched on false. Nothing looks into the file's bytes.
bool GetFormat(const std::wstring& pathOrName, Format& format, std::wstring& extension);

// The same test the entry points use for ".vp3" and ".qh4".
bool EndsWithNoCase(const std::wstring& path, const std::wstring& ending);

} // namespace QorSoftware::StitchFormats
