#pragma once
// The small pictures a machine disk carries for the machine's screen: the disk menu
// file MENU_SEL.PHV (four menu buttons with the disk and menu names) and one picture per
// menu (a grid with a small drawing of every design and its number), both drawn on a
// 16-colour bitmap of four bit planes.
#include "Fundamentals/CommonTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::AtelierI {

class CDMVFolder;

// The 86 bytes both picture files start with. The machines' own text is not known
// here, so it is a setting; the default is a placeholder.
const std::string& MenuFileCompanyText();
void SetMenuFileCompanyText(const std::string& utf8);

class CBaseImage {
public:
    CBaseImage() = default;
    virtual ~CBaseImage() = default;
    virtual int Create(int width, int height, int unused);

    void SetPixel(int x, int y, std::uint8_t colour);
    std::uint8_t GetPixel(int x, int y) const;
    void ClearScreen();
    void SetClipBox(int left, int right, int top, int bottom);
    void ResetClipBox();
    void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour);
    void DrawButton(int x, int y, std::uint8_t face, std::uint8_t edge);
    void TextBlock(int x, int y);
    static void StringToData(const std::wstring& text, std::uint8_t* field, int width);
    static void DataToString(std::wstring& text, const std::uint8_t* field, int width);
    // Column by column from the left, each from the bottom up, two pixels a byte.
    void WriteImage(IArchiverStream& stream) const;
    void WriteImage(std::vector<std::uint8_t>& out) const;

    struct JumpRecord {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint32_t colour = 0;
        std::uint8_t kind = 0;
    };
    static void ProcessJumps(std::vector<JumpRecord>& records, int count);
    static int GetJumpAngle(CommonTypes::PointI a, CommonTypes::PointI b, CommonTypes::PointI c);
    static int GetMachineColour(std::uint32_t rgb);

    int m_RowBytes = 0;
    std::array<std::uint8_t, 4 * 8000> m_Planes{};
    int m_Width = 0;
    int m_Height = 0;
    int m_ClipLeft = 0;
    int m_ClipRight = 0;
    int m_ClipBottom = 0;
    int m_ClipTop = 0;

protected:
    bool Inside(int x, int y) const { return x >= m_ClipLeft && x <= m_ClipRight && y >= m_ClipBottom && y <= m_ClipTop; }
    bool InPlanes(int x, int y) const;
};

class CDiskMenuFile : public CBaseImage {
public:
    void SetDiskName(const std::wstring& name, int usedMenus);
    void GetDiskName(std::wstring& name) const { name = m_DiskName; }
    void SetMenuName(const std::wstring names[4]);
    void GetMenuName(std::wstring names[4]) const;
    void DrawImage(const bool hasDesigns[16]);
    // Written through a save transaction: false when the file cannot be written; an
    // older file there stays as it was.
    bool WriteToDisk(const std::wstring& path, const bool hasDesigns[16]);
    bool ReadFromDisk(const std::wstring& path);

    int m_UsedMenuCount = 0;
    int m_DiskInfo = 0;
    int m_DiskFlag = 0;
    int m_DiskType = 0;
    std::wstring m_DiskName;
    std::wstring m_MenuNames[4];
};

class CStitchMenuFile : public CBaseImage {
public:
    int Create(int width, int height, int type) override;
    void SetMenuName(const std::wstring& name) { m_MenuName = name; }
    // Draws the first count slots of a menu: its children that are design slots.
    void DrawImage(const CDMVFolder& menu, unsigned count);
    void DrawLetter(int digit, int x, int y);
    bool WriteToDisk(const std::wstring& path, const CDMVFolder& menu);
    static bool ReadMenuTypeFromFile(const std::wstring& path, std::uint8_t& type);

    int m_MenuType = 0;
    int m_Rows = 0;
    int m_Columns = 0;
    int m_CellWidth = 0;
    int m_CellHeight = 0;
    std::wstring m_MenuName;
};

} // namespace QorSoftware::AtelierI
