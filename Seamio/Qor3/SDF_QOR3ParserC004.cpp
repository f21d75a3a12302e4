/*
 * Reads and writes the parts that follow the base record of a composite design. They take one of
 * three forms: child designs with an optional shape, a run of patterns and commands, or one whole
 * pattern such as a buttonhole. When reading, the first part with a usable parser decides the
 * form, and later parts have to fit it. Child designs go straight into the caller's slot, while
 * patterns and commands are gathered in a local pattern design that is moved to the slot after the
 * last part. Writing chooses the form from the interfaces the design offers and puts a 16-bit part
 * count first.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC004.h"

#include <memory>

#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDCompositeDesign.h"
#include "Seamio/Interfaces/ifcSDCompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternDesign.h"
#include "Seamio/Interfaces/ifcSDPatternDesignFactory.h"
#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Interfaces/ifcSDPatternSequenceFactory.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Version.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"

namespace {
constexpr unsigned kSequenceItems = 0x80;
// A shape of this type is no shape.
constexpr int kNoShape = 3;

// The form of the parts being read. It stays None until a part with a usable parser arrives and is
// not changed after that. Whole stands for a buttonhole or outline pattern that is the only part.
enum class Mode { None, Designs, Sequence, Whole };

bool isDesignPart(std::uint16_t id)
{
    return id == SD_TYPE_NORMAL_DESIGN || id == SD_TYPE_SEQUENCE || id == SD_TYPE_FONTCHAR_EMB || id == SD_TYPE_EMBTEXT ||
           id == SD_TYPE_PATTERN_DESIGN || id == SD_TYPE_SHAPE;
}
// Commands count as sequence parts too, so a sequence may begin with a stop, cut or fix before its
// first pattern.
bool isSequencePart(std::uint16_t id)
{
    return id == SD_TYPE_PATTERN || id == SD_TYPE_FIX || id == SD_TYPE_STOP || id == SD_TYPE_CUT;
}
// Patterns that are a design's only part: buttonholes and outline patterns.
bool isWholePattern(std::uint16_t id)
{
    return id == SD_TYPE_BUTTONHOLE4 || id == SD_TYPE_BUTTONHOLE6 || id == SD_TYPE_OUTLINE;
}

// Frees what a pattern read left over. Callers take the pattern they keep off the list first;
// otherwise it would be deleted here while still in use.
void deleteAll(SDF_QOR3Parser::PatternList& list)
{
    for (ifcSDPattern* p : list) delete p;
    list.clear();
}

// A command is a record without a body: the class id says everything, so the header is completed
// straight after it is written. Commands other than stop and cut are stored as fix, which matches
// what convert returns on reading.
bool writeCommand(ifcVFile* file, SD_CMD_PATTERN command)
{
    const std::uint16_t id = command == SD_CMD_STOP ? SD_TYPE_STOP : command == SD_CMD_CUT ? SD_TYPE_CUT : SD_TYPE_FIX;
    const std::uint32_t at = SDF_QOR3Parser::serializeDataHeader(file, id, 0);
    return at && SDF_QOR3Parser::updateSerializedDataHeader(file, at);
}
} // namespace

SD_CMD_PATTERN SDF_QOR3ParserC004::convert(std::uint16_t classId)
{
    if (classId == SD_TYPE_STOP) return SD_CMD_STOP;
    if (classId == SD_TYPE_CUT) return SD_CMD_CUT;
    return SD_CMD_FIX;
}

ifcSDDesignCreate* SDF_QOR3ParserC004::createDesign()
{
    ifcSDCompositeDesignFactory* factory = ifcSDCompositeDesignFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

bool SDF_QOR3ParserC004::deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    return deserializeBase(file, version, design, reference) && deserializeParts(file, version, design, reference);
}

bool SDF_QOR3ParserC004::serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    return serializeBase(file, design, reference) && serializeParts(file, design, reference);
}

// Takes over the design on every path: it ends up in the slot, in the slot's composite or deleted,
// so the caller must not touch it again except through the slot. With an empty slot, a pattern
// design becomes the slot itself, while any other design is wrapped in a new composite. A second
// design can then join that composite, but is deleted with a false result if the slot holds
// something that is not a composite.
bool SDF_QOR3ParserC004::singleOrMultipleDesignHandling(ifcSDDesignCreate* design, ifcSDDesignCreate*& slot)
{
    ifcSDCompositeDesignFactory* factory = ifcSDCompositeDesignFactory::Instance();
    if (!factory || !design) {
        delete design;
        return false;
    }
    if (!slot) {
        if (design->GetPatternDesignIfc()) {
            slot = design;
            return true;
        }
        slot = factory->Create();
        if (!slot) {
            delete design;
            return false;
        }
    }
    if (ifcSDCompositeDesign* composite = slot->GetCompositeDesignIfc()) {
        composite->AddChildDesign(design);
        return true;
    }
    delete design;
    return false;
}

bool SDF_QOR3ParserC004::serializeParts(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    if (!file || !design) return false;
    ifcSDCompositeDesign* composite = design->GetCompositeDesignIfc();
    ifcSDPatternDesign* patternDesign = design->GetPatternDesignIfc();
    // A design has to offer exactly one of the two interfaces. One with both or with neither is
    // refused before anything is written.
    if (composite && !patternDesign) {
        // Without permission to embed a shape no shape parser is made, and the shape is then
        // neither counted nor written.
        std::unique_ptr<SDF_QOR3Parser> shapeParser(MayUseEmbeddedShape() ? CreateParser(SD_TYPE_SHAPE) : nullptr);
        std::unique_ptr<SDE_IfcEmbroideryShape> shape;
        if (shapeParser) {
            ifcSDEmbroideryShapeFactory* shapes = ifcSDEmbroideryShapeFactory::Instance();
            if (!shapes) return false;
            shape.reset(shapes->Create());
            ifcSDEmbroideryShape* filled = shape.get();
            ifcSDEmbroideryShape::Shape_T type{};
            if (shape) {
                composite->GetShape(filled);
                shape->GetType(type);
            }
            // Dropping the shape here keeps it out of both the count and the output below.
            if (static_cast<int>(type) == kNoShape) shape.reset();
        }
        // The shape is one more part: three children and a shape give a count of 4. The children
        // are written first and the shape last.
        const unsigned count = composite->GetNumChildren() + (shape ? 1 : 0);
        if (count > 0xFFFF || file->Write(static_cast<unsigned short>(count)) != 2) return false;
        if (!serializeDesignChildren(file, design, reference)) return false;
        // the shape is counted among the children: a failed one leaves the record unreadable
        return !shape || shapeParser->Serialize(file, static_cast<ifcSDEmbroideryShape*>(shape.get()));
    }
    if (!patternDesign || composite) return false;
    ifcSDPattern* pattern = patternDesign->GetPatternIfc();
    if (!pattern) return false;
    ifcSDPatternSequence* sequence = pattern->GetPatternSequenceIfc();
    // A pattern without a sequence is written as the only part, under the class its static
    // parameters name. The count of 1 is what lets deserializeParts accept a buttonhole or outline
    // pattern as the first part.
    if (!sequence) {
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(pattern->GetStaticParameters().sdType));
        return file->Write(static_cast<unsigned short>(1)) == 2 && parser && parser->Serialize(file, pattern);
    }
    const unsigned items = sequence->GetNumberOfItems();
    // The item count has to fit the 16-bit field, so a longer sequence is refused before any item
    // is written.
    if (items > 0xFFFF || file->Write(static_cast<unsigned short>(items)) != 2) return false;
    std::unique_ptr<ifcSDPatternIterator> it(sequence->CreatePatternIterator(kSequenceItems));
    if (!it) return false;
    std::unique_ptr<SDF_QOR3Parser> patternParser(CreateParser(SD_TYPE_PATTERN));
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->Next(SD_DIRECTION_FORWARD)) {
        ifcSDCommand* command = it->GetCommandIfc();
        ifcSDPattern* item = it->GetPatternIfc();
        if (command && !item)
            writeCommand(file, command->GetCommandType());
        else if (item && !command && patternParser)
            patternParser->Serialize(file, item);
    }
    return true;
}

bool SDF_QOR3ParserC004::deserializeParts(ifcVFile* file, std::uint8_t, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    std::uint16_t count = 0;
    if (!file || !QOR3Read_u16(file, count, "C004: A + 61: Number of parts")) return false;
    Mode mode = Mode::None;
    // These locals own what is being built until the end of the read, so an early return frees it
    // and leaves the slot without a half-built pattern design.
    std::unique_ptr<ifcSDDesignCreate> patternDesign;
    std::unique_ptr<ifcSDPatternCreate> sequencePattern;
    ifcSDPatternSequence* sequence = nullptr;
    std::unique_ptr<ifcSDPattern> wholePattern;
    bool result = true;
    for (std::uint16_t i = 0; i < count && result; ++i) {
        std::uint16_t id = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        if (!deserializeDataHeader(file, id, version, size)) return false;
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(id));
        // An unknown class or a version newer than the current one is passed over by its size and
        // does not set the mode. It still counts as a part: with a count of 2, an unknown part
        // followed by a buttonhole fails, because a whole pattern is accepted first only when the
        // count is 1.
        if (!parser || version > SDF_QOR3Version::GetCurrentVersion(id)) {
            result = QOR3Skip(file, size);
            continue;
        }
        if (mode == Mode::None) {
            if (isDesignPart(id)) {
                mode = Mode::Designs;
            } else if (isSequencePart(id) || (isWholePattern(id) && count == 1)) {
                mode = isWholePattern(id) ? Mode::Whole : Mode::Sequence;
                ifcSDPatternDesignFactory* designs = ifcSDPatternDesignFactory::Instance();
                // The pattern design is created once, when the mode is set. In sequence mode it
                // gets a pattern sequence beside it, to which the later parts are added.
                patternDesign.reset(designs ? designs->Create() : nullptr);
                if (!patternDesign || !patternDesign->GetPatternDesignIfc()) return false;
                if (mode == Mode::Sequence) {
                    ifcSDPatternSequenceFactory* sequences = ifcSDPatternSequenceFactory::Instance();
                    sequencePattern.reset(sequences ? sequences->Create() : nullptr);
                    // This pointer only looks into sequencePattern, which stays the owner, so it
                    // is valid no longer than that object lives.
                    sequence = sequencePattern ? sequencePattern->GetPatternSequenceIfc() : nullptr;
                    if (!sequence) return false;
                }
            } else {
                return false;
            }
        }
        if (mode == Mode::Designs && isDesignPart(id)) {
            // Every child gets the same slot, so designs read one after another gather in it, and
            // a child may replace what the slot points to.
            result = parser->Deserialize(file, version, design, reference);
        } else if (mode == Mode::Sequence && id == SD_TYPE_PATTERN) {
            PatternList list;
            // A read that succeeds but yields no pattern is treated as a failure. Only the first
            // pattern is kept for the sequence, and any others are deleted below.
            result = parser->Deserialize(file, version, list) && !list.empty();
            if (result) {
                patternDesign->GetPatternDesignIfc()->SetThread(list.front()->GetThread());
                sequence->PushBack(list.front());
                list.pop_front();
            }
            deleteAll(list);
        } else if (mode != Mode::Designs && isWholePattern(id)) {
            PatternList list;
            result = parser->Deserialize(file, version, list) && !list.empty();
            if (result) {
                patternDesign->GetPatternDesignIfc()->SetThread(list.front()->GetThread());
                wholePattern.reset(list.front());
                list.pop_front();
                sequencePattern.reset();
                sequence = nullptr;
            }
            deleteAll(list);
        } else if (mode == Mode::Sequence && (id == SD_TYPE_FIX || id == SD_TYPE_STOP || id == SD_TYPE_CUT)) {
            // The command's parser has no pattern to deliver, so it gets a list that is thrown
            // away; the command itself comes from the class id.
            PatternList none;
            result = parser->Deserialize(file, version, none);
            if (result) sequence->PushBack(convert(id));
        } else {
            return false;
        }
    }
    // Child designs are already in the slot, and with no usable part, as with a count of 0, there
    // is nothing to move there. Only the two pattern forms go on from here.
    if (!result || mode == Mode::Designs || mode == Mode::None) return result;

    ifcSDPatternDesign* target = patternDesign->GetPatternDesignIfc();
    // A whole pattern goes before the sequence. Releasing the pointer passes ownership to the
    // pattern design, so the local must not free it as well.
    target->SetPattern(wholePattern ? wholePattern.release() : sequencePattern.release());
    ifcSDCompositeDesign* composite = design ? design->GetCompositeDesignIfc() : nullptr;
    // An empty composite was only a holder for the base record, so the pattern design takes its
    // place in the slot and inherits its settings and transform. A composite that already has
    // children keeps them and gets the pattern design as one more child.
    if (composite && composite->GetNumChildren() == 0) {
        AffineTransform t;
        design->GetTransform(t);
        // The settings are copied, and the transform fetched, before the composite is deleted
        // below; afterwards there would be nothing left to read them from.
        const SD_DESIGN_SETTING settings = design->GetSettings();
        // the composite's linear part, transposed, without translation
        AffineTransform transposed;
        transposed.SetTransform(t.GetMatrixValue(0, 0), t.GetMatrixValue(1, 0), t.GetMatrixValue(0, 1), t.GetMatrixValue(1, 1), 0.0f, 0.0f);
        delete design;
        patternDesign->SetSetUp(settings, transposed);
        design = patternDesign.release();
    } else if (composite) {
        composite->AddChildDesign(patternDesign.release());
    }
    return true;
}

bool SDF_QOR3ParserC004::Deserialize(ifcVFile* file, std::uint8_t, PatternList& patterns)
{
    if (!file || !skipBase(file, false)) return false;
    std::uint16_t count = 0;
    if (!QOR3Read_u16(file, count, "C004: A + 61: Number of parts")) return false;
    bool result = true;
    for (std::uint16_t i = 0; i < count && result; ++i) {
        std::uint16_t id = 0;
        std::uint8_t version = 0;
        std::uint32_t size = 0;
        if (!deserializeDataHeader(file, id, version, size)) return false;
        std::unique_ptr<SDF_QOR3Parser> parser(CreateParser(id));
        // Nested composites are skipped by size even when a parser exists for them. The other
        // accepted parts all add to the same list, so it ends up in file order without regard to
        // which part a pattern came from.
        if (id == SD_TYPE_SEQUENCE || !acceptsChild(id, version, parser.get()))
            result = QOR3Skip(file, size);
        else
            result = parser->Deserialize(file, version, patterns);
    }
    return result;
}
