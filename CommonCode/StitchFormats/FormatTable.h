#pragma once
// One reader and writer per machine format, registered once in the format table
// (FormatTable.cpp). Every format but PES and VP3 is read into and written from the
// stitch store (CStitches), so those derive from CStoreFormat and supply only the
// store's part; PES and VP3 work on the design lists themselves. Adding a format is its file, defining
// its class and accessor, and one row of the table.
#include "StitchFormats/Format.h"
#include "StitchFormats/ReadWriteContracts.h"

#include <memory>
#include <string>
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
};

// A store format from its two store functions; a null writer for formats only read.
class CStoreFunctionsFormat final : public CStoreFormat {
public:
    using StoreLoad = int (*)(CStitches& store, IArchiverStream& in, const DesignDecodingSupport& support,
                              DesignInfo& info);
    using StoreSave = int (*)(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options,
                              const IHusVipCodec* codec);
    CStoreFunctionsFormat(StoreLoad load, StoreSave save, bool manufacturersFromFile = false)
        : m_load(load), m_save(save), m_manufacturersFromFile(manufacturersFromFile)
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

private:
    StoreLoad m_load;
    StoreSave m_save;
    bool m_manufacturersFromFile;
};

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
