/*
 * Draws small 16-colour pictures in memory, with y counted upwards from the bottom edge, and
 * writes them behind a header of fixed-width fields. The base class holds the bitmap, clip box,
 * line drawing, text fields and jump clean-up; the two derived classes lay out a page of four
 * buttons and a numbered grid of designs. Create has to come first, since it sets the size, row
 * length and clip box that each pixel access checks; DrawImage then fills the planes and
 * WriteToDisk packs them. The company text is one process-wide setting that starts both kinds of
 * file.
 */
#include "StitchFormatsAtelierI/MenuFiles.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/RegularFile.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/DMVObject.h"
#include "StitchFormatsAtelierI/SHVDataFile.h"
#include "StitchFormats/MachinePalettes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace QorSoftware::AtelierI {

using CommonTypes::PointI;

namespace {

// Later offsets are counted from this length: 86 is where ReadFromDisk finds its first field, and
// 280 is where ReadMenuTypeFromFile looks. Changing it moves all of them.
constexpr std::size_t kCompanyBytes = 86;

std::string& Company()
{
    static std::string text = "QOR EMBROIDERY MENU";
    return text;
}

// The company field: the text's bytes, then zeros to 86.
std::vector<std::uint8_t> CompanyField()
{
    std::vector<std::uint8_t> field(kCompanyBytes, 0);
    // The smaller of the two sizes keeps the copy inside the field; a shorter text leaves the
    // zeros behind it.
    std::memcpy(field.data(), Company().data(), std::min(Company().size(), kCompanyBytes));
    return field;
}

// Indexed by the palette position GetMachineColour finds. The entries lie between 1 and 15, so
// each fits the four planes and none is 0, the value of a cleared pixel.
constexpr int kColourTable[29] = {1, 3, 6, 7, 8, 9, 10, 4, 6, 11, 13, 15, 2, 3, 5, 15, 13, 8, 8, 12, 9, 1, 10, 11, 12, 13, 14, 15, 11};

// One row of eight bytes per digit, top line first. DrawLetter tests bits 0x20 down to 0x01 from
// left to right, so only the low six bits of a byte count.
constexpr std::uint8_t kNumbers[10][8] = {
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E, 0x00},
    {0x0E, 0x11, 0x01, 0x0E, 0x10, 0x10, 0x1F, 0x00}, {0x0E, 0x11, 0x01, 0x0F, 0x01, 0x11, 0x0E, 0x00},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02, 0x00}, {0x1F, 0x10, 0x10, 0x1E, 0x01, 0x11, 0x0E, 0x00},
    {0x0E, 0x11, 0x10, 0x1E, 0x11, 0x11, 0x0E, 0x00}, {0x1F, 0x01, 0x02, 0x02, 0x04, 0x04, 0x08, 0x00},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E, 0x00}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E, 0x00}};

struct Geometry {
    int width, height, columns, rows, cellWidth, cellHeight;
};
// Indexed by menu type, 0 to 6. Each width is one more than columns times cellWidth (6 * 39 + 1 =
// 235), and rows times cellHeight stays below the height. A new entry must also fit a plane: 238
// pixels take 30 bytes a row, and 30 * 244 = 7320 is within 8000.
constexpr Geometry kGeometry[7] = {{235, 242, 6, 6, 39, 40}, {236, 242, 5, 5, 47, 48}, {237, 242, 4, 4, 59, 60}, {237, 244, 4, 3, 59, 81},
                                   {238, 244, 3, 3, 79, 81}, {238, 244, 3, 2, 79, 121}, {199, 218, 6, 6, 33, 36}};

// Converts the text once and repeats the field, so exactly width * copies bytes are added however
// short the text is. The fixed offsets used for reading depend on that.
void AppendField(std::vector<std::uint8_t>& out, const std::wstring& text, int width, int copies)
{
    std::vector<std::uint8_t> field(static_cast<std::size_t>(width));
    CBaseImage::StringToData(text, field.data(), width);
    for (int i = 0; i < copies; ++i)
        out.insert(out.end(), field.begin(), field.end());
}

