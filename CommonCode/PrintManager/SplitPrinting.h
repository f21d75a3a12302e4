#pragma once
// The sheets of a design split over several hoopings: an exploded overview of the pieces
// with their cut lines and labels, a five-row information table under it, and the
// full-size template with hooping marks and a crop frame.
#include "PrintManager/ContentBlockModuleExt.h"
#include "PrintManager/PrintTableBase.h"
#include "Qh4/Emb/EmbSubDesignAdapterView.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::PrintManager::PrintModule {

using SplitDesignList = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

// The overview's view of a piece: appliqué stitches are handed out with their visible
// flag cleared, so the overview shows no appliqué; every other read passes through.
class CNoAppliqueView final : public Qh4::EmbSubDesignAdapterView {
public:
    using EmbSubDesignAdapterView::EmbSubDesignAdapterView;
    Qh4::CEmbStitch GetStitchAt(unsigned index) const override { return Hidden(Wrapped().GetStitchAt(index)); }
    void VisitStitches(const VisitFn& f) const override;
    void VisitStitchesR(const VisitFn& f) const override;

private:
    static bool Hides(const Qh4::CEmbStitch& s) { return s.stitchType == Qh4::EmbStitchType::Applique && s.visible; }
    static Qh4::CEmbStitch Hidden(Qh4::CEmbStitch s);
    static VisitContinuation Pass(const VisitFn& f, const Qh4::CEmbStitch& s, unsigned i, unsigned c);
};

class CSplitOverviewPrint : public CContentBlockModuleExt, public CHoopOrientationProperty {
public:
    explicit CSplitOverviewPrint(const CPrintManager* manager) { m_printManager = manager; }
    Win32::GUID GetModuleID() const override { return ModuleID::SplitOverviewPrint; }

    // The area of all hoops in design coordinates, and the hoops across and down.
    void SetContentArea(const RectI& area, int columns, int rows);
    // Adds the next piece of the grid, row by row.
    void SetCuts(const SplitDesignList& designs, const std::wstring& name, const std::vector<PointI>& cuts1,
                 const std::vector<PointI>& cuts2, const std::vector<PointI>& cuts3, const std::vector<PointI>& cuts4);
    void AddSplit(const std::vector<PointI>& points, SizeI offset);
    void SetupFont(CDC& dc);
    int GetSplitInformationHeight() const { return m_headerRowHeight + 4 * m_textRowHeight; }

    void OnPrintEstimate(CDC& dc, int& pos, unsigned& page, const RectI& pageRect, bool last) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    void PrintText(CDC& dc, RectI area);
    void PrintPartUsingTrueCoordinates(CDC& dc, RectI visible) override;

    CFontIdentifier m_headerFont = DefaultPrintFont();
    CFontIdentifier m_textFont = DefaultPrintFont();
    int m_headerRowHeight = 0;
    int m_textRowHeight = 0;
    int m_columns = 0;
    int m_rows = 0;
    SplitDesignList m_pieces;
    SplitDesignList m_beadPieces;
    std::vector<std::wstring> m_pieceNames;
    int m_gapX = 0;
    int m_gapY = 0;
    int m_nextColumn = 0;
    int m_nextRow = 0;
    std::vector<PointI> m_cutPoints;
    std::vector<int> m_cutEnds;
};

class CSplitInformation : public CPrintTableBase {
public:
    explicit CSplitInformation(const CPrintManager* manager) : m_printManager(manager) {}
    Win32::GUID GetModuleID() const override { return ModuleID::SplitInformation; }

    void SetInformation(bool isMetric, SizeI hoopSize, SizeI totalSize, int hoopsAcross, int hoopsDown, int overlap,
                        int alignment);
    void SetupFont(CDC& dc);

    void OnPrintEstimate(CDC& dc, int& y, unsigned& page, const RectI& area, bool lastModule) override;
    unsigned GetMinimumFirstPageHeight() const override { return GetTableHeight(); }
    SizeI GetTableSize() const override { return SizeI{1, 5}; }
    SizeElement GetRowHeight(unsigned row) const override;
    void GetCellX(unsigned column, unsigned row, SizeElement& left, SizeElement& right) const override;
    void DeflateCellForBoundary(CDC& dc, unsigned column, unsigned row, RectI& cell) const override;
    void DrawCellBoundary(CDC&, unsigned, unsigned, const RectI&) const override {}
    void DrawCell(CDC& dc, unsigned column, unsigned row, const RectI& cell) const override;
    // The text of a row; empty without a formatter.
    std::wstring RowText(unsigned row) const;

    bool m_isMetric = true;
    SizeI m_hoopSize;
    SizeI m_totalSize;
    int m_hoopsAcross = 0;
    int m_hoopsDown = 0;
    int m_overlap = 0;
    int m_alignment = 0;
    CFontIdentifier m_headerFont = DefaultPrintFont();
    CFontIdentifier m_textFont = DefaultPrintFont();
    int m_headerRowHeight = 0;
    int m_textRowHeight = 0;
    const CPrintManager* m_printManager = nullptr;
};

class CSplitTemplatePrint : public CContentBlockModuleExt, public CHoopOrientationProperty {
public:
    explicit CSplitTemplatePrint(const CPrintManager* manager) { m_printManager = manager; }
    Win32::GUID GetModuleID() const override { return ModuleID::SplitTemplatePrint; }

    void SetContentArea(const RectI& area);
    void AddDesigns(const SplitDesignList& designs);
    void SetHoop(SizeI hoopSize, int hoopsAcross, int hoopsDown, int overlap);

    void PrintPartUsingTrueCoordinates(CDC& dc, RectI visible) override;
    void PrintHoop(CDC& dc, RectI hoop);
    void PrintCropMark(CDC& dc, RectI visible);
    void DrawMarker(CDC& dc, PointI point, bool left, bool up, bool right, bool down);

    RectI m_templateArea;
    SplitDesignList m_designs;
    SizeI m_hoopSize;
    int m_hoopsAcross = 0;
    int m_hoopsDown = 0;
    int m_overlap = 0;
};

// The format with every "%1" replaced by the value in plain decimal; other placeholders
// vanish and "%%" stands for one "%".
std::wstring FormatString(const std::wstring& format, unsigned long value);

} // namespace QorSoftware::PrintManager::PrintModule
