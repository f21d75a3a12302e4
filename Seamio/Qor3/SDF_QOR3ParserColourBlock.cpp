/*
 * Writes one colour block as a framed record and builds a block from the body of such a record.
 * Both directions take the fields in the same order, with the thread or effect left to the
 * subclass's hooks. While reading, the offset and a lone stitch chunk are reported to the file
 * fixer, and the translation it then returns is added to the offset, so the reports come before
 * the block is placed. The block joins the normal design as the last step, after all reads have
 * succeeded.
 */
#include "Seamio/Qor3/SDF_QOR3ParserColourBlock.h"

#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/Interfaces/ifcSDColourBlockCreate.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/ifcVFile.h"

bool SDF_QOR3ParserColourBlock::Serialize(ifcVFile* file, ifcSDColourBlock* block, ifcSDDesign* design)
{
    if (!file || !block) return false;
    const std::uint32_t position = serializeDataHeader(file, getClassId(), SDF_QOR3Version::GetCurrentVersion(getClassId()));
    if (!position) return false;
    SD_DESIGN_PROPERTIES properties = block->GetProperties();
    const Coordinate_T<int> offset = block->GetOffset();
    if (file->Write(static_cast<int>(offset.x)) != 4 || file->Write(static_cast<int>(offset.y)) != 4) return false;
    if (!serializeThreadOrEffect(file, block)) return false;
    // The end point from the start, in the design's own frame.
    Coordinate_T<int> end(EndPositionOf(properties).x - StartPositionOf(properties).x,
                          EndPositionOf(properties).y - StartPositionOf(properties).y);
    // Without a design there is no transform to undo: a start of (10, 5) and an end of (40, 25) go
    // out as (30, 20).
    if (design) {
        AffineTransform t;
        AffineTransform inverse;
        design->GetTransform(t);
        t.CreateInverse(inverse);
        inverse.TransformVector(end);
    }
    if (file->Write(static_cast<int>(end.x)) != 4 || file->Write(static_cast<int>(end.y)) != 4) return false;
    SD_STITCH_DATA data = block->GetStitchdata(SD_STITCH_DATA_DESIGN);
    if (data.containerType == SD_STITCH_DATA_NONE) data = block->GetStitchdata(SD_STITCH_DATA_COMMON);
    // The zero byte tells the reader that no second chunk follows, whichever of the two forms was
    // written.
    if (!serializeStitchData(file, data) || file->Write(static_cast<unsigned char>(0)) != 1) return false;
    return updateSerializedDataHeader(file, position);
}

bool SDF_QOR3ParserColourBlock::readChunk(ifcVFile* file, std::uint8_t version, SD_STITCH_DATA& data,
                                          std::unique_ptr<unsigned char[]>& bytes)
{
    // The size is checked against what is left in the file before it is used for an allocation.
    if (!deserializeStitchData(file, version, data) || data.size > QOR3BytesLeft(file)) return false;
    bytes.reset(new unsigned char[data.size]);
    if (file->Read(bytes.get(), data.size) != data.size) return false;
    // data borrows the buffer; bytes stays the owner until the caller releases it.
    data.data = bytes.get();
    return true;
}

bool SDF_QOR3ParserColourBlock::Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign*)
{
    ifcSDNormalDesignCreate* normal = design ? design->GetNormalDesignCreateIfc() : nullptr;
    SDF_IfcQOR3PCSoftwareFileFixer* fixer = thePCSoftwareFileFixer();
    if (!file || !normal || !fixer) return false;
    // Owned here until AddColourBlock, so an early return destroys the half-read block.
    std::unique_ptr<ifcSDColourBlock> made(normal->CreateColourBlock());
    auto* block = dynamic_cast<ifcSDColourBlockCreate*>(made.get());
    if (!block) return false;

    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!QOR3Read_i32(file, x, "colour block: 1: Offset from parent, X") ||
        !QOR3Read_i32(file, y, "colour block: 5: Offset from parent, Y"))
        return false;
    const Coordinate_T<int> offset(x, y);
    fixer->ReportColourBlockOffset(offset);
    if (!deserializeThreadOrEffect(file, version, block)) return false;
    // Both end coordinates land in one variable and are dropped; reading them moves the file on to
    // the stitch data.
    std::int32_t end = 0;
    if (!QOR3Read_i32(file, end, "colour block: G + 0: End offset, X") ||
        !QOR3Read_i32(file, end, "colour block: G + 4: End offset, Y"))
        return false;
    SD_STITCH_DATA first;
    std::unique_ptr<unsigned char[]> firstBytes;
    if (!readChunk(file, version, first, firstBytes)) return false;
    std::uint8_t flag = 0;
    if (!QOR3Read_u8(file, flag, "colour block: second stitch data")) return false;
    if (flag == 0) {
        fixer->ReportColourBlockStitchData(first);
        block->AddStitchData(first, SD_STITCH_DATA_COMMON);
        firstBytes.release();
    } else if (flag == 1) {
        // With two chunks the first is the design form and the second the common one. Both are
        // read before either is added, so a failed second read still frees the first buffer.
        SD_STITCH_DATA second;
        std::unique_ptr<unsigned char[]> secondBytes;
        if (!readChunk(file, version, second, secondBytes)) return false;
        block->AddStitchData(first, SD_STITCH_DATA_DESIGN);
        firstBytes.release();
        block->AddStitchData(second, SD_STITCH_DATA_COMMON);
        secondBytes.release();
    } else {
        return false;
    }
    // An offset of (100, 50) with a translation of (-20, 10) places the block at (80, 60).
    Coordinate_T<int> translation;
    fixer->GetColourBlockTranslation(translation);
    block->SetOffset(Coordinate_T<int>(offset.x + translation.x, offset.y + translation.y));
    normal->AddColourBlock(made.release());
    return true;
}
