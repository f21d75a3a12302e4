/*
 * Lets a reader ask the same questions of differing file layouts without knowing which one it
 * holds. MakePesHeader picks the class from the version number, then SetDefaults and LoadFromFile
 * fill its fields from a stream standing at the file's first byte. The getters answer from those
 * fields, so they describe the file only after a load that returned true. Some answers depend on
 * each other: two or more card-data blocks need a nonzero multi-part type, and that type decides
 * how the blocks are placed.
 */
#pragma once
// The version-specific headers at the start of a PES file: one class per group of
// versions behind BasePESHeader, each reading its own layout and answering the hoop,
// machine class, card-data blocks, multi-position layout, rotation, name and notes.
// Sizes stored in headers are millimetres; GetCustomHoop answers 0.1 mm.
#include "StitchFormats/BrotherHoops.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {

// A design text of a PES header: the counted bytes, absent when the count was 0.
struct PesText {
    bool present = false;
    std::string bytes;
};

// Appends the texts to out, separated by one space, up to maxLength characters.
void PesHeaderCopyNotesImpl(std::string& out, int maxLength, const PesText* texts, int count);

// The bodies given here are neutral answers: one block, no multi-part hoop, no notes, no turn. A
// layout without such a feature simply leaves them alone.
class BasePESHeader {
public:
    virtual ~BasePESHeader() = default;
    // The reader calls this again just before LoadFromFile, although most constructors have
    // already done so, so an override must be safe to repeat.
    virtual void SetDefaults() {}
    virtual int GetVersion() const = 0;
    // Besides choosing the machine class, this flips the sign of the half-mask shift for a rotated
    // single-block design, except with hoop id 35.
    virtual bool IsIndustrialMachine() const { return false; }
    virtual bool IsCustomSize() const { return false; }
    virtual BrotherHoopId GetBrotherHoopId() const = 0;
    // When rotated is set, the reader swaps the two sizes for the design information but still
    // places blocks by the unswapped ones. It takes half a side as 5 * width in 0.1 mm, so 130
    // gives 650.
    virtual void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const = 0;
    virtual int GetCardDataBlockCount() const { return 1; }
    virtual bool LoadFromFile(IArchiverStream& stream) = 0;
    // Byte offset from the start of the file, for the first block only; later blocks are found
    // where the previous one's thumbnails end. A negative offset, or one with fewer than 512 bytes
    // after it, makes the reader report a corrupt file.
    virtual std::int64_t GetCardDataPos() const = 0;
    // 0 means a single hooping, 1 to 4 pick three fixed positions, 5 picks two, and 6 computes a
    // grid from GetCustomHoop. Type 3, for example, puts the positions at x = 0, 360 and 720.
    virtual int GetMultiPartHoopType() const { return 0; }
    virtual void CopyNotes(std::string& /*out*/, int /*maxLength*/) const {}
    // This body writes nothing, so callers set the four values to zero first. For a type 6 grid
    // the step is the hoop side less 200: a 1100 hoop steps by 900, and a 1700 page then needs
    // (1600 + 899) / 900 = 2 columns.
    virtual void GetCustomHoop(int& /*pageWidth*/, int& /*pageHeight*/, int& /*hoopWidth*/, int& /*hoopHeight*/) const {}
    virtual bool Requires180Rotate() const { return false; }
    virtual std::wstring GetDesignName() const { return {}; }

protected:
    static int VersionOfTag(const char* tag, const char* const* tags, const int* values, int n);
};

class PES1Header : public BasePESHeader {
public:
    PES1Header() { SetDefaults(); }
    void SetDefaults() override;
    int GetVersion() const override;
    BrotherHoopId GetBrotherHoopId() const override;
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    bool LoadFromFile(IArchiverStream& stream) override;
    std::int64_t GetCardDataPos() const override { return m_cardDataOffset; }

private:
    // The eight tag characters fill the array and leave no room for a terminating zero, so it must
    // not be handled as a C string.
    char m_tag[8] = {};
    std::int32_t m_cardDataOffset = 0;
    std::uint16_t m_hoopCode = 0;
    std::uint16_t m_second = 0;
};

class PES2Header : public BasePESHeader {
public:
    PES2Header() { SetDefaults(); }
    void SetDefaults() override;
    int GetVersion() const override;
    BrotherHoopId GetBrotherHoopId() const override;
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    bool LoadFromFile(IArchiverStream& stream) override;
    std::int64_t GetCardDataPos() const override { return m_cardDataOffset; }

private:
    char m_tag[8] = {};
    std::int32_t m_cardDataOffset = 0;
    std::uint16_t m_width = 0, m_height = 0, m_rotation = 0;
    std::uint16_t m_fields[8] = {};
};

class PES25_3Header : public BasePESHeader {
public:
    explicit PES25_3Header(bool version3 = true);
    void SetDefaults() override;
    int GetVersion() const override;
    BrotherHoopId GetBrotherHoopId() const override;
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    // The stored count is passed on unchecked and may be 0, which the reader rejects as corrupt.
    int GetCardDataBlockCount() const override { return m_blockCount; }
    bool LoadFromFile(IArchiverStream& stream) override;
    std::int64_t GetCardDataPos() const override { return m_cardDataOffset; }
    int GetMultiPartHoopType() const override;

protected:
    void SetCommonDefaults(const char* tag);
    int StoredMultiPartHoopType() const;
    // Compares the raw stored values, before any swap for rotation, so 200 by 300 with rotation 0
    // does not match 300 by 200 with rotation 1.
    bool Stored(int w, int h, int rotation) const
    {
        return m_width == w && m_height == h && m_rotation == rotation;
    }

