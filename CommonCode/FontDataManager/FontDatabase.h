#pragma once
// An embroidery font file: a 408-byte header, glyph records of one or four shape lists
// appended one after another, bitmap blocks and letter maps from glyph code to record
// offset. The file only grows while it is open: saves and flushes append, and only the
// header at offset 0 is rewritten in place; dead records stay until compaction.
#include "Fundamentals/ArchiverStream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}
namespace QorPlatform::Foundation {
class SaveFileCalls;
}

namespace QorSoftware {

class CBaseArchiver;

// The shape lists one glyph is loaded into or saved from: the first only for one-list
// fonts, all four otherwise. The lists belong to the caller.
struct CShapeListQuad {
    std::array<ShapeListObjects::CShapeList*, 4> lists{};
};

// The stored header; callers read and change its fields directly.
struct FontHeader {
    static constexpr std::size_t kSize = 408;
    static constexpr uint16_t kVersion = 11;
    // The version word a header converted from the older form keeps: the bytes 0x09 0x80.
    static constexpr uint16_t kVersionConverted = 0x8009;
    static constexpr int kGuideCount = 6;
    static constexpr int kOldBitmapCount = 18;
    static constexpr uint32_t kFirstOldBitmapCode = 65;
    static constexpr std::size_t kNameSize = 256;

    std::array<uint8_t, 4> magic{'%', 'F', 'N', 'T'};
    uint16_t version = kVersion;
    uint16_t quadLists = 0;
    uint16_t baselineOffset = 0;
    uint16_t letterMode = 0;
    uint16_t minLetterSize = 0;
    uint16_t maxLetterSize = 0;
    std::array<uint16_t, kGuideCount> heightGuides{};
    std::array<uint16_t, kGuideCount> widthGuides{};
    uint16_t engineFlag = 0;
    uint16_t reserved42 = 0;
    std::array<char, kNameSize> fontName{};
    uint32_t letterMapOffset = 0;
    std::array<uint32_t, kOldBitmapCount> oldBitmapOffsets{};
    uint32_t bitmapBlockOffset = 0;
    std::array<uint8_t, 28> reserved{};

    std::array<uint8_t, kSize> ToBytes() const;
    static FontHeader FromBytes(const uint8_t* bytes);
    // The 416 bytes after the magic of the older 420-byte form, in the current layout.
    static FontHeader FromOlderForm(const uint8_t* block);
};

inline constexpr std::array<uint8_t, 4> kFontMagic{'%', 'F', 'N', 'T'};
// The word every glyph record and bitmap block begins with.
inline constexpr uint32_t uFileCheckWord = 0xAAAAAAAA;
// Glyph codes of the font's own entries rather than letters (0xF000 is the property
// template glyph).
inline constexpr uint32_t kFirstPrivateCode = 0xF000;
inline constexpr uint32_t kLastPrivateCode = 0xF8FF;
inline constexpr uint32_t kPropertyTemplateCode = 0xF000;

// Glyph code to record offset, ascending.
class LetterMapImpl {
public:
    std::map<uint32_t, uint32_t> entries;

    // Loading empties the map first; a pair whose code is already there is skipped.
    // A count beyond the bytes left throws CFontDatabase::Exception 2 before anything
    // is read by it.
    void Serialize(CBaseArchiver& ar);
};

struct FdbBmp;

class CFontDatabase {
public:
    // The storage of a font: a byte stream with its length and whether it may change.
    class FontFileImpl : public IArchiverStream {
    public:
        virtual std::uint64_t GetLength() = 0;
        virtual void SeekToEnd() = 0;
        virtual bool isOpen() const = 0;
        bool readOnly = false;
    };

    struct Exception {
        int code;
    };
    static constexpr int kNotAFontFile = 1;
    static constexpr int kUnreadableData = 2;
    static constexpr int kWriteFailure = 3;
    static constexpr int kCannotOpen = 4;

