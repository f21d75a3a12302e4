/*
 * Reads and writes the root record: a note, a fixed-size summary, one precision byte, a 16-bit
 * child count and then the child records. The three readers share readRootInfo and differ in how
 * far they go: one stops after the summary, one collects the patterns of a single child, one
 * builds the design tree. Each child starts with a header whose class id picks the parser that
 * reads its body. The fields follow each other without markers, so the steps must run in file
 * order. Writing opens the record with a header and completes that header last, once the children
 * are in place.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC002.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_UnicodeText.h"

namespace {
// The extent, the stitch count and the colour count after the note.
constexpr std::uint32_t kSummaryBytes = 22;

// Leaves the file at the start of the child's body. A true result covers the header only: the
// parser can still be null for an id that has no class, so callers ask acceptsChild before they
// use it.
bool readChildFrame(ifcVFile* file, std::uint16_t& id, std::uint8_t& version, std::uint32_t& size,
                    std::unique_ptr<SDF_QOR3Parser>& parser)
{
    if (!SDF_QOR3Parser::deserializeDataHeader(file, id, version, size)) return false;
    parser.reset(SDF_QOR3Parser::CreateParser(id));
    return true;
}

// A precision other than SDF_QOR3_VFIXED_BITS ends the read before the count is touched, so count
// keeps the caller's value.
bool readPrecisionAndCount(ifcVFile* file, std::uint16_t& count)
{
    std::uint8_t bits = 0;
    return QOR3Read_u8(file, bits, "C002: A + 25: Vfixed bits") && bits == SDF_QOR3_VFIXED_BITS &&
           QOR3Read_u16(file, count, "C002: A + 26: Number of children");
}
} // namespace

bool SDF_QOR3ParserC002::readRootInfo(ifcVFile* file, std::uint8_t, SD_DESIGN_PROPERTIES& properties)
{
    SDF_UnicodeText note;
    // The length is tested once for the whole summary, four 4-byte extents, a 4-byte stitch count
    // and a 2-byte colour count, 22 in all, which is why the six reads below go unchecked. Nothing
    // in properties has changed when this returns false.
    if (!file || !note.DeSerialize(file) || QOR3BytesLeft(file) < kSummaryBytes) return false;
    std::int32_t maxX = 0, maxY = 0, minX = 0, minY = 0;
    std::uint32_t stitches = 0;
    std::uint16_t colours = 0;
    // The file holds both maxima before both minima, and Serialize writes them in the same order.
    QOR3Read_i32(file, maxX, "C002: A +  3: MaxX");
    QOR3Read_i32(file, maxY, "C002: A +  7: MaxY");
    QOR3Read_i32(file, minX, "C002: A + 11: MinX");
    QOR3Read_i32(file, minY, "C002: A + 15: MinY");
    QOR3Read_u32(file, stitches, "C002: A + 19: Total no of stitches");
    QOR3Read_u16(file, colours, "C002: A + 23: Total no of colours");
    properties.StaticWindow.x1 = minX;
    properties.StaticWindow.x2 = maxX;
    properties.StaticWindow.y1 = minY;
    properties.StaticWindow.y2 = maxY;
    properties.NumberOfStitches = stitches;
    properties.NumberOfColourBlocks = colours;
    return true;
}

bool SDF_QOR3ParserC002::Deserialize(ifcVFile* file, std::uint8_t version, SD_DESIGN_PROPERTIES& properties)
{
    return readRootInfo(file, version, properties);
}

bool SDF_QOR3ParserC002::Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns)
{
    SD_DESIGN_PROPERTIES scratch;
    std::uint16_t count = 0;
    // The summary goes into a scratch object because it has to be read to reach the count.
    if (!readRootInfo(file, version, scratch) || !readPrecisionAndCount(file, count) || count != 1) return false;
    std::uint16_t id = 0;
    std::uint8_t childVersion = 0;
    std::uint32_t size = 0;
    std::unique_ptr<SDF_QOR3Parser> parser;
    if (!readChildFrame(file, id, childVersion, size, parser)) return false;
    // A child that is not accepted is no error here: the call succeeds and adds no patterns. No
    // skip by size is needed, since nothing is read after the only child.
    if (!acceptsChild(id, childVersion, parser.get())) return true;
    return parser->Deserialize(file, childVersion, patterns);
}

bool SDF_QOR3ParserC002::Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    SDF_IfcQOR3PCSoftwareFileFixer* fixer = thePCSoftwareFileFixer();
    SD_DESIGN_PROPERTIES scratch;
    std::uint16_t count = 0;
    if (!file || !readRootInfo(file, version, scratch) || !readPrecisionAndCount(file, count) || !fixer) return false;
    // The fixer learns the child count before any child is read, and is reset after the loop.
    fixer->ReportRootChildren(file, count);
    // With one child the slot goes to the child's parser as it came in. With none or several it
    // first gets a new composite to gather them, so a count of 0 gives an empty composite and
    // true. The old design is deleted only once the composite exists.
    if (count != 1) {
        ifcSDCompositeDesignFactory* factory = ifcSDCompositeDesignFactory::Instance();
        ifcSDDesignCreate* composite = factory ? factory->Create() : nullptr;
        if (!composite) return false;
        delete design;
        design = composite;
    }
    bool result = true;
    for (std::uint16_t i = 0; i < count && result; ++i) {
        std::uint16_t id = 0;
        std::uint8_t childVersion = 0;
        std::uint32_t size = 0;
        std::unique_ptr<SDF_QOR3Parser> parser;
        if (!readChildFrame(file, id, childVersion, size, parser)) return false;
        // A child the root does not take is passed over by its size, so the
        // records after it are read where they begin.
        result = acceptsChild(id, childVersion, parser.get()) ? parser->Deserialize(file, childVersion, design, reference)
                                                               : QOR3Skip(file, size);
    }
    fixer->Reset();
    return result;
}

bool SDF_QOR3ParserC002::Serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    // The returned position is kept for updateSerializedDataHeader at the end; zero means the
    // header was not written.
    const std::uint32_t position = serializeDataHeader(file, SD_TYPE_ROOT, SDF_QOR3Version::GetCurrentVersion(SD_TYPE_ROOT));
    if (!position) return false;
    Rect_T<int> area;
    design->GetCoveredArea(AffineTransform(), area);
    const SD_DESIGN_PROPERTIES properties = design->GetProperties();
    // The note is written as a 16-bit zero. Each Write must report its full byte count, and the
    // first short one stops the chain.
    bool ok = file->Write(static_cast<unsigned short>(0)) == 2 && file->Write(static_cast<int>(area.x2)) == 4 &&
              file->Write(static_cast<int>(area.y2)) == 4 && file->Write(static_cast<int>(area.x1)) == 4 &&
              file->Write(static_cast<int>(area.y1)) == 4 &&
              file->Write(static_cast<unsigned int>(properties.NumberOfStitches)) == 4 &&
              file->Write(static_cast<unsigned short>(properties.NumberOfColourBlocks)) == 2 &&
              file->Write(static_cast<unsigned char>(SDF_QOR3_VFIXED_BITS)) == 1;
    if (!ok) return false;
    ifcSDCompositeDesign* composite = design->GetCompositeDesignIfc();
    // A plain composite is not stored as a record itself: its children go directly under the root.
    // A text composite, like any design that is not a composite, is stored as one child.
    if (!composite || composite->GetTextDesignIfc()) {
        std::uint16_t id = 0;
        designToClassId(design, id);
        // a character design is stored as a normal design
        if (id == SD_TYPE_FONTCHAR_EMB) id = SD_TYPE_NORMAL_DESIGN;
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(id));
        // a design no class holds cannot be saved
        if (!parser || file->Write(static_cast<unsigned short>(1)) != 2) return false;
        if (!parser->Serialize(file, design, reference)) return false;
    } else {
        const unsigned children = composite->GetNumChildren();
        // The count field has 16 bits: 65536 children would be stored as 0, so larger numbers are
        // refused before the count is written.
        if (children > 0xFFFF || file->Write(static_cast<unsigned short>(children)) != 2) return false;
        if (!serializeDesignChildren(file, design, reference)) return false;
    }
    return updateSerializedDataHeader(file, position);
}
