// The pattern sequence's class section: its own settings records, then its
// items, each pattern as its own class section and each command as a data
// header with its command code.
#include <memory>

#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"
#include "Seamio/Storage/SDF_NestingGuard.h"
#include "Seamio/Xml/SDF_XMLPatternParsers.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
constexpr std::uint16_t kCommandItemClass = 0x0706;
constexpr std::uint8_t kCommandItemVersion = 1;
// The pattern iterator of a sequence's items as stored.
constexpr unsigned int kItemsAsStored = 0x80;
struct SequenceNesting;
// Sequences inside sequences are written no deeper than the pattern files allow.
using NestingGuard = SDF_NestingGuard<SequenceNesting, SDF_SPX_MAX_SEQUENCE_NESTING>;
} // namespace

SDF_XMLPatternParser::Recipe SDF_XMLParserPT003::recipe() const
{
    Recipe r = plainRecipe("PT003", &SDF_XMLParser::serializeOP003, &SDF_XMLParser::serializeUS003, Stitches::None);
    r.op2 = &SDF_XMLParser::serializeOP001;
    r.us2 = &SDF_XMLParser::serializeUS001;
    return r;
}

bool SDF_XMLParserPT003::check(ifcSDPattern*, ifcSDPattern* working) { return working->GetPatternSequenceIfc() != nullptr; }

std::uint8_t SDF_XMLParserPT003::getSPxCommand(SD_CMD_PATTERN command)
{
    return command == SD_CMD_FIX || command == SD_CMD_STOP || command == SD_CMD_CUT ? static_cast<std::uint8_t>(command)
                                                                                    : 0;
}

SD_CMD_PATTERN SDF_XMLParserPT003::getCommand(std::uint8_t code)
{
    return code <= SD_CMD_CUT ? static_cast<SD_CMD_PATTERN>(code) : SD_CMD_FIX;
}

bool SDF_XMLParserPT003::writeAfterRecords(XMLHelper* xml, ifcSDPattern* working)
{
    NestingGuard nesting;
    if (nesting.tooDeep()) return false;
    ifcSDPatternSequence* sequence = working->GetPatternSequenceIfc();
    std::unique_ptr<ifcSDPatternIterator> items(sequence ? sequence->CreatePatternIterator(kItemsAsStored) : nullptr);
    if (!items) return false;
    xml->Comment("===== Sequence =====");
    // the whole count: the text has no width limit
    xml->WriteLong("NumberOfItems", sequence->GetNumberOfItems());
    std::unique_ptr<SDF_XMLParser> itemParser;
    std::uint16_t itemType = 0;
    for (items->First(SD_DIRECTION_FORWARD); !items->IsDone(SD_DIRECTION_FORWARD); items->Next(SD_DIRECTION_FORWARD)) {
        ifcSDPattern* item = items->GetPatternIfc();
        ifcSDCommand* command = items->GetCommandIfc();
        if (item) {
            const std::uint16_t sdType = item->GetStaticParameters().sdType;
            // consecutive items of one kind share one parser
            if (!itemParser || sdType != itemType) {
                itemParser.reset(CreateParser(sdType));
                itemType = sdType;
                if (!itemParser) return false;
            }
            if (!itemParser->Serialize(xml, item)) return false;
        } else if (command) {
            serializeDataHeader(xml, kCommandItemClass, kCommandItemVersion);
            xml->WriteInt("CommandAttribute", getSPxCommand(command->GetCommandType()));
        } else {
            return false;
        }
    }
    return true;
}
