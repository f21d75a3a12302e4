// The node registry's text commands: a node named by its id is inspected or
// driven by a command word and its arguments, and answers in text.
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Seamio/DesignElements/SDE_ColourBlockBase.h"
#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDDesignOptions.h"
#include "Seamio/Interfaces/SDDesignProperties.h"
#include "Seamio/Interfaces/ifcSDCuttingNeedleTechniqueColourBlock.h"
// The colour-effect commands.
#include "Seamio/Interfaces/QORColourEffect.h"
#include "Seamio/Interfaces/ifcSDColourEffect.h"
#include "Seamio/Interfaces/ifcSDColourEffectFactory.h"
#include "Seamio/Interfaces/ifcSDEditSelection.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShapeFactory.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"
// The file manager the appliqué command loads through.
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

namespace {

// Each answer ends in a newline, so a handler can append it to whatever text it has gathered so
// far, and a help text that follows starts on a fresh line.
const char* const kOK = "OK\n";
const char* const kNotEnoughArguments = "invalid argument(s)\n";
const char* const kInvalidNodeId = "node: invalid ID\n";
const char* const kUnsupportedFunction = "function: un-supported\n";
const char* const kUnsupportedNodeType = "node: un-supported type\n";
const char* const kInvalidDesign = "design: NULL\n";
const char* const kNoExtendedInterface = "design: extended IFC NULL\n";
const char* const kInvalidSubCommand = "invalid sub command\n";
const char* const kInvalidColourBlock = "colour block: NULL\n";
// A design no composite owns is the caller's: it is not destroyed here.
const char* const kNotOwned = "design: not owned by a composite design\n";

// These lines only inform the reader of a help text; the handlers test the kind of their node
// themselves.
const char* const kDesignKind = "Design Function (i.e. <nodeID> should be a Design).";
const char* const kColourBlockKind = "Colour Block Function (i.e. <nodeID> should be a Colour Block).";
const char* const kGenericKind = "Generic Function (i.e. <nodeID> could be e.g. a Design).";

// Half the side of the square basting frame the command lays.
constexpr int kBastingFrame = 60000;

// What one run of a command works on. CallNodeFunction asks the node for each of its faces once
// and stores the answers, so the pointers that don't fit the node's kind are null and a handler
// has to test the one it needs. The output is a reference to the caller's text, which already
// holds the command word and a colon when the handler starts.
struct Call {
    SDE_NodeDB& db;
    SDE_Design* design;
    SDE_IfcColourBlock* colourBlock;
    ifcSDEditSelection* selection;
    SDE_IfcNode* node;
    std::vector<std::string> const& arguments;
    std::string& output;
    // Word 0 is the command word itself, so the first real argument is arg(1). The index is not
    // checked: the command's minimum, or a size test in the handler, must cover it first.
    std::string const& arg(std::size_t i) const { return arguments[i]; }
};

// Case is ignored, so "TRUE" and "true" mean the same.
bool same(std::string const& a, const char* b) { return OMString(a).CompareNoCase(b) == 0; }

// As atoi reads a number, without the locale: leading blanks, a sign, digits;
// a number past the int range stops at its edge.
int readInt(std::string const& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // One sign at most is consumed, and only a minus sets the flag; a second sign ends the number
    // before it starts, which gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after every digit keeps the next multiplication far inside long long, however
        // many digits follow. The limit is one above the int maximum so that -2147483648 can still
        // be reached: "-99999999999" gives -2147483648, while "99999999999" is cut to 2147483647
        // below. Reading stops at the first non-digit, so "12ab" gives 12 and "ab" gives 0.
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) value = 2147483647LL;
    return static_cast<int>(value);
}

// As atof reads a number, without the locale: leading blanks, then the
// longest number; 0 when there is none.
float readFloat(std::string const& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // before it is called.
    if (i < text.size() && text[i] == '+') ++i;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    // Text after the number is ignored, so "1.5x" gives 1.5. A number outside the float range also
    // sets the error and comes back as 0.
    return error == std::errc() ? value : 0.0f;
}

