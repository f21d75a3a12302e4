#pragma once
// One reader and writer per machine format, registered once in the format table
// (FormatTable.cpp). Every format but PES and VP3 is read into and written from the
// stitch store (CStitches), so those derive from CStoreFormat and supply only the
// store's part; PES and VP3 work on the design lists themselves. Adding a format is its file, defining
// its class and accessor, and one row of the table.
#include "StitchFormats/Format.h"
#include "StitchFormats/ReadWriteContracts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
class IDesign;
} // namespace QorSoftware

namespace QorSoftware::StitchFormats {

class CStitches;
class ISaveInformation;
struct LoadReturn;
struct SaveReturn;

using DesignList = std::vector<std::shared_ptr<IDesign>>;

class IMachineFormat {
public:
    virtual ~IMachineFormat() = default;
    // Statuses as in ReadWriteContracts.h (LoadOk, SaveOk...).
    virtual int Load(DesignList& designs, IArchiverStream& stream, int threadChart,
                     const DesignDecodingSupport& support, DesignInfo& info) const = 0;
    virtual int Load(IDesign& design, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
                     DesignInfo& info) const = 0;
    virtual int Save(const DesignList& designs, IArchiverRetriever& retriever, const ISaveInformation* options,
                     const IHusVipCodec* codec) const = 0;
    virtual int Save(const IDesign& design, IArchiverRetriever& retriever, const ISaveInformation* options,
                     const IHusVipCodec* codec) const = 0;

    // How the path and byte entry points (LoadSave.h) report the statuses, and the
    // statuses of a file that cannot be opened or put in place.
    virtual LoadReturn MakeLoadReturn(int status) const;
    virtual SaveReturn MakeSaveReturn(int status) const;
    virtual int CannotOpenStatus() const { return LoadCannotOpen; }
    virtual int CannotWriteStatus() const { return SaveCannotWrite; }
};

// A format read and written through the stitch store (LoadSave.cpp holds the store's
// conversions to and from the designs).
class CStoreFormat : public IMachineFormat {
public:
    int Load(DesignList& designs, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
             DesignInfo& info) const override;
    int Load(IDesign& design, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
             DesignInfo& info) const override;
    int Save(const DesignList& designs, IArchiverRetriever& retriever, const ISaveInformation* options,
             const IHusVipCodec* codec) const override;
    int Save(const IDesign& design, IArchiverRetriever& retriever, const ISaveInformation* options,
             const IHusVipCodec* codec) const override;

    // The store filled from the stream, and its colour table checked against its blocks.
    int Read(CStitches& store, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo& info) const;
    // Nothing to save for an empty store, else the format's writer.
    int Write(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options,
              const IHusVipCodec* codec) const;

protected:
    virtual int LoadStore(CStitches& store, IArchiverStream& in, const DesignDecodingSupport& support,
                          DesignInfo& info) const = 0;
    // SaveUnsupportedFormat for formats that are only read.
    virtual int SaveStore(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options,
                          const IHusVipCodec* codec) const = 0;
    // Whether the thread manufacturers come from the file rather than the chart asked for.
    virtual bool ManufacturersFromFile() const { return false; }
    // Whether the file begins at the design's origin, where the machine puts the hoop's
    // centre, with a move to the first needle point; the others begin at that point.
    virtual bool BeginsAtTheOrigin() const { return false; }
};

// A store format from its two store functions; a null writer for formats only read.
class CStoreFunctionsFormat final : public CStoreFormat {
public:
    using StoreLoad = int (*)(CStitches& store, IArchiverStream& in, const DesignDecodingSupport& support,
                              DesignInfo& info);
    using StoreSave = int (*)(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options,
                              const IHusVipCodec* codec);
    CStoreFunctionsFormat(StoreLoad load, StoreSave save, bool manufacturersFromFile = false,
                          bool beginsAtTheOrigin = false)
        : m_load(load), m_save(save), m_manufacturersFromFile(manufacturersFromFile),
          m_beginsAtTheOrigin(beginsAtTheOrigin)
    {
    }

protected:
    int LoadStore(CStitches& store, IArchiverStream& in, const DesignDecodingSupport& support,
                  DesignInfo& info) const override
    {
        return m_load(store, in, support, info);
    }
    int SaveStore(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options,
                  const IHusVipCodec* codec) const override
    {
        return m_save != nullptr ? m_save(store, out, options, codec) : SaveUnsupportedFormat;
    }
    bool ManufacturersFromFile() const override { return m_manufacturersFromFile; }
    bool BeginsAtTheOrigin() const override { return m_beginsAtTheOrigin; }

private:
    StoreLoad m_load;
    StoreSave m_save;
    bool m_manufacturersFromFile;
    bool m_beginsAtTheOrigin;
};

// Limits a format's writer puts on a design (sizes in 0.1 mm); 0 where the format has
// none of its own.
struct FormatLimits {
    int maxDesignWidth = 0;
    int maxDesignHeight = 0;
    int maxStitches = 0;
    // Distinct thread colours the file holds; a design's others are sewn in the nearest of them.
    int maxThreadColours = 0;
};

// One name ending of a format (lower case, no dot) and the type identifier of the
// desktop's file-type tables for it.
struct FormatEnding {
    const char* ending;
    const char* typeIdentifier;
};

inline constexpr std::size_t kMaxFormatEndings = 2;

// How a format keeps a stop (the machine halts; the same thread sews on).
enum class StopKeeping : std::uint8_t {
    OwnCode,          // a stop code of its own
    SameThreadChange, // a colour change to the thread that is sewing, read back as a stop
    ColourChange,     // a colour change: the file names no threads, so it reads back as one
    None,             // none: a format only read whose reader knows no stop
};

// One row of the format table: every list of formats (identification by name, the
// export formats, the file kinds and MIME types of the desktop, the programs' format
// lists) is derived from these rows.
struct FormatRow {
    Format id;
    // The usual ending first; unused places are null.
    std::array<FormatEnding, kMaxFormatEndings> endings;
    const char* plainName; // as a person names the format: "Tajima DST"
    const char* mimeType;
    // The bytes every file of the format starts with; empty when it has none.
    std::string_view signature;
    // Null where the reader and writer live outside the machine formats (Qh4).
    const IMachineFormat& (*machine)();
    // Null for formats read and written outside the stitch store.
    const CStoreFormat& (*store)();
    bool writable;
    FormatLimits limits;
    StopKeeping stops;
    // Whether the file names its threads; the others' colours are assumed on reading.
    bool namesThreads;
    // Whether the file holds the design's notes.
    bool keepsNotes;

