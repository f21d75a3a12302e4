#pragma once
// The base of every print module (one block of a worksheet), the module identifiers and
// the two zero-height markings that bracket a section of a worksheet.
#include "PrintManager/CDC.h"
#include "PrintManager/PrintInfo.h"

namespace QorSoftware::PrintManager::PrintModule {

class CPrintModuleBase {
public:
    virtual ~CPrintModuleBase() = default;
    virtual void SetPreFormFeed(bool on) { m_preFormFeed = on; }
    virtual void SetPostFormFeed(bool on) { m_postFormFeed = on; }
    // Lays the module out from the current position on the page within the area and
    // advances both past it.
    virtual void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) = 0;
    // Draws the module's part on the print info's current page.
    virtual void OnPrint(CDC& dc, CPrintInfo& info) = 0;
    virtual unsigned GetMinimumFirstPageHeight() const = 0;
    virtual int GetFirstPageIndex() const = 0;
    virtual int GetLastPageIndex() const = 0;
    virtual Win32::GUID GetModuleID() const = 0;

    // First and last step of every estimate: where the module starts, and the page
    // break after it.
    void PrintEstimate_Begin(const RectI& area, unsigned& page, int& y) const;
    void PrintEstimate_End(const RectI& area, unsigned& page, int& y, bool lastModule) const;

    bool m_preFormFeed = false;
    bool m_postFormFeed = false;
};