// "%.4u" and "%.4i": at least four digits.
std::string padded(long long value)
{
    // Twenty digits are the most an unsigned 64-bit number needs, so to_chars can't run out of
    // room here.
    char digits[24];
    // The sign is removed in unsigned arithmetic, because negating the lowest long long would
    // overflow. The padding then counts digits alone and the minus goes in front: 7 becomes
    // "0007", -7 becomes "-0007", and 12345 stays as it is.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    std::string text(digits, end);
    if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

std::string help(std::string const& word, std::string const& form, std::string const& description, const char* kind,
                 std::vector<std::string> const& notes = {})
{
    // The 23 blanks are the length of "[ sdendb nf <nodeID> ] ", which puts the plus signs right
    // above and below the bars around the word. The dashes cover the word and one blank on each
    // side, so "Delete" gets 8 of them. A change to that prefix must change the 23 as well.
    const std::string rule = std::string(23, ' ') + "+" + std::string(word.size() + 2, '-') + "+";
    std::string text = "\n" + description + "\n" + kind + "\nSupports:\n" + rule + "\n";
    text += "[ sdendb nf <nodeID> ] | " + word + " |" + (form.empty() ? "" : " " + form) + "\n";
    text += rule + "\n";
    for (std::string const& note : notes) text += note + "\n";
    text += "The actual command (i.e. the \"boxed\" word) may be abbreviated.\n";
    return text;
}

// Appends a short description without brackets or a line end, which the callers add. The faces are
// tried in the order design, colour block, selection, shape, and the first that answers decides; a
// node with none of them adds nothing.
void appendNodeType(SDE_IfcNode* node, std::string& text)
{
    if (SDE_Design* design = node->GetNodeDesignIfc()) {
        text += "Design: ";
        if (design->GetNormalDesignIfc()) {
            text += "Normal";
        } else if (design->GetCompositeDesignIfc()) {
            text += "Composite";
        } else if (design->GetPatternDesignIfc()) {
            text += "Pattern";
        } else if (design->GetBastingDesignIfc()) {
            text += "Basting";
        } else {
            text += "---";
        }
    } else if (SDE_IfcColourBlock* block = node->GetNodeColourBlockIfc()) {
        text += "Colour Block: ";
        ifcSDCuttingNeedleTechniqueColourBlock* technique = block->GetCuttingNeedleTechniqueColourBlockIfc();
        if (!technique) {
            text += "---";
        } else {
            // Starts as zero, so the lookup below has a defined value to test whatever GetType
            // does with it.
            SD_CUTTING_NEEDLE_TECHNIQUE_TYPE type {};
            technique->GetType(type);
            // Indexed by technique type: type 0 prints "2", 1 prints "3", 2 prints "4" and 3
            // prints "1". The CuttingNeedleTechnique command accepts the same needle numbers and
            // maps them back, so the two tables must be changed together.
            static const char* const needles[] = {"2", "3", "4", "1"};
            text += "Cutwork Needle Technique <";
            // A type outside the table is not looked up, and the angle brackets are then left
            // empty.
            if (type >= 0 && type <= 3) text += needles[type];
            text += ">";
        }
    } else if (node->GetNodeSelectionIfc()) {
        text += "Selection: ---";
    } else if (SDE_IfcEmbroideryShape* shape = node->GetNodeEmbroideryShapeIfc()) {
        OMString name;
        shape->GetName(name);
        text += "Embroidery Shape: ";
        text += name.GetBuffer();
    }
}

void appendProperties(SD_DESIGN_PROPERTIES const& p, std::string& text)
{
    // The bracket stays open on purpose: each item that follows first closes the one before it,
    // and the last line of the function closes the final one. With 120 stitches the text begins
    // "[Properties]", then "NumberOfStitches [0120]" on the next line.
    text += "[Properties";
    const std::pair<const char*, unsigned long long> items[] = {
        {"NumberOfStitches", p.NumberOfStitches},
        {"NumberOfStitchesInBasting", p.NumberOfStitchesInBasting},
        {"NumberOfColourBlocks", p.NumberOfColourBlocks},
        {"NumberOfComposites", p.NumberOfComposites},
        {"NumberOfNormals", p.NumberOfNormals},
        {"NumberOfTexts", p.NumberOfTexts},
        {"NumberOfPatterns", p.NumberOfPatterns},
        {"NumberOfPatternsButtonHole", p.NumberOfPatternsButtonHole},
        {"NumberOfPatternsSequence", p.NumberOfPatternsSequence},
        {"TheoreticalThreadLength", p.TheoreticalThreadLength},
        {"MaxTreeDepth", p.MaxTreeDepth},
    };
    for (auto const& [name, value] : items) text += std::string("]\n") + name + " [" + padded(static_cast<long long>(value));
    // Follows the same scheme as the items: it closes the bracket left open before it and leaves
    // its own Y2 bracket open. A section added after the windows has to start with a closing
    // bracket too.
    auto window = [&text](const char* name, Rect_T<int> const& r) {
        text += std::string("]\n[") + name + "]\nX1 [" + padded(r.x1) + "] X2 [" + padded(r.x2) + "]\nY1 [" +
                padded(r.y1) + "] Y2 [" + padded(r.y2);
    };
    window("BoundaryWindow", p.BoundaryWindow);
    window("StaticWindow", p.StaticWindow);
    text += "]\n";
}

// Writes one design and, by recursion, what lies below it. Only the root call asks for the id,
// since a parent has already printed the id of each child before descending. A child at depth 0
// appears as "+---0007 (Normal Design)", and its colour blocks one level down are indented by four
// blanks.
void appendTree(SDE_NodeDB& db, SDE_Design* design, bool withId, unsigned int depth, std::string& text)
{
    // An id the registry has no design for ends here, so its line in the tree shows the number
    // alone.
    if (!design) return;
    if (withId) text += padded(design->GetNodeId());
    const std::string indent(4 * static_cast<std::size_t>(depth), ' ');
    if (design->GetNormalDesignIfc()) {
        text += " (Normal Design)";
    } else if (design->GetCompositeDesignIfc()) {
        text += " (Composite Design)";
        std::vector<unsigned short> ids;
        design->GetDesigns(static_cast<SD_ITERATOR_MODE>(0), ids);
        for (unsigned short id : ids) {
            text += "\n" + indent + "+---" + padded(id);
            appendTree(db, db.getDesignFromNodeID(id), false, depth + 1, text);
        }
        // A composite lists its child designs and stops; the colour blocks are listed below the
        // designs that hold them, not a second time here.
        return;
    } else if (design->GetPatternDesignIfc()) {
        text += " (Pattern Design)";
    } else if (design->GetBastingDesignIfc()) {
        text += " (Basting Design)";
    } else {
        text += "---";
        // A design of no known kind is marked and its colour blocks are not asked for.
        return;
    }
    std::list<unsigned short> ids;
    design->GetColourBlocks(ids);
    for (unsigned short id : ids) text += "\n" + indent + "+---" + padded(id) + " (Colour Block)";
}

// A command word, its short form, the least number of words, its help, its handler.
struct Command {
    const char* word;
    // Null for a command that answers to its full word only, such as Recentre, Delete or Position.
    const char* shortForm;
    // Counts the command word too: GenerateSpiroDesign has 5, its own word and four numbers.
    std::size_t minimum;
    // Appended to the answer when too few words were given; empty for the commands that have no
    // help.
    std::string helpText;
    std::function<void(Call&)> run;
};

// Must pass before the handler runs, because Call::arg does not check its index. CallNodeFunction
// has already refused an empty list, so a command with a minimum of 1 gets through here, and a
// handler with optional words then has to test the size itself.
bool enough(Call& c, Command const& command)
{
    if (c.arguments.size() >= command.minimum) return true;
    c.output += kNotEnoughArguments;
    c.output += command.helpText;
    return false;
}

// Writes the error text itself when the design is null or of another kind, so a caller that gets
// null just returns without adding an answer of its own.
SDE_CompositeDesign* compositeOf(Call& c)
{
    SDE_CompositeDesign* composite = c.design ? dynamic_cast<SDE_CompositeDesign*>(c.design) : nullptr;
    if (!composite) c.output += kNoExtendedInterface;
    return composite;
}

// Replaces the output instead of appending to it, so the command word that CallNodeFunction put
// there does not appear. A basic answer for normal design 12 reads "[0012][Design: Normal]"
// followed by OK. The bracket after the type is closed differently in the two forms: the detailed
// one carries on with the offset first.
void nodeInformation(Call& c, bool detailed)
{
    std::string text = "[";
    if (c.colourBlock) {
        text += padded(c.colourBlock->GetNodeId()) + "][";
        appendNodeType(c.node, text);
        if (detailed) {
            const Coordinate_T<int> offset = c.colourBlock->GetOffset();
            text += "]\n[Offset]\nX [" + padded(offset.x) + "] Y [" + padded(offset.y);
            // A colour block without an owning design is still reported, just without the owner
            // line.
            if (ifcSDDesign* owner = c.colourBlock->GetOwningDesign()) {
                text += "]\nOwner ID [" + padded(owner->GetNodeId()) + "]\n";
            } else {
                text += "]\n";
            }
            appendProperties(c.colourBlock->GetProperties(), text);
        } else {
            text += "]\n";
        }
    } else if (c.design || c.selection) {
        // A selection has no id printed of its own: the id and the properties are those of the
        // design it selects, or 0000 and no properties when it has none. The type still comes from
        // the node.
        ifcSDDesign* shown = c.design ? c.design : c.selection->GetDesignIfc();
        text += padded(shown ? shown->GetNodeId() : 0) + "][";
        appendNodeType(c.node, text);
        text += "]\n";
        if (detailed && shown) appendProperties(shown->GetProperties(), text);
    } else {
        c.output = text + kUnsupportedNodeType;
        return;
    }
    c.output = text + kOK;
}

// Alters a composite's alignment on a working copy: the current shape is read into a new empty
// shape, the given change is applied to that, and the result is set as a whole. Settings the
// change doesn't touch are thus carried over from the shape that was read.
void setAlignment(Call& c, std::function<void(SDE_IfcEmbroideryShape&)> const& change)
{
    ifcSDEmbroideryShapeFactory* factory = ifcSDEmbroideryShapeFactory::Instance();
    // The working shape belongs to this function and is freed on every way out, also after
    // SetShape has been given the pointer.
    std::unique_ptr<SDE_IfcEmbroideryShape> working(factory ? factory->Create() : nullptr);
    SDE_CompositeDesign* composite = c.design ? dynamic_cast<SDE_CompositeDesign*>(c.design) : nullptr;
    if (!working || !composite) {
        c.output += kNoExtendedInterface;
        return;
    }
    ifcSDEmbroideryShape* into = working.get();
    // This has to come before the change; otherwise the new shape would go back with nothing but
    // the changed setting in it.
    composite->GetShape(into);
    change(*working);
    composite->SetShape(working.get());
    c.output += kOK;
}

// Serves both Visible and Pricked. The current options are fetched first and written back whole,
// so switching one leaves the others as they were.
void userOption(Call& c, bool visible)
{
    if (!c.colourBlock) {
        c.output += kInvalidColourBlock;
        return;
    }
    SD_DESIGN_OPTIONS options;
    c.colourBlock->GetUserOptions(options);
    // Any word other than "true" switches the option off, so "1" and "yes" do too.
    const unsigned char on = same(c.arg(1), "true") ? 1 : 0;
    (visible ? options.Visible : options.Pricked) = on;
    c.colourBlock->SetUserOptions(options);
    c.output += kOK;
}


// The colour-effect commands work on a clone of the block's effect, given back
// to the block only when the change succeeded.
const char* const kNoEffectClone = "colour effect: clone NULL\n";
const char* const kNoEffect = "colour effect: NULL\n";
const char* const kNoNativeEffect = "native colour effect: NULL\n";
const char* const kNoScheme = "colour scheme: not able to obtain container\n";
const char* const kSchemeNotSet = "colour scheme: not able to set container\n";
const char* const kPointOutside = "colour scheme: point outside range\n";
const char* const kNoFactory = "colour effect: factory NULL\n";
using SchemePoints = std::vector<QORColourEffect::COLOUR_SCHEME_CP>;

// At least three digits, sign in front: 7 becomes "007" and -7 becomes "-007". Used for the
// position and colour values of control points, where the counts and indices use the four-digit
// form.
std::string padded3(long long value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Runs a change on a private copy of the block's effect. The change writes its own answer and
// returns true when the copy should replace the effect; on false the copy is dropped and the block
// keeps what it had. Commands that only read return false for that reason.
void onEffectClone(Call& c, std::function<bool(QORColourEffect&)> const& change)
{
    if (!c.colourBlock) {
        c.output += kInvalidColourBlock;
        return;
    }
    std::unique_ptr<ifcSDColourEffect> clone(c.colourBlock->CreateColourEffectClone());
    if (!clone) {
        c.output += kNoEffectClone;
        return;
    }
    // The native effect is reached through the clone and is used only while the clone lives, which
    // is until this function returns.
    QORColourEffect* native = clone->GetNativeColourEffect();
    if (!native) {
        c.output += kNoNativeEffect;
        return;
    }
    // The clone is still owned here and is freed right after this call.
    if (change(*native)) c.colourBlock->SetColourEffect(clone.get());
}

void printSchemes(Call& c)
{
    onEffectClone(c, [&](QORColourEffect& native) {
        SchemePoints points;
        // Becomes the first index the effect has no scheme for, since GetColourScheme answers 0 on
        // success. If schemes 0 and 1 are there and 2 is not, the count is 2 and the lines [0000]
        // and [0001] follow.
        unsigned int count = 0;
        // A bound on the count keeps an effect that never fails from looping.
        while (count < 10000 && native.GetColourScheme(count, points) == 0) ++count;
        c.output += "schemes [" + padded(count) + "]\n";
        for (unsigned int i = 0; i < count; ++i) c.output += "[" + padded(i) + "][Scheme: ---]\n";
        c.output += kOK;
        // Nothing was changed, so the clone is not given back.
        return false;
    });
}

void controlPoints(Call& c)
{
    onEffectClone(c, [&](QORColourEffect& native) {
        // The table gives this command a minimum of 1, so the words are counted here, and again in
        // each sub-command that needs more.
        if (c.arguments.size() < 3) {
            c.output += kNotEnoughArguments;
            return false;
        }
        // A negative number turns into a very large index, -1 into 4294967295, and the result of
        // GetColourScheme then decides what happens.
        const unsigned int scheme = static_cast<unsigned int>(readInt(c.arg(1)));
        SchemePoints points;
        if (native.GetColourScheme(scheme, points) != 0) {
            c.output += kNoScheme;
            return false;
        }
        std::string const& sub = c.arg(2);
        if (same(sub, "getcp")) {
            c.output += "ControlPoints [" + padded(static_cast<long long>(points.size())) + "]\n";
            for (std::size_t i = 0; i < points.size(); ++i) {
                QORColourEffect::COLOUR_SCHEME_CP const& p = points[i];
                c.output += "[" + padded(static_cast<long long>(i)) + "][ControlPoint: " + padded3(p.position) + " " +
                            padded3(p.c1) + " " + padded3(p.c2) + " " + padded3(p.c3) + "]\n";
            }
            c.output += kOK;
            // Reading the points leaves the block's effect alone.
            return false;
        }
        if (same(sub, "nocp")) {
            if (c.arguments.size() < 4) {
                c.output += kNotEnoughArguments;
                return false;
            }
            // A count outside 0 .. size, or growing an empty scheme, has no
            // sound meaning: refused.
            const int count = readInt(c.arg(3));
            // The new count may be larger than the present one. Growing repeats the last point,
            // and an empty scheme has no last point to repeat, so only 0 is accepted for it.
            if (count < 0 || (points.empty() && count > 0)) {
                c.output += kNotEnoughArguments;
                return false;
            }
            // Limits the growth of one command to 10000 points, which keeps a mistyped number from
            // asking for a huge allocation. A scheme of 3 points accepts at most 10003.
            if (static_cast<std::size_t>(count) > points.size() + 10000) {
                c.output += kNotEnoughArguments;
                return false;
            }
            // Shrinking drops points from the end; growing appends copies of the last one. With 3
            // points, "nocp 5" makes points 3 and 4 equal to point 2. The default point is only
            // there for an empty scheme, where back() must not be called.
            points.resize(static_cast<std::size_t>(count), points.empty() ? QORColourEffect::COLOUR_SCHEME_CP() : points.back());
        } else if (same(sub, "item")) {
            // Eight words in all, as in "cecp 0 item 2 50 233 238 126": scheme 0, point 2,
            // position 50 and the three colour values.
            if (c.arguments.size() < 8) {
                c.output += kNotEnoughArguments;
                return false;
            }
            const int index = readInt(c.arg(3));
            // The sign is tested first, because a negative index would turn into a huge unsigned
            // number in the comparison that follows.
            if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
                c.output += kPointOutside;
                return false;
            }
            QORColourEffect::COLOUR_SCHEME_CP& p = points[static_cast<std::size_t>(index)];
            // The position is kept as a full int, while the three colour values keep just their
            // low eight bits: 300 is stored as 44 and -1 as 255.
            p.position = readInt(c.arg(4));
            p.c1 = static_cast<unsigned char>(readInt(c.arg(5)));
            p.c2 = static_cast<unsigned char>(readInt(c.arg(6)));
            p.c3 = static_cast<unsigned char>(readInt(c.arg(7)));
        } else {
            c.output += kInvalidSubCommand;
            return false;
        }
        // The edited points go to the clone first. If it refuses them, false is returned and the
        // block never sees the change.
        if (native.SetColourScheme(scheme, points) != 0) {
            c.output += kSchemeNotSet;
            return false;
        }
        c.output += kOK;
        return true;
    });
}

const char* const kNoKindSettings = "native colour effect: does not support extended ifc\n";

// The settings of one kind of effect, changed on the clone.
template <class Settings>
void effectSettings(Call& c, Settings* (QORColourEffect::*reach)(), std::function<void(Settings&)> const& set)
{
    onEffectClone(c, [&](QORColourEffect& native) {
        // Asks the clone for the settings face of one kind of effect through the given member
        // function; null is answered as a kind that does not fit. The settings are those of the
        // clone, so the change reaches the block only because true is returned below.
        Settings* settings = (native.*reach)();
        if (!settings) {
            c.output += kNoKindSettings;
            return false;
        }
        set(*settings);
        c.output += kOK;
        return true;
    });
}

// Keeps the low eight bits, so 256 gives 0 and 300 gives 44.
unsigned char byteArg(Call& c, std::size_t i) { return static_cast<unsigned char>(readInt(c.arg(i))); }

// The block's effect replaced by one the registered factory makes.
void createEffect(Call& c, std::function<ifcSDColourEffect*(ifcSDColourEffectFactory&)> const& make, bool variegated = false)
{
    if (!c.colourBlock) {
        c.output += kInvalidColourBlock;
        return;
    }
    // Asked for on each call instead of being kept, and null when no factory is there to answer.
    ifcSDColourEffectFactory* factory = ifcSDColourEffectFactory::Instance();
    if (!factory) {
        c.output += kNoFactory;
        return;
    }
    // Owned here and freed on return, also after the block has been given the pointer.
    std::unique_ptr<ifcSDColourEffect> effect(make(*factory));
    if (variegated) {
        if (!effect) {
            c.output += kNoEffect;
            return;
        }
        QORColourEffect* native = effect->GetNativeColourEffect();
        if (!native) {
            c.output += kNoNativeEffect;
            return;
        }
        // Scheme 0 is replaced before the block gets the effect, so the block receives it with
        // these three points already in place.
        native->SetColourScheme(0, {{0, 40, 40, 40}, {50, 233, 238, 126}, {100, 210, 210, 210}});
    }
    c.colourBlock->SetColourEffect(effect.get());
    c.output += kOK;
}

std::vector<Command> const& commands()
{
    // Built by the first call and shared by later ones; C++ makes the initialisation of a local
    // static thread-safe. The order counts, since CallNodeFunction takes the first entry whose
    // word or short form fits: a new command must not reuse a name already in the table.
    static const std::vector<Command> table = [] {
        std::vector<Command> t;
        t.push_back({"NodeInformationBasic", "nib", 1,
                     help("NodeInformationBasic", "", "Prints out basic node information.", kGenericKind),
                     [](Call& c) { nodeInformation(c, false); }});
        t.push_back({"NodeInformationDetailed", "nid", 1,
                     help("NodeInformationDetailed", "", "Prints out detailed node information.", kGenericKind),
                     [](Call& c) { nodeInformation(c, true); }});
        t.push_back({"NodeInformationTree", "nit", 1,
                     help("NodeInformationTree", "", "Prints out a \"tree\" with a node as the root.", kGenericKind),
                     [](Call& c) {
                         c.output += "\n";
                         // A colour block has no tree below it and gets its type line alone.
                         if (c.colourBlock) {
                             appendNodeType(c.node, c.output);
                         } else if (c.design) {
                             // The root has no parent to print its id, hence the true.
                             appendTree(c.db, c.design, true, 0, c.output);
                         } else if (c.selection) {
                             c.output += "Selection: ---";
                         } else {
                             c.output += kUnsupportedNodeType;
                             // Leaves before the OK is appended, so the error text is the last
                             // thing in the answer.
                             return;
                         }
                         c.output += "\n";
                         c.output += kOK;
                     }});
        t.push_back({"GenerateSpiroDesign", "gsd", 5,
                     help("GenerateSpiroDesign", "<statorRadius> <rotorRadius> <rotorPenDistance> <rotations>",
                          "Generates a new design from a shape, and adds it to a composite design.", kDesignKind),
                     [](Call& c) {
                         // Tested ahead of compositeOf so that a node which is no design gets a
                         // different answer from a design which is no composite.
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         SDE_CompositeDesign* composite = compositeOf(c);
                         if (!composite) return;
                         SDE_SPIRO_SETTINGS s;
                         // The numbers are converted to unsigned as they stand, so a negative one
                         // arrives as a very large value.
                         s.statorRadius = static_cast<unsigned int>(readInt(c.arg(1)));
                         s.rotorRadius = static_cast<unsigned int>(readInt(c.arg(2)));
                         s.rotorPenDistance = static_cast<unsigned int>(readInt(c.arg(3)));
                         s.rotations = static_cast<unsigned int>(readInt(c.arg(4)));
                         ifcSDEmbroideryShapeFactory* shapes = ifcSDEmbroideryShapeFactory::Instance();
                         ifcSDNormalDesignFactory* designs = ifcSDNormalDesignFactory::Instance();
                         std::unique_ptr<SDE_IfcEmbroideryShape> shape(shapes ? shapes->Create(s) : nullptr);
                         if (designs && shape) {
                             AffineTransform identity;
                             ifcSDDesignCreate* made = designs->Create(shape.get(), identity, nullptr, identity, true,
                                                                       static_cast<SD_APPLIQUE_ATTACHEMENT_TYPE>(3));
                             // A result of 0 means the composite did not take the design, which
                             // then still belongs to this handler and is deleted. After any other
                             // result it must not be touched here.
                             if (made && composite->AddChildDesign(made) == 0) delete made;
                         }
                         c.output += kOK;
                     }});
        t.push_back({"GenerateAppliqueDesign", "gad", 7,
                     help("GenerateAppliqueDesign", "<shape> <ssx> <ssy> <pattern> <psx> <psy>",
                          "Generates a new applique design from a shape, and adds it to a composite design.", kDesignKind,
                          {"The <shape> will be \"scaled\" with the <ssx> and <ssy> values.",
                           "The \"template\" <pattern> will be \"scaled\" with the <psx> and <psy> values."}),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         SDE_CompositeDesign* composite = compositeOf(c);
                         if (!composite) return;
                         AffineTransform shapeScale;
                         // Words 2 and 3 scale the shape, words 5 and 6 the pattern, each pair as
                         // x and y. A word that is no number reads as 0 and so scales that axis by
                         // 0.
                         shapeScale.Scale(readFloat(c.arg(2)), readFloat(c.arg(3)));
                         AffineTransform patternScale;
                         patternScale.Scale(readFloat(c.arg(5)), readFloat(c.arg(6)));
                         ifcSDFileManager* files = ifcSDFileManager::Instance();
                         ifcSDNormalDesignFactory* designs = ifcSDNormalDesignFactory::Instance();
                         // Both the shape and the pattern are loaded from the names given as words
                         // 1 and 4, are owned here, and are freed when the handler ends.
                         std::unique_ptr<ifcSDEmbroideryShape> shape(files ? files->LoadEmbroideryShape(c.arg(1).c_str()) : nullptr);
                         std::unique_ptr<ifcSDPattern> pattern(files ? files->LoadPattern(c.arg(4).c_str()) : nullptr);
                         if (designs) {
                             ifcSDDesignCreate* made = designs->Create(shape.get(), shapeScale, pattern.get(), patternScale, true,
                                                                       static_cast<SD_APPLIQUE_ATTACHEMENT_TYPE>(0));
                             // As with the spiro design, a result of 0 leaves the new design with
                             // this handler, which has to delete it.
                             if (made && composite->AddChildDesign(made) == 0) delete made;
                         }
                         c.output += kOK;
                     }});
        t.push_back({"GenerateBastingDesign", "gbd", 2,
                     help("GenerateBastingDesign", "(true | false)",
                          "Generates a new basting design, and adds it to a composite design.", kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         SDE_CompositeDesign* composite = compositeOf(c);
                         if (!composite) return;
                         // Only "true" creates a basting; any other word deletes.
                         if (same(c.arg(1), "true")) {
                             ifcSDEmbroideryShapeFactory* shapes = ifcSDEmbroideryShapeFactory::Instance();
                             std::unique_ptr<SDE_IfcEmbroideryShape> shape(shapes ? shapes->Create() : nullptr);
                             if (shape) {
                                 std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
                                 const int f = kBastingFrame;
                                 // Starts in the centre, runs to the corner (60000, 60000), goes
                                 // round the other three corners and ends at the first one again,
                                 // so a square 120000 wide is laid by six points. The first
                                 // element is spelled out as a pair because the list's type is
                                 // deduced from it; bare braces give nothing to deduce from.
                                 for (auto [x, y] : {std::pair {0, 0}, {f, f}, {f, -f}, {-f, -f}, {-f, f}, {f, f}}) {
                                     ifcSDEmbroideryShape::ControlPoint_T p;
                                     p.x = x;
                                     p.y = y;
                                     p.parameter = VFIXED(1);
                                     p.endPoint = 1;
                                     p.connected = 1;
                                     p.closed = 0;
                                     points.push_back(p);
                                 }
                                 shape->SetControlPoints(points);
                             }
                             // The shape stays null when no factory is there or it made none, and
                             // the null is passed on as it is.
                             composite->CreateBasting(shape.get(), AffineTransform(), 0);
                         } else {
                             composite->DeleteBasting();
                         }
                         c.output += kOK;
                     }});
        t.push_back({"ColourBlockFetch", "cbf", 2,
                     help("ColourBlockFetch", "<colourBlockNodeID> (tb | tf | tt)",
                          "Fetches a colour block from another design.", kDesignKind,
                          {"If the optional command \"tx\" is given, the colour block will be transformed when moved.",
                           "\"tf\" means that the transform of the \"from\" design will be applied.",
                           "\"tt\" means that the transform of the \"to\" design will be applied.",
                           "\"tb\" means that both transforms of the \"from\" and \"to\" designs will be applied."}),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         // The receiving design and, further down, the giving one both have to be
                         // normal designs; a composite or a basting is refused.
                         auto* to = dynamic_cast<SDE_NormalDesign*>(c.design);
                         if (!to) {
                             c.output += kNoExtendedInterface;
                             return;
                         }
                         const int id = readInt(c.arg(1));
                         bool fromTransform = false;
                         bool toTransform = false;
                         // The third word is optional, so the size is tested before it is read.
                         // "tb" sets both flags, and an unknown word sets neither, which moves the
                         // block untransformed.
                         if (c.arguments.size() > 2) {
                             fromTransform = same(c.arg(2), "tf") || same(c.arg(2), "tb");
                             toTransform = same(c.arg(2), "tt") || same(c.arg(2), "tb");
                         }
                         // The range is checked before the number is narrowed: 65537 would
                         // otherwise become 1 and fetch from a node nobody named.
                         SDE_IfcNode* node = id > 0 && id <= 0xFFFF ? c.db.GetNode(static_cast<unsigned short>(id)) : nullptr;
                         if (!node) {
                             c.output += kInvalidNodeId;
                             return;
                         }
                         SDE_IfcColourBlock* block = node->GetNodeColourBlockIfc();
                         if (!block) {
                             c.output += kInvalidColourBlock;
                             return;
                         }
                         // The owner comes back as a public interface and is turned into the
                         // library's own design before its kind can be tested.
                         SDE_Design* owner = SDE_Design::FromInterface(block->GetOwningDesign());
                         if (!owner) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         auto* from = dynamic_cast<SDE_NormalDesign*>(owner);
                         if (!from) {
                             c.output += kNoExtendedInterface;
                             return;
                         }
                         // Every check has passed by now, so a refused command leaves both designs
                         // as they were. The block is used further on, which means the removal
                         // must leave it alive.
                         from->RemoveColourBlock(block);
                         // The first transform takes the stitches out of the giving design's
                         // space, and the inverse of the second brings them into the receiving
                         // one's. If the giver scales by 2 and the receiver by 4, a coordinate of
                         // 10 becomes 20 and then 5, which the receiver shows at 20 again, its
                         // size from before. The order matters once rotations and uneven scales
                         // are mixed.
                         if (fromTransform) {
                             AffineTransform t;
                             from->GetTransform(t);
                             block->ApplyTransform(t);
                         }
                         if (toTransform) {
                             AffineTransform t;
                             to->GetTransform(t);
                             AffineTransform inverse;
                             // A transform that can't be inverted answers something other than 0.
                             // The step is then left out and the block is still moved.
                             if (t.CreateInverse(inverse) == 0) block->ApplyTransform(inverse);
                         }
                         to->AddColourBlock(block);
                         c.output += kOK;
                     }});
        t.push_back({"Recentre", nullptr, 1,
                     help("Recentre", "", "Forces a design re-centre operation to be performed.", kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         c.design->Recentre();
                         c.output += kOK;
                     }});
        t.push_back({"Delete", nullptr, 1, help("Delete", "", "Forces a design to be deleted.", kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         // Null both when the design has no owner and when the owner is no
                         // composite; the cast of a null pointer is null.
                         auto* owner = dynamic_cast<SDE_CompositeDesign*>(c.design->GetOwningDesign());
                         if (!owner) {
                             c.output += kNotOwned;
                             return;
                         }
                         // Read before the deletion, because the design can't be asked afterwards,
                         // and the id is needed for the check at the end.
                         const unsigned short id = c.design->GetNodeId();
                         if (c.design->GetBastingDesignIfc()) {
                             // A basting design is deleted by its place in the basting list.
                             unsigned int index = 0;
                             // Counts along with the iterator until it meets this design, since
                             // the owner deletes a basting by its index. A design third in the
                             // list gives index 2.
                             for (auto b = owner->getItsBasting(); b != owner->getItsBastingEnd(); ++b, ++index) {
                                 if (*b == c.design) break;
                             }
                             owner->DeleteBasting(index);
                         } else {
                             owner->DeleteChildDesign(id);
                         }
                         // The object may be gone by now, so the pointer is cleared and nothing
                         // further on can follow it.
                         c.design = nullptr;
                         // Success is judged by the registry: if the id still leads to a node, the
                         // design was not removed and the answer says so.
                         c.output += c.db.GetNode(id) ? kUnsupportedNodeType : kOK;
                     }});
        t.push_back({"Position", nullptr, 3,
                     help("Position", "<x> <y> (inc | dec | abs)", "Sets a design/colour block position/offset.",
                          kDesignKind,
                          {"The optional \"inc\", \"dec\" or \"abs\" controls the way the X-Y values should be used."}),
                     [](Call& c) {
                         const int x = readInt(c.arg(1));
                         const int y = readInt(c.arg(2));
                         // 0 sets the values as given, 1 adds them and 2 subtracts them. Without a
                         // fourth word the position is absolute.
                         int mode = 0;
                         if (c.arguments.size() > 3) {
                             if (same(c.arg(3), "inc")) {
                                 mode = 1;
                             } else if (same(c.arg(3), "dec")) {
                                 mode = 2;
                             } else if (!same(c.arg(3), "abs")) {
                                 c.output += kInvalidSubCommand;
                                 // An unknown word is refused before anything has moved.
                                 return;
                             }
                         }
                         // Sums are formed in 64 bits and cut to 32, so a result past the int
                         // range wraps round and no signed overflow takes place: 2147483647 plus 1
                         // becomes -2147483648.
                         auto wrap = [](long long v) { return static_cast<int>(static_cast<std::uint32_t>(v)); };
                         if (c.colourBlock) {
                             const Coordinate_T<int> at = c.colourBlock->GetOffset();
                             // Starts as the absolute position and is replaced for "inc" and
                             // "dec". An offset of 100 with "30 inc" gives 130, and with "30 dec"
                             // gives 70.
                             Coordinate_T<int> to(x, y);
                             if (mode == 1) to = Coordinate_T<int>(wrap(1LL * at.x + x), wrap(1LL * at.y + y));
                             if (mode == 2) to = Coordinate_T<int>(wrap(1LL * at.x - x), wrap(1LL * at.y - y));
                             c.colourBlock->SetOffset(to);
                         } else if (c.design) {
                             // A design takes relative moves through Translate and absolute ones
                             // through SetPosition, so its present position is not read here.
                             if (mode == 0) {
                                 c.design->SetPosition(Coordinate_T<int>(x, y));
                             } else if (mode == 1) {
                                 c.design->Translate(x, y);
                             } else {
                                 // The negation is done in 64 bits too, because -2147483648 has no
                                 // positive int; it wraps back to itself.
                                 c.design->Translate(wrap(-1LL * x), wrap(-1LL * y));
                             }
                         } else {
                             c.output += kInvalidDesign;
                             return;
                         }
                         c.output += kOK;
                     }});
        t.push_back({"CuttingNeedleTechnique", "cnt", 2,
                     help("CuttingNeedleTechnique", "(0 | 45 | 90 | 135)",
                          "Sets a colour block as \"being\" a cutting needle techning (cutwork).", kColourBlockKind,
                          {"The angle (0,45,90,135) can also be written as (0,1,2,3)."}),
                     [](Call& c) {
                         if (!c.colourBlock) {
                             c.output += kInvalidColourBlock;
                             return;
                         }
                         // The first four words are angles, the last four needle numbers as
                         // appendNodeType prints them. So "135" and "1" both give type 3, "45" and
                         // "3" both give type 1, and "0" can only be the angle.
                         const std::pair<const char*, int> words[] = {{"0", 0},  {"45", 1}, {"90", 2}, {"135", 3},
                                                                      {"1", 3}, {"2", 0},  {"3", 1},  {"4", 2}};
                         // Passed on when no word fits, and outside the 0 to 3 of the table.
                         int type = 4;
                         for (auto const& [w, v] : words) {
                             // An exact comparison of text, so "045" or "90.0" does not match.
                             if (c.arg(1) == w) {
                                 type = v;
                                 break;
                             }
                         }
                         c.colourBlock->SetCuttingNeedleTechniqueType(static_cast<SD_CUTTING_NEEDLE_TECHNIQUE_TYPE>(type));
                         c.output += kOK;
                     }});
        // Takes its single argument through userOption, as Visible does; false picks the Pricked
        // field there.
        t.push_back({"Pricked", "p", 2,
                     help("pricked", "(true | false)",
                          "Sets user option for a colour block as \"pricked\" which affects the drawing.",
                          kColourBlockKind),
                     [](Call& c) { userOption(c, false); }});
        t.push_back({"Visible", "v", 2,
                     help("visible", "(true | false)",
                          "Sets user option for a colour block as \"visible\" which affects the drawing.",
                          kColourBlockKind),
                     [](Call& c) { userOption(c, true); }});
        t.push_back({"ShapeAlignmentRealign", "sar", 1,
                     help("ShapeAlignmentRealign", "", "Forces a shape re-align operation to be performed.",
                          kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         // There is no else branch, because compositeOf has already written the
                         // answer when it returns null.
                         if (SDE_CompositeDesign* composite = compositeOf(c)) {
                             composite->AlignToShape();
                             c.output += kOK;
                         }
                     }});
        t.push_back({"ShapeAlignmentHeight", "sah", 2,
                     help("ShapeAlignmentHeight", "(bottom | centre | top)", "Sets shape alignment for \"height\".",
                          kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         // "centre" gives 1 and "top" gives 2; "bottom" and any unknown word give
                         // 0.
                         const int h = same(c.arg(1), "centre") ? 1 : (same(c.arg(1), "top") ? 2 : 0);
                         setAlignment(c, [h](SDE_IfcEmbroideryShape& s) {
                             s.SetAlignmentHeight(static_cast<SD_ALIGNMENT_HEIGHT>(h));
                         });
                     }});
        t.push_back({"ShapeAlignmentSide", "sas", 2,
                     help("ShapeAlignmentSide", "(0 | 90 | 180 | 270)", "Sets shape alignment for \"side\".",
                          kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         const std::string& a = c.arg(1);
                         // Compared as text: "90", "180" and "270" give 1, 2 and 3. Everything
                         // else, "0" included, gives 0.
                         const int side = a == "90" ? 1 : (a == "180" ? 2 : (a == "270" ? 3 : 0));
                         setAlignment(c, [side](SDE_IfcEmbroideryShape& s) {
                             s.SetAlignmentSide(static_cast<SD_ALIGNMENT_SIDE>(side));
                         });
                     }});
        t.push_back({"ShapeAlignmentFixAngle", "safa", 3,
                     help("ShapeAlignmentFixAngle", "(true | false) <angle>", "Sets shape alignment for \"fix angle\".",
                          kDesignKind),
                     [](Call& c) {
                         if (!c.design) {
                             c.output += kInvalidDesign;
                             return;
                         }
                         const bool on = same(c.arg(1), "true");
                         // Narrowed to 16 bits, so 40000 arrives as -25536.
                         const short angle = static_cast<short>(readInt(c.arg(2)));
                         setAlignment(c, [on, angle](SDE_IfcEmbroideryShape& s) { s.SetAlignmentFixAngle(on, angle); });
                     }});
        // The colour-effect commands.
        t.push_back({"PrintSchemes", "ps", 1, "", printSchemes});
        // The minimum of 1 lets a call without arguments reach the handler, which counts the words
        // for each sub-command itself.
        t.push_back({"ColourEffectControlPoint", "cecp", 1, "", controlPoints});
        using F = ifcSDColourEffectFactory;
        t.push_back({"CreateSimpleGradient", "csg", 1, "",
                     [](Call& c) { createEffect(c, [](F& f) { return f.CreateSimple(f.CreateGradientScheme()); }); }});
        t.push_back({"CreateSimpleSolid", "css", 1, "",
                     [](Call& c) { createEffect(c, [](F& f) { return f.CreateSimple(f.CreateSolidScheme()); }); }});
        // The final true makes createEffect put its own three points into scheme 0 before the
        // block gets the effect.
        t.push_back({"CreateSimpleVariegated", "csv", 1, "",
                     [](Call& c) { createEffect(c, [](F& f) { return f.CreateSimple(f.CreateVariegatedScheme()); }, true); }});
        // This effect and the next take two schemes, and each is a separate one from its own
        // factory call.
        t.push_back({"CreateRNDSwapperChoice", "crsc", 1, "", [](Call& c) {
                         createEffect(c, [](F& f) { return f.CreateRNDSwapperChoice(f.CreateGradientScheme(), f.CreateGradientScheme()); });
                     }});
        t.push_back({"CreateRNDSwapperLength", "crsl", 1, "", [](Call& c) {
                         createEffect(c, [](F& f) { return f.CreateRNDSwapperLength(f.CreateGradientScheme(), f.CreateGradientScheme()); });
                     }});
        t.push_back({"CreateRNDNoise", "crn", 1, "",
                     [](Call& c) { createEffect(c, [](F& f) { return f.CreateRNDNoise(f.CreateSolidScheme()); }); }});
        t.push_back({"CreatePrintPattern", "cpp", 1, "", [](Call& c) { createEffect(c, [](F& f) { return f.CreatePrintPattern(); }); }});
        t.push_back({"CreateDontCare", "cdc", 1, "", [](Call& c) { createEffect(c, [](F& f) { return f.CreateDontCare(); }); }});
        t.push_back({"RNDSwapperChoiceSettings", "rndscs", 3,
                     help("RNDSwapperChoiceSettings", "<weight> <atom>",
                          "Updates setting for a colour effect of \"RND Swapper Choice\" type.", kColourBlockKind),
                     [](Call& c) {
                         // The settings type is named outright, because it can't be deduced from a
                         // lambda handed to a std::function parameter. The weight keeps its low
                         // eight bits, and the atom is passed as a full int.
                         effectSettings<QORRNDSwapperChoiceSettings>(c, &QORColourEffect::GetRNDSwapperChoiceSettings,
                             [&](QORRNDSwapperChoiceSettings& s) { s.SetSettings(byteArg(c, 1), readInt(c.arg(2))); });
                     }});
        t.push_back({"RNDSwapperLengthSettings", "rndsls", 4,
                     help("RNDSwapperLengthSettings", "<diffusion> <primaryNominal> <secondaryNominal>",
                          "Updates setting for a colour effect of \"RND Swapper Length\" type.", kColourBlockKind),
                     [](Call& c) {
                         // Only the diffusion is cut to a byte; the two nominal lengths go through
                         // as full ints.
                         effectSettings<QORRNDSwapperLengthSettings>(c, &QORColourEffect::GetRNDSwapperLengthSettings,
                             [&](QORRNDSwapperLengthSettings& s) { s.SetSettings(byteArg(c, 1), readInt(c.arg(2)), readInt(c.arg(3))); });
                     }});
        t.push_back({"RNDNoiseSettings", "rndns", 5,
                     help("RNDNoiseSettings", "<dimension> <arithmetic> <diffusion> <length>",
                          "Updates setting for a colour effect of \"RND Noise\" type.", kColourBlockKind),
                     [](Call& c) {
                         effectSettings<QORRNDNoiseSettings>(c, &QORColourEffect::GetRNDNoiseSettings, [&](QORRNDNoiseSettings& s) {
                             // The third word, the diffusion, is the only one cut to a byte.
                             s.SetSettings(readInt(c.arg(1)), readInt(c.arg(2)), byteArg(c, 3), readInt(c.arg(4)));
                         });
                     }});
        t.push_back({"PrintPatternSettings", "pps", 6,
                     help("PrintPatternSettings", "<nozzleMask> <density> <Rgb> <rGb> <rgB>",
                          "Updates setting for a colour effect of \"Print Pattern\" type.", kColourBlockKind),
                     [](Call& c) {
                         effectSettings<QORPrintPatternSettings>(c, &QORColourEffect::GetPrintPatternSettings, [&](QORPrintPatternSettings& s) {
                             // The colour comes from the last three words, 3 to 5, each cut to a
                             // byte. The array lives on the stack for the length of this one call.
                             const unsigned char colour[3] = {byteArg(c, 3), byteArg(c, 4), byteArg(c, 5)};
                             s.SetSettings(readInt(c.arg(1)), readInt(c.arg(2)), colour);
                         });
                     }});
        t.push_back({"DontCareSettings", "dcs", 4,
                     help("DontCareSettings", "<Rgb> <rGb> <rgB>",
                          "Updates setting for a colour effect of \"Dont Care\" type.", kColourBlockKind),
                     [](Call& c) {
                         effectSettings<QORDontCareSettings>(c, &QORColourEffect::GetDontCareSettings, [&](QORDontCareSettings& s) {
                             const unsigned char colour[3] = {byteArg(c, 1), byteArg(c, 2), byteArg(c, 3)};
                             s.SetSettings(colour);
                         });
                     }});
        return t;
    }();
    return table;
}

