#pragma once
// The VP3 reader and writer: legacy designs to and from the record tree of a VP3 file
// at a path, a C file, a memory block or a stream. One object serves one read or one
// write. Path writes go through the save transaction, so a refused or failed write
// leaves the file that was there.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/Vp3/Vp3Records.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Vp3Lib {

using DesignList = std::vector<std::shared_ptr<IDesign>>;

// What a call reads into or writes from: one design or a list, writable or not.
class CDesignHolder {
public:
    struct BadAccess {};
    CDesignHolder(IDesign& design) : m_design(&design) {}
    CDesignHolder(const IDesign& design) : m_design(const_cast<IDesign*>(&design)), m_readOnly(true) {}
    CDesignHolder(DesignList& designs) : m_designs(&designs) {}
    CDesignHolder(const DesignList& designs) : m_designs(const_cast<DesignList*>(&designs)), m_readOnly(true) {}

    IDesign* m_design = nullptr;
    DesignList* m_designs = nullptr;
    bool m_readOnly = false;
};

class CVP3ReadWrite {
public:
    CVP3ReadWrite();
    ~CVP3ReadWrite();
    CVP3ReadWrite(const CVP3ReadWrite&) = delete;
    CVP3ReadWrite& operator=(const CVP3ReadWrite&) = delete;

    unsigned ReadFromFile(const CDesignHolder& holder, std::FILE* file, const PointI& offset, bool adjust);
    unsigned ReadFromFile(const CDesignHolder& holder, const wchar_t* path, const PointI& offset, bool adjust);
    unsigned ReadFromMemory(const CDesignHolder& holder, const void* data, unsigned long size, const PointI& offset,
                            bool adjust);
    unsigned ReadFromStream(const CDesignHolder& holder, IArchiverStream& stream, const PointI& offset, bool adjust);

    unsigned WriteToFile(const CDesignHolder& holder, std::FILE* file, const PointI& offset, bool adjust);
    // Nothing is written unless the whole file could be made; 1 when it could not be put
    // in place.
    unsigned WriteToFile(const CDesignHolder& holder, const wchar_t* path, const PointI& offset, bool adjust);
    // On 0 a malloc'ed block the caller frees; else data and size are untouched.
    unsigned WriteToMemory(const CDesignHolder& holder, void*& data, unsigned long& size, const PointI& offset,
                           bool adjust);
    // On 0 the bytes replace out; else out is untouched.
    unsigned WriteToBytes(const CDesignHolder& holder, std::vector<std::uint8_t>& out, const PointI& offset,
                          bool adjust);
    unsigned WriteToStream(const CDesignHolder& holder, IArchiverStream& stream, const PointI& offset, bool adjust);

    // The whole file: header, producer and root.
    unsigned SerializeRead(CVp3Input& in);
    void SerializeWrite(ByteWriter& out) const;

    static constexpr const char* m_strQOR = "%qor%";
    static constexpr int m_nQOR = 5;

    std::uint8_t m_nReserved = 0;
    std::wstring m_strProducer;
    std::unique_ptr<CPatternCompositeRoot> m_pRoot;
    // Set before writing. After a read: 1 when the file held version-1 colour blocks.
    std::optional<Vp3Version> m_version;
    // Set before writing, one per design. After a read: the hoop side of each design
    // read, so that writing them again keeps their positions.
    std::vector<HoopSide> m_hoopSides;

private:
    unsigned ReadImpl(const CDesignHolder& holder, ByteReader& bytes, const PointI& offset, bool adjust);
    unsigned ReadFromStreamImpl(IDesign& design, ByteReader& bytes, const PointI* offset, bool adjust);
    unsigned ReadFromStreamImpl(DesignList& designs, ByteReader& bytes, const PointI* offset, bool adjust);
    unsigned WriteImpl(const CDesignHolder& holder, ByteWriter& out, const PointI& offset, bool adjust);
    unsigned WriteToStreamImpl(const IDesign& design, ByteWriter& out, const PointI* offset, bool adjust);
    unsigned WriteToStreamImpl(const DesignList& designs, ByteWriter& out, const PointI* offset, bool adjust);
    void NoteReadLayout();
};

// One design from a path (C file name), or null on any result but 0.
CSimpleDesign* Load(const char* path);
// True when the file was written.
bool Save(const char* path, const IDesign& design, Vp3Version version);

} // namespace QorSoftware::Vp3Lib