bool Commit(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
{
    return CDMVHelpers::SaveMediumFile(path, bytes);
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

const std::string& MenuFileCompanyText()
{
    return Company();
}

// The limit counts bytes, not characters. ReadFromDisk compares a file's first 86 bytes with the
// text set at that moment, so a disk menu written under another text is refused after a change
// here.
void SetMenuFileCompanyText(const std::string& utf8)
{
    Company() = utf8.substr(0, kCompanyBytes);
}

// Rounds the row length up to an even number of bytes and returns it: 235 pixels need 30 bytes,
// while 199 need 25 and get 26. The planes keep their old content, which is why the DrawImage
// methods clear them first.
int CBaseImage::Create(int width, int height, int)
{
    m_Width = width;
    m_Height = height;
    const int bytes = (width + 7) / 8;
    m_RowBytes = bytes + (bytes & 1);
    ResetClipBox();
    return m_RowBytes;
}

// Tests the byte position against one plane's 8000 bytes, because the clip box can be set larger
// than the bitmap. Without it a pixel of plane 0 could land in plane 1, and one of plane 3 beyond
// the array.
bool CBaseImage::InPlanes(int x, int y) const
{
    return x >= 0 && y >= 0 && static_cast<long>(y) * m_RowBytes + x / 8 < 8000;
}

// Spreads the low four bits of the colour over the planes, the bit of value 8 in plane 0 and that
// of value 1 in plane 3. Bits are cleared as well as set, so a new colour replaces the old one: 11
// sets planes 0, 2 and 3 and clears plane 1. Pixels outside the clip box or the planes are
// dropped.
void CBaseImage::SetPixel(int x, int y, std::uint8_t colour)
{
    if (!Inside(x, y) || !InPlanes(x, y))
        return;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_RowBytes) + static_cast<std::size_t>(x / 8);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int plane = 0; plane < 4; ++plane) {
        std::uint8_t& byte = m_Planes[static_cast<std::size_t>(plane) * 8000 + at];
        if (colour & (8 >> plane))
            byte |= mask;
        else
            byte &= static_cast<std::uint8_t>(~mask);
    }
}

// Reading obeys the clip box too: a pixel outside it comes back as 0 even if it was drawn.
// WriteImage therefore needs the full box in place.
std::uint8_t CBaseImage::GetPixel(int x, int y) const
{
    if (!Inside(x, y) || !InPlanes(x, y))
        return 0;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_RowBytes) + static_cast<std::size_t>(x / 8);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    std::uint8_t colour = 0;
    for (int plane = 0; plane < 4; ++plane)
        if (m_Planes[static_cast<std::size_t>(plane) * 8000 + at] & mask)
            colour |= static_cast<std::uint8_t>(8 >> plane);
    return colour;
}

void CBaseImage::ClearScreen()
{
    m_Planes.fill(0);
}

// Both ends of each range are inclusive, and top is the larger y. Swapping top and bottom gives a
// box that holds no pixel.
void CBaseImage::SetClipBox(int left, int right, int top, int bottom)
{
    m_ClipLeft = left;
    m_ClipRight = right;
    m_ClipTop = top;
    m_ClipBottom = bottom;
}

// The box reaches x = m_Width and y = m_Height, one past the last column and row of the picture. A
// grid line may therefore end at y = m_Height without being cut.
void CBaseImage::ResetClipBox()
{
    SetClipBox(0, m_Width, m_Height, 0);
}

