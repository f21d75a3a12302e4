// Pattern sequences in pattern files: the sequence's settings records, then its
// items, each a complete pattern record of its own class or a command record.
#include <memory>

#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"
#include "Seamio/Storage/SDF_NestingGuard.h"

namespace {
constexpr unsigned int kItemIteratorOptions = 0x80;

// Sequence records inside sequence records.
struct SequenceNesting;
using NestingGuard = SDF_NestingGuard<SequenceNesting, SDF_SPX_MAX_SEQUENCE_NESTING>;
} // namespace

ifcSDPatternCreate* SDF_SPxParserPT003::createPattern() const
{
    ifcSDPatternSequenceFactory* factory = ifcSDPatternSequenceFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

SDF_SPxPatternParser::Recipe SDF_SPxParserPT003::recipe() const
{
    Recipe r;
    // The record ids depend on the layout in effect at the time of the call, unlike the fixed
    // recipes of the other members. The stitch-data id stays 0, since a source of None keeps it
    // from being used.
    const bool first = layout() == 1;
    r.op = first ? SDF_SPX_CLASS_ID_OP003 : SDF_SPX_CLASS_ID_OP001;
    r.us = first ? SDF_SPX_CLASS_ID_US003 : SDF_SPX_CLASS_ID_US001;
    r.stitches = StitchSource::None;
    return r;
}

// An unknown code does not fail the read: anything above SD_CMD_CUT becomes SD_CMD_FIX.
SD_CMD_PATTERN SDF_SPxParserPT003::getCommand(std::uint8_t code)
{
    return code <= SD_CMD_CUT ? static_cast<SD_CMD_PATTERN>(code) : SD_CMD_FIX;
}

// A command outside the range is written as 0, so the record keeps its one-byte body.
std::uint8_t SDF_SPxParserPT003::getSPxCommand(SD_CMD_PATTERN command)
{
    return command >= SD_CMD_FIX && command <= SD_CMD_CUT ? static_cast<std::uint8_t>(command) : 0;
}

bool SDF_SPxParserPT003::Serialize(ifcVFile* file, ifcSDPattern* pattern)
{
    if (!file || !pattern) return false;
    // Counts this call for as long as it runs. A sequence held as an item comes back here through
    // its own parser, so the depth grows with each level and the limit stops runaway recursion.
    NestingGuard nesting;
    if (nesting.tooDeep()) return false;
    std::unique_ptr<ifcSDPattern> copy(pattern->Clone());
    ifcSDPatternSequence* sequence = copy ? copy->GetPatternSequenceIfc() : nullptr;
    if (!sequence) return false;
    // The iterator walks the items of the clone, so the clone has to outlive the loop below.
    std::unique_ptr<ifcSDPatternIterator> it(sequence->CreatePatternIterator(kItemIteratorOptions));
    if (!it) return false;
    // the count is one byte: a longer sequence would read back misparsed
    const unsigned int count = sequence->GetNumberOfItems();
    if (count > SDF_SPX_MAX_SEQUENCE_ITEMS) return false;
    const std::uint32_t sizePosition = serializeDataHeader(file, getClassId(), getVersion());
    if (!sizePosition) return false;
    // Writes the settings records of the sequence itself. The recipe has no slit size, hence the
    // -1.
    if (!writeGroups(file, pattern, copy.get(), recipe(), -1)) return false;
    if (file->Write(static_cast<unsigned char>(count)) != 1) return false;

    std::unique_ptr<SDF_SPxParser> itemParser;
    std::uint16_t itemType = 0;
    unsigned int written = 0;
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->Next(SD_DIRECTION_FORWARD)) {
        if (ifcSDPattern* item = it->GetPatternIfc()) {
            // A nested sequence is recognised by its interface and not by its static parameters,
            // so that it gets the sequence parser.
            const std::uint16_t sdType = item->GetPatternSequenceIfc() ? static_cast<std::uint16_t>(SD_TYPE_SEQUENCE)
                                                                       : item->GetStaticParameters().sdType;
            // The parser is kept while the type stays the same: items of types A, A, B, A need
            // three parsers, not four.
            if (!itemParser || sdType != itemType) {
                itemParser.reset(CreateParser(sdType));
                itemType = sdType;
                if (!itemParser) return false;
            }
            if (!itemParser->Serialize(file, item)) return false;
        } else if (ifcSDCommand* command = it->GetCommandIfc()) {
            // A command is a full record too, with its own header and size, so the reader can tell
            // it from a pattern by class id alone.
            const std::uint32_t at = serializeDataHeader(file, SDF_SPX_CLASS_ID_PT006, SDF_SPX_VERSION_PT006);
            if (!at || file->Write(getSPxCommand(command->GetCommandType())) != 1) return false;
            if (!updateSerializedDataHeader(file, at)) return false;
        } else {
            return false;
        }
        ++written;
    }
    // The count is already in the file, so an iterator that yields more or fewer items than
    // GetNumberOfItems reported has to fail the write.
    if (written != count) return false;
    return updateSerializedDataHeader(file, sizePosition);
}

bool SDF_SPxParserPT003::Deserialize(ifcVFile* file, ifcSDPattern*& pattern)
{
    if (!file) return false;
    // Applies the same depth limit as writing, so a file with deeply nested records is refused
    // before it can exhaust the stack.
    NestingGuard nesting;
    if (nesting.tooDeep()) return false;
    std::unique_ptr<ifcSDPatternCreate> created(createPattern());
    // This pointer belongs to `created` and must not be deleted separately.
    ifcSDPatternSequence* sequence = created ? created->GetPatternSequenceIfc() : nullptr;
    if (!sequence || !readGroups(file, created.get(), recipe())) return false;
    unsigned char count = 0;
    // A sequence without items is refused.
    if (file->Read(count) != 1 || count == 0) return false;

    std::unique_ptr<SDF_SPxParser> itemParser;
    for (unsigned int i = 0; i < count; ++i) {
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0, consumed = 0;
        // The header of each item is read here, because the item parser's Deserialize starts after
        // it.
        if (!deserializeDataHeader(file, classId, version, size, consumed)) return false;
        if (classId == SDF_SPX_CLASS_ID_PT006) {
            unsigned char code = 0;
            if (file->Read(code) != 1) return false;
            sequence->PushBack(getCommand(code));
            continue;
        }
        // The version is compared as well as the class, since a parser is built for one pair of
        // them.
        if (!itemParser || itemParser->getClassId() != classId || itemParser->getVersion() != version) {
            itemParser.reset(CreateParser(classId, version));
            if (!itemParser) return false;
        }
        ifcSDPattern* item = nullptr;
        if (!itemParser->Deserialize(file, item) || !item) {
            delete item;
            return false;
        }
        // a pattern the sequence refuses stays ours
        if (sequence->InsertPattern(item, sequence->GetNumberOfItems()) != 0) {
            delete item;
            return false;
        }
    }
    pattern = created.release();
    return true;
}