    CFontDatabase();
    virtual ~CFontDatabase();
    CFontDatabase(const CFontDatabase&) = delete;
    CFontDatabase& operator=(const CFontDatabase&) = delete;

    // Each of these replaces the storage without writing pending changes: close first.
    bool CreateFontDatabase(const std::wstring& path);
    bool CreateFontDatabaseInMemory();
    void OpenFontDatabase(const std::wstring& path, bool readOnly);
    void OpenFontDatabase_ReadOnly_Long(const std::wstring& path);
    // Reads a writable copy of the bytes.
    void OpenReadOnlyMemoryDatabase(const void* bytes, std::size_t length);
    bool ReadFontHeader();

    // False when not open, or when pending changes cannot reach a read-only storage;
    // a failed write throws Exception 3.
    bool FlushChanges();
    bool CloseFontDatabase();
    // The storage, handed over after pending changes are written; null when not open.
    std::unique_ptr<FontFileImpl> Detach();

    bool LoadGlyph(CShapeListQuad& quad, uint32_t code);
    bool SaveGlyph(const CShapeListQuad& quad, uint32_t code);
    bool ValidateGlyph(uint32_t code, uint32_t minimumObjects);
    bool IsLetterAvailable(uint32_t code) const;
    bool DeleteLetter(uint32_t code);
    uint32_t GetAvailableChars(bool includePrivate, uint32_t* codes) const;

    int GetHeightGuides(int index) const;
    int GetWidthGuides(int index) const;
    bool SetHeightGuides(int value, int index);
    bool SetWidthGuides(int value, int index);
    void SetFontName(const char* name);

    // Glyph pictures (FontBitmaps.cpp).
    bool StoreBitmap(uint32_t code, uint32_t width, uint32_t height, const uint32_t* pixels);
    bool LoadBitmapForGlyph(uint32_t code, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels);
    int TryConvertOldTypeBitmaps();

    // Compaction (FontCompaction.cpp): the font rewritten with its live glyphs and
    // pictures only, proved in memory first and put in place by one save transaction
    // (calls: the system calls it makes, null for the POSIX ones). False, with the file
    // as it was, when anything fails.
    static bool CompressFontDatabase(const std::wstring& path, QorPlatform::Foundation::SaveFileCalls* calls = nullptr);
    // The share of dead bytes in percent, -1 when the font cannot be read.
    static float CalculateRedundantSpace(const std::wstring& path);

    // Editable glyph properties (EditableGlyphProperties.cpp).
    bool GetEditablePropertiesForGlyph(ShapeListObjects::CShapeList& out, uint32_t code);
    static bool ApplyProperties(ShapeListObjects::CShapeList& target, const ShapeListObjects::CShapeList& source,
                                const ShapeListObjects::CShapeList* reference);

    bool IsOpen() const { return m_open; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }
    FontFileImpl* GetStorage() const { return m_storage.get(); }
    const LetterMapImpl& GetLetterMap() const { return m_letterMap; }
    int ListCount() const { return header.quadLists != 0 ? 4 : 1; }

    FontHeader header;

private:
    void OpenFile(const std::wstring& path, int openType);
    void ReadDatabase();
    // Seeks to a record and checks its first word (Exception 2 when it is not there).
    void EnterRecord(uint32_t offset);
    void ResetToClosed();
    // Appends the letter map, points the header at it and rewrites the header.
    void WritePendingChanges();
    void WriteHeader();
    bool LoadOldTypeBitmap(uint32_t code, uint32_t& width, uint32_t& height, std::vector<uint32_t>& pixels);
    // Every picture the older per-letter offsets hold; false when one does not load.
    bool CollectOldTypeBitmaps(std::set<FdbBmp>& pictures);

    std::unique_ptr<FontFileImpl> m_storage;
    bool m_open = false;
    bool m_dirty = false;
    LetterMapImpl m_letterMap;
};

} // namespace QorSoftware