    char m_tag[8] = {};
    std::int32_t m_cardDataOffset = 0;
    std::uint16_t m_blockCount = 1;
    std::uint16_t m_machineCode = 0;
    std::uint16_t m_width = 0, m_height = 0, m_rotation = 0;
    std::uint16_t m_fields[8] = {};
};

class PES4Header : public PES25_3Header {
public:
    // A virtual call inside a constructor reaches only the class being built, so each level with
    // its own defaults calls SetDefaults again, and the last call wins.
    PES4Header() : PES25_3Header(true) { SetDefaults(); }
    void SetDefaults() override;
    int GetVersion() const override;
    bool IsIndustrialMachine() const override;
    bool LoadFromFile(IArchiverStream& stream) override;
    void CopyNotes(std::string& out, int maxLength) const override;
    std::wstring GetDesignName() const override;

protected:
    // Tag, offset, block count, machine code and the five texts; false on a short read.
    bool LoadStart(IArchiverStream& stream, bool keepMachineCode);

    PesText m_texts[5];
    std::uint16_t m_afterTexts = 0;
};

class PES5Header : public PES4Header {
public:
    PES5Header() { SetDefaults(); }
    void SetDefaults() override;
    int GetVersion() const override;
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    bool Requires180Rotate() const override { return Stored(200, 300, 0); }
};

class PES6Header : public PES4Header {
public:
    PES6Header() { SetDefaults(); }
    void SetDefaults() override;
    int GetVersion() const override;
    bool IsCustomSize() const override { return m_customSize; }
    BrotherHoopId GetBrotherHoopId() const override;
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    bool LoadFromFile(IArchiverStream& stream) override;
    int GetMultiPartHoopType() const override;
    void GetCustomHoop(int& pageWidth, int& pageHeight, int& hoopWidth, int& hoopHeight) const override;
    bool Requires180Rotate() const override { return Stored(200, 300, 0); }

protected:
    bool m_customSize = false;
    std::uint16_t m_pageWidth = 0, m_pageHeight = 0, m_customHoopWidth = 0, m_customHoopHeight = 0;
};

class PES7Header : public PES6Header {
public:
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    // The half turn differs by class: PES5Header and PES6Header turn only the first of these
    // hoops, PES8Header only the second, and this one both.
    bool Requires180Rotate() const override { return Stored(200, 300, 0) || Stored(300, 200, 1); }
};

// Derives from PES6Header, not PES7Header, so changes to the work area or rotation rule there do
// not reach it.
class PES8Header : public PES6Header {
public:
    bool LoadFromFile(IArchiverStream& stream) override;
    int GetMultiPartHoopType() const override;
    bool Requires180Rotate() const override { return Stored(300, 200, 1); }
};

class PES9Header : public BasePESHeader {
public:
    struct PES9_Data {
        char tag[8] = {};
        std::int32_t cardDataOffset = 0;
        std::uint16_t blockCount = 1;
        std::uint16_t machineCode = 0;
        // Unlike PesText, these carry no presence flag, so an absent text and an empty one look
        // alike.
        std::string texts[5];
        // Not interpreted, custom-size flag, hoop id, user hoop width and height, two more.
        std::uint16_t block[7] = {};
        std::string sixth;
    };

    PES9Header() : PES9Header("#PES0090") {}
    int GetVersion() const override;
    bool IsIndustrialMachine() const override;
    // Only the exact value 1 counts as custom; any other nonzero value does not.
    bool IsCustomSize() const override { return CustomField() == 1; }
    BrotherHoopId GetBrotherHoopId() const override;
    void GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const override;
    int GetCardDataBlockCount() const override { return m_data.blockCount; }
    bool LoadFromFile(IArchiverStream& stream) override;
    std::int64_t GetCardDataPos() const override { return m_data.cardDataOffset; }
    int GetMultiPartHoopType() const override;
    void CopyNotes(std::string& out, int maxLength) const override;
    void GetCustomHoop(int& pageWidth, int& pageHeight, int& hoopWidth, int& hoopHeight) const override;
    bool Requires180Rotate() const override;
    std::wstring GetDesignName() const override;

protected:
    // SetDefaults is not overridden in this branch, so the reader's call does nothing and the
    // starting values come from construction alone.
    explicit PES9Header(const char* tag);
    bool LoadStart(IArchiverStream& stream);
    bool LoadTail(IArchiverStream& stream);
    std::uint16_t CustomField() const { return m_data.block[1]; }
    std::uint16_t HoopId() const { return m_data.block[2]; }

    PES9_Data m_data;
    std::uint8_t m_tail[71] = {};
    std::uint16_t m_rotation = 0, m_pageWidth = 170, m_pageHeight = 170, m_customHoopIndex = 0;
};

class PES10Header : public PES9Header {
public:
    PES10Header() : PES9Header("#PES0100") {}
    int GetVersion() const override;

protected:
    explicit PES10Header(const char* tag) : PES9Header(tag) {}
};

class PES11Header : public PES10Header {
public:
    PES11Header() : PES10Header("#PES0110") {}
    int GetVersion() const override;
    // PES10Header reads with the inherited loader, while this layout needs its own.
    bool LoadFromFile(IArchiverStream& stream) override;
};

// The header class for a version number (the four characters after "#PES" as a
// decimal number); null for a number no class reads.
std::unique_ptr<BasePESHeader> MakePesHeader(int versionNumber);

// A list of 16-bit values: uint16 count, then the values (stops early at the end).
std::vector<unsigned> readTwoBytesCountAndValues(IArchiverStream& stream);

} // namespace QorSoftware::StitchFormats
