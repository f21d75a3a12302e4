// The pattern sequence's class section: its own settings records, then its
// items, each pattern as its own class section and each command as a data
// header with its command code.
#include <algorithm>
#include <memory>
#include <vector>

#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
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
// Sequences inside sequences are written and read no deeper than the pattern
// files allow.
using NestingGuard = SDF_NestingGuard<SequenceNesting, SDF_SPX_MAX_SEQUENCE_NESTING>;

bool isComment(const OMString& name) { return !name.str().empty() && name.str()[0] == '!'; }

// The end row that closes the element opened at the row, no later than the
// last row; -1 when the elements between do not balance before it.
int matchingEnd(XMLHelper* xml, int begin, int last)
{
    const std::vector<OMString>& rows = xml->GetXMLRows();
    OMString name;
    if (xml->DecodeRow(rows[static_cast<std::size_t>(begin)], name) != XMLHelper::ROW_BEGIN) return -1;
    int depth = 0;
    for (int r = begin + 1; r <= last; ++r) {
        OMString row;
        const int kind = xml->DecodeRow(rows[static_cast<std::size_t>(r)], row);
        if (kind == XMLHelper::ROW_BEGIN && !isComment(row)) {
            ++depth;
        } else if (kind == XMLHelper::ROW_END) {
            if (depth == 0) return row == name ? r : -1;
            --depth;
        }
    }
    return -1;
}

// The value of the row when it is a value row of the name.
bool valueRow(XMLHelper* xml, int row, const char* name, std::uint32_t& value)
{
    OMString found;
    if (xml->DecodeRow(xml->GetXMLRows()[static_cast<std::size_t>(row)], found) != XMLHelper::ROW_VALUE ||
        !(found == name))
        return false;
    value = XMLHelper::decimalInteger(xml->getRowValue().str());
    return true;
}
} // namespace

ifcSDPatternCreate* SDF_XMLParserPT003::createPattern() const
{
    ifcSDPatternSequenceFactory* factory = ifcSDPatternSequenceFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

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

bool SDF_XMLParserPT003::Deserialize(XMLHelper* xml, ifcSDPattern*& pattern)
{
    if (!xml) return false;
    NestingGuard nesting;
    if (nesting.tooDeep() || !enterSection(xml)) return false;
    const int start = xml->GetScoopeStartIndex();
    const int end = matchingEnd(xml, start, static_cast<int>(xml->GetXMLRows().size()) - 1);
    if (end < 0) return false;
    // the item count closes the sequence's own rows; the items follow it
    int itemsRow = -1;
    std::uint32_t count = 0;
    for (int r = start + 1; r < end && itemsRow < 0; ++r) {
        OMString name;
        if (valueRow(xml, r, "NumberOfItems", count)) {
            itemsRow = r;
        } else if (xml->DecodeRow(xml->GetXMLRows()[static_cast<std::size_t>(r)], name) == XMLHelper::ROW_BEGIN &&
                   !isComment(name)) {
            // a record element's rows are passed over whole
            r = matchingEnd(xml, r, end - 1);
            if (r < 0) return false;
        }
    }
    if (itemsRow < 0) return false;

    std::unique_ptr<ifcSDPatternCreate> created(createPattern());
    ifcSDPatternSequence* sequence = created ? created->GetPatternSequenceIfc() : nullptr;
    if (!sequence) return false;
    // The sequence's own records are read from its rows before the items
    // alone, so that no record of an item stands in for one it lacks.
    XMLHelper own;
    for (int r = start; r < itemsRow; ++r) own.AddRow(xml->GetXMLRows()[static_cast<std::size_t>(r)]);
    own.AddRow(OMString("</PT003>"));
    if (!own.SetScoope("PT003", 0) || !readSection(&own, created.get())) return false;
    if (!readItems(xml, itemsRow + 1, end, count, sequence)) return false;
    pattern = created.release();
    return true;
}

bool SDF_XMLParserPT003::readItems(XMLHelper* xml, int firstRow, int endRow, std::uint32_t count,
                                   ifcSDPatternSequence* sequence)
{
    const std::vector<OMString>& rows = xml->GetXMLRows();
    std::unique_ptr<SDF_XMLParser> itemParser;
    std::uint32_t read = 0;
    for (int r = firstRow; r < endRow;) {
        OMString name;
        const int kind = xml->DecodeRow(rows[static_cast<std::size_t>(r)], name);
        if (kind == XMLHelper::ROW_BEGIN && isComment(name)) {
            ++r;
            continue;
        }
        if (kind == XMLHelper::ROW_BEGIN) {
            // a pattern: its own class section, read by the parser of the class it names
            const int itemEnd = matchingEnd(xml, r, endRow - 1);
            if (itemEnd < 0 || !xml->SetScoope(name, r)) return false;
            std::uint16_t classId = 0;
            std::uint8_t version = 0;
            std::uint32_t unused = 0;
            if (!deserializeDataHeader(xml, classId, version, unused)) return false;
            if (!itemParser || itemParser->getClassId() != classId || itemParser->getVersion() != version) {
                itemParser.reset(CreateParser(classId, version));
                if (!itemParser) return false;
            }
            auto* classParser = dynamic_cast<SDF_XMLPatternParser*>(itemParser.get());
            if (classParser && !(name == classParser->elementName())) return false;
            xml->SetScoope(name, r);
            ifcSDPattern* item = nullptr;
            if (!itemParser->Deserialize(xml, item) || !item) {
                delete item;
                return false;
            }
            // a pattern the sequence refuses stays ours
            if (sequence->InsertPattern(item, sequence->GetNumberOfItems()) != 0) {
                delete item;
                return false;
            }
            r = itemEnd + 1;
        } else {
            // a command: the data header of the command class and the command's code
            std::uint32_t classId = 0, version = 0, code = 0;
            if (r + 2 >= endRow || !valueRow(xml, r, "ClassId", classId) || classId != kCommandItemClass ||
                !valueRow(xml, r + 1, "Version", version) || !valueRow(xml, r + 2, "CommandAttribute", code))
                return false;
            sequence->PushBack(getCommand(static_cast<std::uint8_t>(std::min<std::uint32_t>(code, 0xFF))));
            r += 3;
        }
        ++read;
    }
    return read == count;
}