// Steps along the longer axis and adds the shorter distance to acc at each step; when acc reaches
// the longer distance, the other axis moves by one. From (0,0) to (4,2) it sets (0,0), (1,1),
// (2,1), (3,2) and (4,2). Equal end points still run the loop once and set one pixel, so a design
// on a single point stays visible. Clipping is done per pixel in SetPixel.
void CBaseImage::DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour)
{
    const int dx = x2 - x1, dy = y2 - y1;
    const int sx = Sign(dx), sy = Sign(dy);
    const int ax = std::abs(dx), ay = std::abs(dy);
    int x = x1, y = y1, acc = 0;
    if (ay > ax) {
        for (int i = 0; i <= ay; ++i) {
            acc += ax;
            if (acc >= ay) {
                x += sx;
                acc -= ay;
            }
            SetPixel(x, y, colour);
            y += sy;
        }
    } else {
        for (int i = 0; i <= ax; ++i) {
            acc += ay;
            if (acc >= ax) {
                y += sy;
                acc -= ax;
            }
            SetPixel(x, y, colour);
            x += sx;
        }
    }
}

// Covers 29 by 23 pixels with (x, y) as the lower left corner, the same size WriteToDisk records
// for each button. The edge lines come after the face because they overlap it at (26, 5), where
// the edge colour has to win.
void CBaseImage::DrawButton(int x, int y, std::uint8_t face, std::uint8_t edge)
{
    auto line = [&](int a, int b, int c, int d, std::uint8_t colour) { DrawLine(x + a, y + b, x + c, y + d, colour); };
    line(4, 22, 22, 22, face);
    line(2, 21, 24, 21, face);
    line(1, 20, 25, 20, face);
    line(1, 19, 25, 19, face);
    for (int k = 18; k >= 5; --k)
        line(0, k, 26, k, face);
    line(1, 5, 25, 5, face);
    line(1, 4, 25, 4, face);
    line(2, 3, 24, 3, face);
    line(4, 2, 22, 2, face);
    line(4, 1, 26, 1, edge);
    line(6, 0, 24, 0, edge);
    line(27, 18, 27, 2, edge);
    line(28, 16, 28, 4, edge);
    line(23, 2, 26, 2, edge);
    line(25, 3, 26, 3, edge);
    line(26, 5, 26, 4, edge);
    line(26, 19, 26, 19, edge);
    line(3, 2, 3, 2, edge);
}