// Finds the lock that guards the model a node belongs to. A design has it directly, a colour block
// through its base class; other nodes give a null pointer and run without a model lock. The result
// shares ownership, so the mutex outlives the node if that is destroyed while the lock is held.
RCPtr<SharedMutex> modelMutexOf(SDE_IfcNode* node)
{
    if (SDE_Design* design = node->GetNodeDesignIfc()) return design->GetSharedMutex();
    if (auto* block = dynamic_cast<SDE_ColourBlockBase*>(node->GetNodeColourBlockIfc())) return block->GetSharedMutex();
    return RCPtr<SharedMutex>();
}

} // namespace

void SDE_NodeDB::GetNodeTypeAsString(unsigned short const& nodeId, OMString& text) const
{
    // Held until the text is complete, so the node can't leave the registry while it is being
    // described.
    QORGuard guard(registryLock());
    std::string type = "Unknown";
    if (SDE_IfcNode* node = m_nodes[nodeId]) {
        // A node that is registered but of no known kind therefore gives an empty text, and
        // "Unknown" is kept for an id without a node.
        type.clear();
        appendNodeType(node, type);
    }
    text = OMString(type);
}

// Returns 0 when a command was found and called, even if its answer is an error text, and 1 when
// the id, the argument list or the command word was refused. A caller that needs to know how the
// command went has to read the output.
int SDE_NodeDB::CallNodeFunction(unsigned short const& nodeId, std::list<OMString> const& arguments, OMString& output)
{
    // The model's lock before the registry's, as a design's destructor takes them.
    RCPtr<SharedMutex> model;
    {
        QORGuard guard(registryLock());
        SDE_IfcNode* node = m_nodes[nodeId];
        if (!node) {
            output = kInvalidNodeId;
            return 1;
        }
        if (arguments.empty()) {
            output = kNotEnoughArguments;
            return 1;
        }
        // The first lookup serves just to learn which mutex to take. The registry lock is released
        // at the end of this block, because waiting for the model's lock while holding it would
        // reverse the order and could deadlock with a destructor.
        model = modelMutexOf(node);
    }
    // The guard is declared after the pointer and so is released before it. This lets the Delete
    // command destroy the design while its mutex is locked, as the pointer still keeps the mutex
    // alive.
    QORGuard modelGuard(model.get() ? model->GetTheMutex() : nullptr);
    // The node is looked up again under both locks; the command then runs under the
    // model's lock alone, as design destructors take the model's lock before the registry's.
    SDE_IfcNode* node = nullptr;
    {
        QORGuard guard(registryLock());
        node = m_nodes[nodeId];
        // Between the two lookups the node may have gone, or its id may have passed to a node of
        // another model, whose lock is not the one held here. Comparing the mutexes catches the
        // second case.
        if (!node || modelMutexOf(node).get() != model.get()) {
            output = kInvalidNodeId;
            return 1;
        }
    }
    // Plain copies of the arguments, with the command word at index 0; the handlers count from
    // there.
    std::vector<std::string> words;
    for (OMString const& a : arguments) words.emplace_back(a.GetBuffer());
    std::string text;
    for (Command const& command : commands()) {
        const OMString& word = arguments.front();
        // The whole word or the whole short form has to match, in any case: "nib" and
        // "nodeinformationbasic" both work, while "NodeInfo" does not. The null test must stand
        // before the second comparison, as some commands have no short form.
        if (word.CompareNoCase(command.word) != 0 && !(command.shortForm && word.CompareNoCase(command.shortForm) == 0)) {
            continue;
        }
        // The answer opens with the word as the caller typed it, so "recentre" is answered with
        // "recentre: OK".
        text = words.front() + ": ";
        Call call {*this, node->GetNodeDesignIfc(), node->GetNodeColourBlockIfc(), node->GetNodeSelectionIfc(),
                   node, words, text};
        // From here on the node must not be used again, since the command may have deleted it;
        // what follows works on the text alone.
        if (enough(call, command)) command.run(call);
        output = OMString(text);
        return 0;
    }
    output = kUnsupportedFunction;
    return 1;
}
