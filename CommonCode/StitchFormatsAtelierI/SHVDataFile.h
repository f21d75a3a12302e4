#pragma once
// One design slot of a machine menu: a legacy stitch list with its display name, moved
// between SHV files on the medium, design files of the host, in-memory designs and other
// slots; designs from outside are fitted to the machine's sewing field.
#include "StitchFormatsAtelierI/DMVObject.h"
#include "StitchList/SimpleDesign.h"

#include <string>
#include <vector>

namespace QorSoftware::AtelierI {

class CDMVSHVDataFile : public CDMVObject {
public:
    struct HoopSize {
        std::int32_t width;
        std::int32_t height;
    };
    // The sewing field in 0.1 mm.
    static constexpr HoopSize m_HoopSize{1500, 3600};

    explicit CDMVSHVDataFile(CDMVObject* parent = nullptr);

    // Reads the SHV file of that name from the slot's menu folder.
    int ReadFrom(const std::wstring& fileName, int threadManufacturer) override;
    // Writes through a save transaction: 1 only when the file is complete on disk; a
    // failure leaves an older file there as it was.
    int WriteTo(const std::wstring& path) override;
    int SaveFile(const std::wstring& path) override;
    int OpenFile(const std::wstring& path, unsigned& index, int threadManufacturer) override;
    int LoadFromDesign(const IDesign& design, const std::wstring& name);
    // The byte form of a slot: the name's UTF-8 byte count (4 bytes, least significant
    // first), those bytes, then the design as a VP3 stream up to the end of the stream.
    // Storing answers 0 when the slot has no design the VP3 writer can write.
    int SerializeObj(CBaseArchiver& archiver) override;
    // A copy goes through the byte form, so it is fitted to the sewing field like any
    // design from outside, and is refused (4) when the floppy has no room for it.
    int InitFrom(const std::vector<CDMVObject*>& sources) override;
    bool CanInitFrom(const std::vector<CDMVObject*>& sources) const override;
    int InitFrom(const CDMVObject& source) override;
    int InitFrom(const CDMVSHVDataFile& source);
    void DeleteData() override;

    void RotateDesign();
    unsigned GetUsedSpace() const;
    void RWHelpCalculateFontScale(double& width, double& height) const;
    static std::wstring GetShortFilename(const std::wstring& name, int length);

    const CSimpleDesign& Design() const { return m_design; }

private:
    // 1 when the design fits (turned if need be), 2 when it does not (the slot is emptied).
    int FitToSewingField();
    void BoundingSize(std::int32_t& width, std::int32_t& height) const;
    int Save(const std::wstring& path, const std::wstring& designName);
    int Store(CBaseArchiver& archiver) const;
    int Load(CBaseArchiver& archiver);
    // Hides the long travel the machine need not show, then fits the design.
    int TakeIn();

    CSimpleDesign m_design;
};

} // namespace QorSoftware::AtelierI
