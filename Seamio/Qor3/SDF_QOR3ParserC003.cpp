/*
 * Reads and writes the part of a normal design that follows its base record: a 16-bit count and
 * one record for each colour block. A design is read base first, because the blocks are added to
 * the design that the base step leaves in the slot. The fixer is told the design's position before
 * the blocks are read and gives back a translation that is applied after them. A separate reader
 * walks the same records only to collect patterns and builds no design.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC003.h"

#include <memory>

#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDColourBlock.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryIterator.h"
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
#include "Seamio/Qor3/SDF_IfcQOR3PCSoftwareFileFixer.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"

ifcSDDesignCreate* SDF_QOR3ParserC003::createDesign()
{
    ifcSDNormalDesignFactory* factory = ifcSDNormalDesignFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

bool SDF_QOR3ParserC003::deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    // The order is fixed by the file, and a failed base read leaves the blocks unread.
    return deserializeBase(file, version, design, reference) && deserializeColourBlocks(file, version, design, reference);
}

bool SDF_QOR3ParserC003::serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    return serializeBase(file, design, reference) && serializeColourBlocks(file, design);
}

bool SDF_QOR3ParserC003::serializeColourBlocks(ifcVFile* file, ifcSDDesign* design)
{
    if (!file || !design || !design->GetNormalDesignIfc()) return false;
    std::unique_ptr<ifcSDEmbroideryIterator> it(design->CreateEmbroideryIterator(SD_ITERATOR_MODE_FLAT));
    if (!it) return false;
    std::unique_ptr<SDF_QOR3Parser> thread(CreateParser(SD_TYPE_COLOUR_BLOCK));
    std::unique_ptr<SDF_QOR3Parser> effect(CreateParser(SD_TYPE_COLOUR_BLOCK_W_EFFECT));
    // Only the plain thread parser is required. Without an effect parser, blocks with a colour
    // effect are written as plain thread blocks.
    if (!thread) return false;
    // The iterator owns the block it hands out until it moves on: the blocks are
    // counted in one walk and written in a second, so the count is that of the
    // blocks written and a reader never runs past them.
    auto walk = [&](auto&& each) {
        // The iterator serves both walks, so each one has to go back to the first design before it
        // asks for the first block.
        it->FirstDesign(SD_DIRECTION_FORWARD);
        for (it->FirstColourBlock(SD_DIRECTION_FORWARD); !it->IsDoneColourBlock(SD_DIRECTION_FORWARD);
             it->NextColourBlock(SD_DIRECTION_FORWARD))
            if (ifcSDColourBlock* block = it->GetCurrentColourBlock())
                if (!each(block)) return false;
        return true;
    };
    unsigned count = 0;
    // Counting stops as soon as the count reaches 65536, one more than the field can hold. The
    // walk's result can be ignored because the next line tests the count itself.
    walk([&](ifcSDColourBlock*) { return ++count <= 0xFFFF; });
    if (count > 0xFFFF || file->Write(static_cast<unsigned short>(count)) != 2) return false;
    return walk([&](ifcSDColourBlock* block) {
        SDF_QOR3Parser* parser = effect && block->HasColourEffect() ? effect.get() : thread.get();
        return parser->Serialize(file, block, design);
    });
}

bool SDF_QOR3ParserC003::deserializeColourBlocks(ifcVFile* file, std::uint8_t, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    SDF_IfcQOR3PCSoftwareFileFixer* fixer = thePCSoftwareFileFixer();
    if (!file || !design || !fixer) return false;
    // This has to come before the loop, while the position is still the one read from the base
    // record.
    fixer->ReportDesignOffset(design->GetSettings().Position);
    std::uint16_t count = 0;
    if (!QOR3Read_u16(file, count, "C003: F + B + 3: Number of colour blocks")) return false;
    bool result = true;
    for (std::uint16_t i = 0; i < count && result; ++i) {
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        if (!deserializeDataHeader(file, classId, version, size)) return false;
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(classId));
        // Skipping by size keeps the next header aligned when a block's class or version is not
        // accepted; such a block does not fail the design.
        result = acceptsChild(classId, version, parser.get()) ? parser->Deserialize(file, version, design, reference)
                                                               : QOR3Skip(file, size);
    }
    // The translation is fetched after the loop, when the block readers have run. It is also
    // applied when a block failed, so the partly built design left in the slot is moved as well.
    // Recentring comes last and only with an activated fixer.
    Coordinate_T<int> translation;
    fixer->GetDesignTranslation(translation);
    design->Translate(translation.x, translation.y);
    if (fixer->IsActivated()) design->Recentre();
    return result;
}

bool SDF_QOR3ParserC003::Deserialize(ifcVFile* file, std::uint8_t, PatternList& patterns)
{
    if (!file || !skipBase(file, true)) return false;
    std::uint16_t count = 0;
    if (!QOR3Read_u16(file, count, "C003: Number of children")) return false;
    bool result = true;
    for (std::uint16_t i = 0; i < count && result; ++i) {
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        if (!deserializeDataHeader(file, classId, version, size)) return false;
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(classId));
        // A sequence is skipped even if its parser would accept it, so patterns nested inside one
        // do not reach the list.
        if (classId == SD_TYPE_SEQUENCE || !acceptsChild(classId, version, parser.get()))
            result = QOR3Skip(file, size);
        else
            result = parser->Deserialize(file, version, patterns);
    }
    return result;
}