    const char* UsualEnding() const { return endings[0].ending; }
    // Whether the ending (lower case, no dot) is one of the row's.
    bool HasEnding(std::string_view ending) const;
};

// Every row, in the order of the Format values.
std::span<const FormatRow> FormatRows();
// The row of a format; null for a value without one.
const FormatRow* FindFormatRow(Format format);
// The row whose store reader and writer these are; null for none.
const FormatRow* FindFormatRowOfStore(const CStoreFormat& store);
// The row whose signature the leading bytes of a file start with; null when none does.
const FormatRow* FindFormatRowOfSignature(std::span<const std::uint8_t> leadingBytes);
// The length of the longest signature: how many leading bytes tell every format apart.
std::size_t LongestSignature();
// The format of a file: the row whose signature its leading bytes start with, else the
// row one of whose endings ends the name's last component (ASCII case ignored); nothing
// when neither tells. Only the first LongestSignature() bytes are looked at. Every
// loader of a design asks this, so a file reads the same way wherever it is opened.
std::optional<Format> Identify(std::span<const std::uint8_t> bytes, std::wstring_view nameHint);
std::optional<Format> Identify(std::span<const std::uint8_t> bytes, std::string_view utf8NameHint);
// The usual ending of a format, wide, no dot; empty for a value without a row.
std::wstring FormatEndingOf(Format format);

// The reader and writer of a format; a stand-in that refuses both (as an unknown
// format is refused) for formats without one here (Qh4).
const IMachineFormat& GetMachineFormat(Format format);
// The format of a name for the path and byte entry points: GetFormat's, else a format
// of the table that GetFormat does not answer (VP3), whose extension is then the
// name's own spelling, so that its file is written at exactly the path given.
bool FindFormatOfPath(const std::wstring& pathOrName, Format& format, std::wstring& extension);
// The same for the formats of the store; null for PES and formats without one.
const CStoreFormat* FindStoreFormat(Format format);

// The formats, each defined in its format's file.
const CStoreFormat& VipFileFormat();
const CStoreFormat& HusFileFormat();
const CStoreFormat& TajimaFileFormat();
const CStoreFormat& ToyotaFileFormat();
const CStoreFormat& MolneFileFormat();
const CStoreFormat& MelcoFileFormat();
const IMachineFormat& PesFileFormat();
const CStoreFormat& PecFileFormat();
const CStoreFormat& SewFileFormat();
const CStoreFormat& JefFileFormat();
const CStoreFormat& XxxFileFormat();
const CStoreFormat& ShvFileFormat();
const CStoreFormat& DxwFileFormat();
const CStoreFormat& ArtFileFormat();
// The VP3 reader and writer with their own statuses (Vp3Records.h).
const IMachineFormat& Vp3FileFormat();

} // namespace QorSoftware::StitchFormats
