#pragma once
// What a print job is set to: the paper (by name from a table of ISO and North American
// sizes, or any valid size), orientation, margins, scaling, the printer, copies, the
// page range, what becomes of the job (a printer, a preview, a PDF file), and a
// dictionary of the program's own settings. Values out of range are refused or
// clamped, and the setter says so.
#include "Platform/Foundation/Geometry.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

using Foundation::Rect;
using Foundation::Size;

struct PaperSizeEntry {
    const char* name;
    double width, height; // points, portrait
};
// A4 first: the default paper.
const std::vector<PaperSizeEntry>& PaperSizes();

// Paper sides above this (points, 5 m) are refused, as are margins above it.
constexpr double kMaxPaperSide = 14173;
// The imageable area keeps at least this much on each side (points).
constexpr double kMinImageableSide = 18;
constexpr int64_t kMaxCopies = 999;
constexpr double kMinScaling = 0.01, kMaxScaling = 100;

enum class PaperOrientation { Portrait, Landscape };
enum class JobDisposition { Spool, Preview, Save };

class PrintInfo : public Foundation::Object {
    QOR_OBJECT(PrintInfo, Foundation::Object)
public:
    static std::shared_ptr<PrintInfo> Shared();
    PrintInfo();
    std::shared_ptr<PrintInfo> Copy() const;

    // False (nothing changed) for a name not in the table.
    bool SetPaperName(const std::string& name);
    const std::string& PaperName() const { return m_paperName; }
    // The paper as oriented.
    Size PaperSize() const;
    // Portrait width and height; the name becomes the table's when one matches, else
    // empty. False for 0, negative, not a number or above kMaxPaperSide, or when the
    // margins would not fit.
    bool SetPaperSize(Size portrait);
    PaperOrientation Orientation() const { return m_orientation; }
    void SetOrientation(PaperOrientation o) { m_orientation = o; }

    double LeftMargin() const { return m_left; }
    double RightMargin() const { return m_right; }
    double TopMargin() const { return m_top; }
    double BottomMargin() const { return m_bottom; }
    // False (nothing changed) for negative or not-a-number margins, or margins that leave
    // less than kMinImageableSide of the paper.
    bool SetMargins(double left, double right, double top, double bottom);
    // The paper inside the margins, origin at the paper's bottom left.
    Rect ImageableBounds() const;
    double Scaling() const { return m_scaling; }
    bool SetScaling(double factor);

    const std::string& PrinterName() const { return m_printer; }
    void SetPrinterName(std::string name) { m_printer = std::move(name); }
    int64_t Copies() const { return m_copies; }
    // Clamped to 1 ... kMaxCopies; false when it had to be.
    bool SetCopies(int64_t copies);
    // 1-based and inclusive; nothing: all pages.
    std::optional<std::pair<int64_t, int64_t>> PageRange() const { return m_range; }
    // False for a first page below 1 or a last before the first.
    bool SetPageRange(int64_t first, int64_t last);
    void SetAllPages() { m_range.reset(); }
    bool Duplex() const { return m_duplex; }
    void SetDuplex(bool on) { m_duplex = on; }

    JobDisposition Disposition() const { return m_disposition; }
    void SetDisposition(JobDisposition d) { m_disposition = d; }
    // The PDF file a Save job writes (UTF-8 path).
    const std::string& SavePath() const { return m_savePath; }
    void SetSavePath(std::string path) { m_savePath = std::move(path); }

    // The program's own options (key path "dictionary.<key>", observable; changes made
    // through the mutable reference send no notices).
    Foundation::ValueDictionary& Dictionary() { return m_dictionary; }
    const Foundation::ValueDictionary& Dictionary() const { return m_dictionary; }
    void SetDictionary(Foundation::ValueDictionary d) { Foundation::SetObserved(*this, "dictionary", m_dictionary, std::move(d)); }
    static void Describe(Foundation::ClassBuilder<PrintInfo>& c);

private:
    bool MarginsFit(Size paper, double l, double r, double t, double b) const;

    std::string m_paperName = "A4", m_printer, m_savePath;
    Size m_paper;
    PaperOrientation m_orientation = PaperOrientation::Portrait;
    double m_left = 72, m_right = 72, m_top = 90, m_bottom = 90, m_scaling = 1;
    int64_t m_copies = 1;
    std::optional<std::pair<int64_t, int64_t>> m_range;
    bool m_duplex = false;
    JobDisposition m_disposition = JobDisposition::Spool;
    Foundation::ValueDictionary m_dictionary;
};

} // namespace QorPlatform::AppKit