// Takes the top left corner of the cell and works downwards. The caller's clip box is put back at
// the end, so the digit DrawLetter sets next is still limited to it.
void CBaseImage::TextBlock(int x, int y)
{
    if (x < 0 || x > m_Width || y < 0 || y > m_Height)
        return;
    // Blanks the six columns of one digit cell, whatever the clip box.
    const int left = m_ClipLeft, right = m_ClipRight, top = m_ClipTop, bottom = m_ClipBottom;
    SetClipBox(0, m_Width, m_Height, 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            SetPixel(x + c, y - r, 0);
    SetClipBox(left, right, top, bottom);
}

void CBaseImage::StringToData(const std::wstring& text, std::uint8_t* field, int width)
{
    if (field == nullptr || width <= 0)
        return;
    // Cut on a character boundary: a field never ends in half a character.
    const std::string utf8 = CutUtf8(Utf16ToUtf8(text), static_cast<std::size_t>(width));
    // Clearing first fills whatever the text leaves free with zeros. A text of exactly width bytes
    // has no zero after it, so readers must stop at the width as well.
    std::memset(field, 0, static_cast<std::size_t>(width));
    std::memcpy(field, utf8.data(), utf8.size());
}

// The result is padded to at least width characters: a 24-byte field holding ABC gives a string of
// size 24 with 21 trailing zeros. It is therefore not empty() for a blank field, and comparing it
// with a plain name needs the zeros removed.
void CBaseImage::DataToString(std::wstring& text, const std::uint8_t* field, int width)
{
    text.clear();
    if (field == nullptr || width <= 0)
        return;
    // The field holds UTF-8, as written; its zeros are kept so the text fills the width.
    std::size_t used = 0;
    while (used < static_cast<std::size_t>(width) && field[used] != 0)
        ++used;
    text = makeWString(std::string(reinterpret_cast<const char*>(field), used));
    if (text.size() < static_cast<std::size_t>(width))
        text.resize(static_cast<std::size_t>(width), L'\0');
}

// The lower pixel of each pair goes into the high half of the byte: colour 11 below colour 1 gives
// 0xB1. A picture of 235 by 242 takes 235 * 121 = 28435 bytes. The limits at zero keep a negative
// size from turning into a huge reservation.
void CBaseImage::WriteImage(std::vector<std::uint8_t>& out) const
{
    out.reserve(out.size() + static_cast<std::size_t>(std::max(0, m_Width)) * static_cast<std::size_t>((std::max(0, m_Height) + 1) / 2));
    for (int x = 0; x < m_Width; ++x)
        for (int y = 0; y < m_Height; y += 2)
            out.push_back(static_cast<std::uint8_t>((GetPixel(x, y) << 4) | GetPixel(x, y + 1)));
}

void CBaseImage::WriteImage(IArchiverStream& stream) const
{
    std::vector<std::uint8_t> bytes;
    WriteImage(bytes);
    for (std::uint8_t b : bytes)
        stream.Write(&b, 1);
}

// Returns the angle at b between the directions to a and to c, in whole degrees cut towards zero.
// Going straight on gives a value near 180, turning back gives 0: (0,0), (10,0), (20,0) yields
// 179, and (10,0), (0,0), (10,0) yields 0.
int CBaseImage::GetJumpAngle(PointI a, PointI b, PointI c)
{
    // A repeated point has no direction, so the missing one is mirrored through b and counts as
    // going straight on: a = (0,0) with b = c = (5,0) makes c (10,0). If all three points are
    // equal, the result is 0.
    if (b.x == c.x && b.y == c.y)
        c = PointI{2 * b.x - a.x, 2 * b.y - a.y};
    else if (b.x == a.x && b.y == a.y)
        a = PointI{2 * b.x - c.x, 2 * b.y - c.y};
    const double alpha = std::atan2(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y)) / 3.141592654 * 180.0;
    const double gamma = std::atan2(static_cast<double>(c.x - b.x), static_cast<double>(c.y - b.y)) / 3.141592654 * 180.0;
    auto map = [](double d) { return d > 0 ? 179.0 - d + 90.0 : -90.0 - d; };
    const double ma = map(alpha), mg = map(gamma);
    // Brings the difference into the range above 0 up to 360, then folds the upper half to
    // negative values, so that the absolute value is the smaller of the two angles between the
    // directions.
    double d = mg < ma ? ma - mg : ma - mg + 360.0;
    if (d > 180.0)
        d -= 360.0;
    return std::abs(static_cast<int>(std::trunc(d)));
}

// Turns short runs of jumps (kind 1) into stitches (kind 0) when they continue straight between
// two sharp turns, so that DrawImage draws them. With five points on one line at x = 10, 0, 10,
// 20, 10 and a jump at index 2, the path turns back at index 1 and again at index 3, so record 2
// becomes a stitch. The vector needs one record more than n, because the angle test reads up to
// index n.
void CBaseImage::ProcessJumps(std::vector<JumpRecord>& p, int n)
{
    if (n < 3 || static_cast<int>(p.size()) < n + 1)
        return;
    auto at = [&](int i) { return PointI{p[static_cast<std::size_t>(i)].x, p[static_cast<std::size_t>(i)].y}; };
    auto angle = [&](int i, int j, int k) { return GetJumpAngle(at(i), at(j), at(k)); };
    int i = 2;
    while (i < n - 1) {
        // A run starts only at a jump that goes on nearly straight (at least 130) and was entered
        // by a sharp turn at the point before it (at most 45).
        if (p[static_cast<std::size_t>(i)].kind != 1 || angle(i - 1, i, i + 1) < 130 || angle(i - 2, i - 1, i) > 45) {
            ++i;
            continue;
        }
        int k = 0, a = 0;
        bool reachedEnd = false;
        do {
            a = angle(i + k, i + k + 1, i + k + 2);
            ++k;
            // Stops before the next angle would read past record n. A run that reaches the end has
            // no closing turn, so it is left as it is.
            if (i + k >= n - 1) {
                reachedEnd = true;
                break;
            }
        } while (a > 130);
        if (!reachedEnd && k <= 3 && a <= 45)
            for (int j = i; j < i + k; ++j)
                p[static_cast<std::size_t>(j)].kind = 0;
        // The search resumes behind the point where the run ended, so no run is examined twice.
        i += k + 1;
    }
}