// Module identifiers.
namespace ModuleID {
constexpr Win32::GUID SectionStart{0xAADE4383, 0x5879, 0x4079, {0xB5, 0xDE, 0xCE, 0x51, 0xF1, 0xA0, 0xAE, 0x5D}};
constexpr Win32::GUID SectionEnd{0xA12811D7, 0x7BDD, 0x4FDC, {0x87, 0x81, 0xE8, 0x84, 0x7F, 0xDC, 0xCC, 0x87}};
constexpr Win32::GUID ColourInfo{0xDCA1E960, 0x3B51, 0x489E, {0xBE, 0x83, 0x19, 0x6E, 0x8C, 0xEF, 0x55, 0xBC}};
constexpr Win32::GUID DecorationInfo{0x54B2A64C, 0xEFCD, 0x4DE6, {0xB0, 0x65, 0xB2, 0xDA, 0x11, 0xAD, 0x1E, 0xA1}};
constexpr Win32::GUID RibbonInfo{0xC4FB92F4, 0x2019, 0x4E3C, {0x80, 0xF2, 0xE1, 0x1B, 0x02, 0xAC, 0x2A, 0x04}};
constexpr Win32::GUID YarnInfo{0x3C0CD4A5, 0xF28C, 0x42B2, {0x81, 0xCF, 0x2A, 0x0C, 0x7B, 0x28, 0x29, 0xF5}};
constexpr Win32::GUID PearlInfo{0x651E5593, 0xC5EE, 0x4EB0, {0xA5, 0xB1, 0x64, 0x59, 0x36, 0xAB, 0xC8, 0x1E}};
constexpr Win32::GUID ContentBlock{0xD5961F87, 0x0738, 0x40E4, {0x92, 0x6D, 0x39, 0xBC, 0xCE, 0x92, 0xA2, 0xFE}};
constexpr Win32::GUID ContentBlockExt{0x699F4AF1, 0x783A, 0x4C9B, {0xB1, 0xE7, 0x2E, 0x44, 0xBB, 0x57, 0x77, 0xC7}};
constexpr Win32::GUID ContentBlockDesign{0x2C1198E7, 0x89FA, 0x4C16, {0xA1, 0xAB, 0xD9, 0x3E, 0x70, 0xE6, 0x69, 0x7C}};
constexpr Win32::GUID OverviewContent{0x6126A705, 0x2233, 0x49DB, {0x8E, 0x00, 0x93, 0xC5, 0x7D, 0x93, 0xFE, 0xCC}};
constexpr Win32::GUID SplitOverviewPrint{0xE2096182, 0xBF23, 0x4B1D, {0x82, 0x8C, 0x35, 0x13, 0xA4, 0xCF, 0x7E, 0x17}};
constexpr Win32::GUID SplitInformation{0xE7B70F44, 0x98B2, 0x47B7, {0xA3, 0x81, 0x12, 0x93, 0xD2, 0x2F, 0xC7, 0x46}};
constexpr Win32::GUID SplitTemplatePrint{0x584BCC03, 0x580E, 0x4AC4, {0xA1, 0x25, 0x1E, 0x84, 0xFB, 0x3E, 0xC5, 0xF9}};
constexpr Win32::GUID Applique{0x414F4043, 0x2915, 0x46CC, {0x94, 0x44, 0x7A, 0x8C, 0x7C, 0x74, 0x6A, 0xFF}};
constexpr Win32::GUID AppliqueSheet{0xC0497118, 0x6283, 0x4ABC, {0xB0, 0xBF, 0x7D, 0x2F, 0x9F, 0x4D, 0xFF, 0xF5}};
constexpr Win32::GUID Dimensions{0x6F805A4E, 0x4E47, 0x47DA, {0xB7, 0xD8, 0x7C, 0x40, 0x4E, 0x2A, 0xD4, 0xA3}};
constexpr Win32::GUID HoopInfo{0x9A52F877, 0xD2A0, 0x4A3A, {0xB7, 0x87, 0x74, 0x62, 0x2A, 0x1B, 0xC0, 0x51}};
constexpr Win32::GUID ExportOption{0x0300B7B1, 0x501B, 0x4C18, {0x90, 0x6F, 0xE9, 0x99, 0x14, 0x77, 0x90, 0x27}};
constexpr Win32::GUID TechInfo{0xFDC1192B, 0x30DE, 0x43E4, {0xA7, 0xCD, 0x36, 0xA6, 0x11, 0x9D, 0x4A, 0x66}};
// Shared by the notes and the settings module.
constexpr Win32::GUID NotesAndSettings{0xAFE29F54, 0xF8B9, 0x49BC, {0x9F, 0x4F, 0xE9, 0x09, 0xA6, 0xF3, 0x4A, 0x2F}};
constexpr Win32::GUID Title{0xBD865A0B, 0x7B53, 0x423C, {0xB7, 0xE4, 0x68, 0xBC, 0x67, 0x4C, 0xE1, 0x12}};
constexpr Win32::GUID SingleLineText{0xC9F84265, 0xC84D, 0x43D3, {0x93, 0x32, 0x01, 0xC1, 0xC5, 0xAB, 0x2B, 0x53}};
} // namespace ModuleID

// Opens a section; without border it uses the whole-page area and its pages get no border.
class CSectionStartMarking : public CPrintModuleBase {
public:
    explicit CSectionStartMarking(bool withoutBorder) : m_withoutBorder(withoutBorder) {}
    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    void OnPrint(CDC&, CPrintInfo&) override {}
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    int GetFirstPageIndex() const override { return int(m_pageIndex); }
    int GetLastPageIndex() const override { return int(m_pageIndex); }
    Win32::GUID GetModuleID() const override { return ModuleID::SectionStart; }

    unsigned m_pageIndex = 0;
    bool m_withoutBorder = false;
};

class CSectionEndMarking : public CPrintModuleBase {
public:
    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    void OnPrint(CDC&, CPrintInfo&) override {}
    unsigned GetMinimumFirstPageHeight() const override { return 0; }
    int GetFirstPageIndex() const override { return int(m_pageIndex); }
    int GetLastPageIndex() const override { return int(m_pageIndex); }
    Win32::GUID GetModuleID() const override { return ModuleID::SectionEnd; }

    unsigned m_pageIndex = 0;
};

// New markings owned by the caller.
CPrintModuleBase* MakeSectionStartModule(bool withoutBorder);
CPrintModuleBase* MakeSectionEndModule();

} // namespace QorSoftware::PrintManager::PrintModule
