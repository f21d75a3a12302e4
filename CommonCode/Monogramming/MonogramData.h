#pragma once
// The monogram description: letters, layout and envelope, the fonts of the full and
// the small letters, the two spacing values and the border, with the "%emng%" record
// that the monogram assistant's files and the design's recreation record carry.
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/AppliqueSelection.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {

class CBaseArchiver;
class CFontDatabase;
namespace CanFileManager::SummaryText {
class ISummaryText;
}

// How an appliqué border is stitched.
struct AppliqueOptions {
    uint32_t m_method = 0; // 0 to 3, as the appliqué design maker takes it
    int32_t m_pieceMargin = 10;
    int32_t m_runningStitchLength = 20;
    int32_t m_doubleStitchLength = 20;
    bool m_matchPlacementLine = false; // not part of the record

    // Gives the templates of the appliqué's lines these stitch lengths; a template whose
    // length changes is marked changed.
    void ApplyStitchLengths(ShapeListObjects::SRunningStitch& running, ShapeListObjects::SDoubleStitch& doubleStitch) const;

    friend bool operator==(const AppliqueOptions&, const AppliqueOptions&) = default;
};

// One wide-string field: u32 byte count, then each UTF-16 unit as UTF-8. The 16-bit
// mode keeps the low 16 bits of each character and joins no pairs. Read returns false
// (text unchanged) when the count exceeds the bytes left or the data ends early.
void Write(CBaseArchiver& ar, const std::wstring& text, bool sixteenBit);
bool Read(CBaseArchiver& ar, std::wstring& text, bool sixteenBit);

namespace Lettering::Monogramming {

// Letter count and which letters are small; also the key of the envelope lists.
enum LetterPropFlags : uint32_t {
    OneLetter = 1,
    TwoLetters = 2,
    ThreeLetters = 4,
    FirstSmall = 16,
    SecondSmall = 32,
    ThirdSmall = 64,
};

// The record's result codes.
enum RecordResult : int {
    RecordOk = 0,
    RecordWrongMark = 1,
    RecordCannotOpen = 2,
    RecordCannotWrite = 3,
    RecordBad = 4,
};

constexpr int kRecordVersion = 257;
constexpr int kRecordVersionOld = 256;

struct Lettering {
    std::wstring m_letters = L"ABC";
    uint32_t m_layout = 84;
    std::wstring m_envelopeCategory;
    std::wstring m_envelopeName;

    bool HasSecondLetter() const { return (m_layout & (TwoLetters | ThreeLetters)) != 0; }
    bool HasThirdLetter() const { return (m_layout & ThreeLetters) != 0; }
    bool HasSmallLetters() const { return (m_layout & (FirstSmall | SecondSmall | ThirdSmall)) != 0; }
    bool HasNoSmallLetters() const;
    unsigned CountOfFullLetters() const;
    // The settings summaries of the design notes (MonogramSummary/MonogramSettings.cpp).
    std::wstring GetSettingsString(CanFileManager::SummaryText::ISummaryText& text) const;

    int Serialize(CBaseArchiver& ar, int version);
    friend bool operator==(const Lettering&, const Lettering&) = default;
};

struct Font {
    std::string m_fontId; // UTF-8 identifier of the font's resource item
    bool m_isUserFont = false;
    int32_t m_size = 500;
    int32_t m_reserved = 0;
    int32_t m_widthPercent = 500;
    std::shared_ptr<CFontDatabase> m_database; // run-time only, never copied
    std::array<ShapeListObjects::CShapeList, 4> m_shapeLists;
    std::vector<Qh4::CEmbThread> m_fontThreads;
    std::vector<Qh4::CEmbThread> m_threads;
    std::vector<int32_t> m_colourIndex;

    Font() = default;
    Font(const Font& other);
    Font& operator=(const Font& other);

    // The name of the folder that holds the font's file and the file's name without
    // folder and extension; false, outputs untouched, when the font is not found
    // (Monogramming.cpp).
    bool FindFontNameAndCategory(std::wstring& folderName, std::wstring& fileName) const;
    std::wstring GetSettingsString(CanFileManager::SummaryText::ISummaryText& text, bool withSize) const;

    int Serialize(CBaseArchiver& ar, int version);
};

struct Border {
    struct SatinBorder {
        int32_t m_density = 4;
        int32_t m_width = 30;
        bool m_underlay = true;
        int Serialize(CBaseArchiver& ar, int version);
        friend bool operator==(const SatinBorder&, const SatinBorder&) = default;
    };
    struct RunningStitch {
        int32_t m_stitchLength = 15;
        int Serialize(CBaseArchiver& ar, int version);
        friend bool operator==(const RunningStitch&, const RunningStitch&) = default;
    };
    struct TripleStitch {
        int32_t m_stitchLength = 15;
        int Serialize(CBaseArchiver& ar, int version);
        friend bool operator==(const TripleStitch&, const TripleStitch&) = default;
    };

    Border();

    uint32_t m_type = 0; // 0 motif line, 1 satin line, 2 running stitch, 3 triple stitch
    int32_t m_margin = 60;
    bool m_rounded = true;
    bool m_individual = false;
    SatinBorder m_satin;
    RunningStitch m_running;
    TripleStitch m_triple;
    ShapeListObjects::MotifParameters::MotifLineParams m_motif;
    Qh4::CEmbThread m_thread;
    bool m_applique = false;
    AppliqueSelection m_appliqueSelection;
    AppliqueOptions m_appliqueOptions;

    // A new object showing the line settings of the current type; none for a type
    // outside 0 to 3.
    std::unique_ptr<ShapeListObjects::MyObject> GetBorderProperties() const;
    // Takes the settings back from an object of the current type's kind; anything
    // else changes nothing.
    void SetBorderProperties(const ShapeListObjects::MyObject* object);
    std::wstring GetSettingsString(CanFileManager::SummaryText::ISummaryText& text) const;

    int Serialize(CBaseArchiver& ar, int version);
    static int Serialize(AppliqueSelection& selection, CBaseArchiver& ar, int version);
    static int Serialize(AppliqueOptions& options, CBaseArchiver& ar, int version);
};

struct MonogramData {
    bool m_separateSmallFont = true;
    int32_t m_spacing1 = 20;
    int32_t m_spacing2 = 20;
    Font m_largeFont;
    Font m_smallFont;
    uint32_t m_useBorder = 1; // 1: a border; any other value: none
    Border m_border;

    std::wstring GetSettingsString(CanFileManager::SummaryText::ISummaryText& text) const;
    int Serialize(CBaseArchiver& ar, int version);
};

struct Data {
    static constexpr char m_strMGAMark[] = "%emng%";
    static constexpr size_t kMarkLength = 6;

    Lettering m_lettering;
    MonogramData m_monogram;

    // The lettering summary, a line break, the monogram summary.
    std::wstring GetSettingsString(CanFileManager::SummaryText::ISummaryText& text) const;
    bool SetMonogramString(const std::wstring& letters);
    bool SetMonogramSpacing1(int value);
    bool SetMonogramSpacing2(int value);
    bool SetLargeLetterSize(int value);
    bool SetSmallLetterSize(int value);
    bool SetLargeLetterWidth(int value);
    bool SetSmallLetterWidth(int value);
    bool SetBorderMargin(int value);
    bool SetBorderRounded(bool value);
    bool SetBorderForIndividual(bool value);
    // Binds the font to the role with its size, properties and colours (Monogramming.cpp):
    // false when it cannot be opened (the role keeps its font) or its sample letter
    // cannot be made (the font is bound without colours).
    bool SetLargeFont(const std::wstring& fontId, bool userFont);
    bool SetSmallFont(const std::wstring& fontId, bool userFont);
    bool IsBorderRounded() const { return m_monogram.m_border.m_rounded; }
    bool IsBorderForIndividual() const { return m_monogram.m_border.m_individual; }

    std::unique_ptr<ShapeListObjects::MyObject> GetBorderProperties() const
    {
        return m_monogram.m_border.GetBorderProperties();
    }
    void SetBorderProperties(std::unique_ptr<ShapeListObjects::MyObject> object)
    {
        m_monogram.m_border.SetBorderProperties(object.get());
    }

    // 0 on success. Load: 1 wrong mark, 4 bad version or a bad or truncated record;
    // on any failure the description keeps the values it had.
    int Save(CBaseArchiver& ar);
    int Load(CBaseArchiver& ar);
    // Save: 3 when the file cannot be written (an old file stays as it was). Load: 2
    // when the file cannot be opened.
    int Save(const std::wstring& path);
    int Load(const std::wstring& path);

    int Serialize(CBaseArchiver& ar, int version);
};

} // namespace Lettering::Monogramming
} // namespace QorSoftware