// The clamp keeps any index the palette search returns inside the 29 entries.
int CBaseImage::GetMachineColour(std::uint32_t rgb)
{
    const int index = StitchFormats::GetClosestBrennToRGB(rgb);
    return kColourTable[std::clamp(index, 0, 28)];
}

void CDiskMenuFile::SetDiskName(const std::wstring& name, int usedMenus)
{
    m_DiskName = name;
    m_UsedMenuCount = usedMenus;
}

void CDiskMenuFile::SetMenuName(const std::wstring names[4])
{
    for (int i = 0; i < 4; ++i)
        m_MenuNames[i] = names[i];
}

void CDiskMenuFile::GetMenuName(std::wstring names[4]) const
{
    for (int i = 0; i < 4; ++i)
        names[i] = m_MenuNames[i];
}

// Uses the first four flags only. The y values must equal buttonY in WriteToDisk, which tells
// where the buttons lie in the picture; index 0 is the top button, as y counts upwards. The names
// are not drawn but stored as text fields.
void CDiskMenuFile::DrawImage(const bool hasDesigns[16])
{
    ClearScreen();
    const int ys[4] = {120, 82, 44, 6};
    for (int k = 0; k < 4; ++k)
        DrawButton(26, ys[k], hasDesigns[k] ? 11 : 10, hasDesigns[k] ? 15 : 1);
}

// Field order is the format that ReadFromDisk relies on: four bytes of disk data at 86, sixteen
// copies of the disk name at 90, then each menu name's position and its copies, ending at 1252.
// Width and height get one byte each, so neither may exceed 255.
bool CDiskMenuFile::WriteToDisk(const std::wstring& path, const bool hasDesigns[16])
{
    std::vector<std::uint8_t> out = CompanyField();
    out.push_back(static_cast<std::uint8_t>(m_DiskInfo));
    out.push_back(static_cast<std::uint8_t>(m_DiskFlag));
    out.push_back(static_cast<std::uint8_t>(m_DiskType >> 8));
    out.push_back(static_cast<std::uint8_t>(m_DiskType));
    AppendField(out, m_DiskName, 24, 16);
    out.insert(out.end(), {90, 160});
    const std::uint8_t nameY[4] = {130, 92, 54, 16};
    for (int k = 0; k < 4; ++k) {
        out.insert(out.end(), {57, nameY[k]});
        AppendField(out, m_MenuNames[k], 12, 16);
    }
    out.push_back(static_cast<std::uint8_t>(m_UsedMenuCount));
    const std::uint8_t buttonY[4] = {120, 82, 44, 6};
    for (int k = 0; k < 4; ++k)
        out.insert(out.end(), {26, buttonY[k], 29, 23, static_cast<std::uint8_t>(hasDesigns[k] ? k + 1 : 0)});
    out.push_back(static_cast<std::uint8_t>(m_Width));
    out.push_back(static_cast<std::uint8_t>(m_Height));
    WriteImage(out);
    return Commit(path, out);
}

// Takes the first of the sixteen copies of each name. Neither the used menu count nor the picture
// is restored. When it returns false, the members keep their values.
bool CDiskMenuFile::ReadFromDisk(const std::wstring& path)
{
    QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path.c_str()), 1u << 20);
    if (!read.Succeeded())
        return false;
    std::vector<std::uint8_t>& bytes = read.bytes;
    // 1252 is the end of the last menu name. Padding a short file lets the fixed offsets below be
    // read, and absent fields become zero or blank.
    if (bytes.size() < 1252)
        bytes.resize(1252, 0);
    if (!std::equal(bytes.begin(), bytes.begin() + kCompanyBytes, CompanyField().begin()))
        return false;
    m_DiskInfo = bytes[86];
    m_DiskFlag = bytes[87];
    m_DiskType = (bytes[88] << 8) | bytes[89];
    DataToString(m_DiskName, bytes.data() + 90, 24);
    // The first name follows the disk name copies and two pairs of position bytes: 90 + 24 * 16 +
    // 2 + 2 = 478. Each next one lies 12 * 16 + 2 = 194 bytes further on.
    const std::size_t names[4] = {478, 672, 866, 1060};
    for (int k = 0; k < 4; ++k)
        DataToString(m_MenuNames[k], bytes.data() + names[k], 12);
    return true;
}

// For types 0 to 6 the table replaces the size passed in. Another type keeps the caller's size and
// the present grid, and with a grid still at zero DrawImage only clears the picture.
int CStitchMenuFile::Create(int width, int height, int type)
{
    if (type >= 0 && type <= 6) {
        const Geometry& g = kGeometry[type];
        width = g.width;
        height = g.height;
        m_Columns = g.columns;
        m_Rows = g.rows;
        m_CellWidth = g.cellWidth;
        m_CellHeight = g.cellHeight;
    }
    m_MenuType = type;
    return CBaseImage::Create(width, height, type);
}

// Takes the top left corner of the 6 by 8 cell. Anything other than 0 to 9 draws nothing.
void CStitchMenuFile::DrawLetter(int digit, int x, int y)
{
    if (digit < 0 || digit > 9)
        return;
    TextBlock(x, y);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            SetPixel(x + c, y - r, (kNumbers[digit][r] & (0x20 >> c)) ? 1 : 0);
}

// Fills the grid row by row from the top left. A child that is no design slot, or holds no
// stitches, still takes up its cell and gets its number. The number is drawn after the design so
// that it stays readable on top.
void CStitchMenuFile::DrawImage(const CDMVFolder& menu, unsigned count)
{
    ClearScreen();
    if (m_Columns <= 0 || m_CellWidth <= 0 || m_CellHeight <= 0)
        return;
    const int W = m_Width, H = m_Height, cw = m_CellWidth, ch = m_CellHeight;
    int col = 0, row = 0;
    count = std::min(count, menu.GetNumberOfObjects());
    for (unsigned b = 0; b < count; ++b) {
        // Keeps each drawing in its own cell. For type 0 the first cell spans x 0 to 39 and y 242
        // down to 201; column 39 is shared with the neighbour, and the grid line drawn later
        // covers it.
        SetClipBox(cw * col, cw * col + cw, H - ch * row, H - ch * row - ch - 1);
        const auto* slot = dynamic_cast<const CDMVSHVDataFile*>(menu.GetDMVObjectConst(b));
        const CSimpleDesign* design = slot != nullptr ? &slot->Design() : nullptr;
        const int n = design != nullptr ? static_cast<int>(design->GetStitchCount()) : 0;
        if (n > 0) {
            const RectI box = design->GetDesignRectangle();
            const int x1 = box.left, y1 = box.top, x2 = box.right, y2 = box.bottom;
            const int side = std::max(x2 - x1, y2 - y1);
            // A design on one point gets the scale of a 1 mm design, so it shows as a dot.
            const double f = static_cast<double>(std::min(cw, ch)) / (1.4 * (side > 0 ? side : 10));
            // Moves the design's centre to the cell's centre. For a box from 100 to 300 the term
            // is 100 - 300 = -200, the negated centre, which is then scaled.
            const int xOff = cw * col + cw / 2 + static_cast<int>(std::trunc(((x2 - x1) / 2 - x2) * f));
            const int yOff = H - ch * row - ch / 2 - 1 + static_cast<int>(std::trunc(((y2 - y1) / 2 - y2) * f));
            const auto& stitches = design->GetStitches();
            std::vector<JumpRecord> records(static_cast<std::size_t>(n) + 1);
            for (int k = 0; k < n; ++k) {
                const CAbsStitch& s = stitches[static_cast<std::size_t>(k)];
                // Mirrors y inside the design's box because the picture's y counts upwards. The
                // centre stays the same, so yOff remains right.
                records[static_cast<std::size_t>(k)] = {s.position.x, y1 + y2 - s.position.y, s.colourIndex, s.command};
            }
            // Has to run on design coordinates. The next loop replaces them with truncated pixels,
            // where close points fall together and the angles would change.
            ProcessJumps(records, n);
            for (int k = 0; k < n; ++k) {
                const CAbsStitch& s = stitches[static_cast<std::size_t>(k)];
                records[static_cast<std::size_t>(k)].x = static_cast<int>(std::trunc(s.position.x * f)) + xOff;
                records[static_cast<std::size_t>(k)].y = static_cast<int>(std::trunc((y1 + y2 - s.position.y) * f)) + yOff;
            }
            auto penFor = [&](std::uint32_t index) -> std::uint8_t {
                if (index >= design->GetColourCount())
                    return 1;
                return static_cast<std::uint8_t>(GetMachineColour(design->GetColour(index).colours[0]));
            };
            std::uint8_t pen = penFor(records[0].colour);
            int px = xOff, py = yOff;
            for (int k = 0; k < n; ++k) {
                const JumpRecord& r = records[static_cast<std::size_t>(k)];
                if (r.kind == 2)
                    pen = penFor(r.colour);
                // A jump only moves the position. A colour change (kind 2) does draw, already with
                // its new pen.
                if (r.kind != 1)
                    DrawLine(px, py, r.x, r.y, pen);
                px = r.x;
                py = r.y;
            }
        }
        const int m = static_cast<int>(b) + 1;
        const int y = H - 4 - ch * row;
        if (m <= 9) {
            DrawLetter(m, cw * (col + 1) - 7, y);
        } else {
            // Two digits of six columns and a gap of one make 13, so the last digit lines up with
            // a single one placed at 7.
            const int x = cw * (col + 1) - 13;
            DrawLetter(m / 10, x, y);
            DrawLetter(m % 10, x + 6, y);
        }
        if (++col == m_Columns) {
            col = 0;
            ++row;
        }
    }
    // Without this the grid would be cut to the last cell, and WriteImage would read 0 everywhere
    // outside it.
    ResetClipBox();
    for (int k = 1; k < m_Columns; ++k)
        DrawLine(k * cw, 0, k * cw, H, 11);
    for (int k = 1; k < m_Rows; ++k)
        DrawLine(0, k * ch, W, k * ch, 11);
}

// The type lands at offset 86 + 12 * 16 + 2 = 280, stored one higher than m_MenuType. The slot
// numbers 1 to 36 are written for any grid size, and the folder argument is not used.
bool CStitchMenuFile::WriteToDisk(const std::wstring& path, const CDMVFolder&)
{
    std::vector<std::uint8_t> out = CompanyField();
    AppendField(out, m_MenuName, 12, 16);
    out.push_back(static_cast<std::uint8_t>(m_Width / 2));
    out.push_back(0xFB);
    out.push_back(static_cast<std::uint8_t>(m_MenuType + 1));
    for (std::uint8_t slot = 1; slot <= 36; ++slot)
        out.push_back(slot);
    out.push_back(static_cast<std::uint8_t>(m_Width));
    out.push_back(static_cast<std::uint8_t>(m_Height));
    WriteImage(out);
    return Commit(path, out);
}

// Hands back the stored byte, which is one more than m_MenuType. True only means that the file
// could be opened; a file too short to hold the byte gives type 0.
bool CStitchMenuFile::ReadMenuTypeFromFile(const std::wstring& path, std::uint8_t& type)
{
    std::FILE* file = wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    type = 0;
    std::uint8_t byte = 0;
    if (std::fseek(file, 280, SEEK_SET) == 0 && std::fread(&byte, 1, 1, file) == 1)
        type = byte;
    std::fclose(file);
    return true;
}

} // namespace QorSoftware::AtelierI
