/*
 * Converts in both directions between a sub-design and the legacy stitch list. Each direction
 * clears its target, carries the notes and settings over, then walks the source's stitches once,
 * in order. Two values run along with that walk: a colour index that picks the record for each
 * colour change, and the last needle position, which stops and trims are written with. Commands
 * and stitch types other than stitch, colour change, stop and trim are skipped.
 */
#include "Qh4/Emb/LegacyDesignConversion.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "StitchList/DesignNotes.h"
#include "StitchList/NotesAndSettings.h"

namespace QorSoftware::Qh4 {

namespace {

// A list with more colour changes than colour records gets default records for the
// missing ones rather than an error out of an import.
ColourData ColourAt(const IDesign& design, unsigned long index)
{
    return index < design.GetColourCount() ? design.GetColour(index) : ColourData();
}

CEmbThread ThreadAt(const IEmbSubDesign& design, size_t index)
{
    return index < design.GetColourCount() ? design.GetColour(index) : CEmbThread();
}

std::wstring WideText(const IEmbSubDesign& design, EmbTextType type)
{
    if (!design.HasTextType(type))
        return {};
    std::string text = design.GetDesignText(type, {});
    // Keeps only what comes before the first zero character, so a text of "ab", zero, "cd" yields
    // "ab".
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return Utf8ToUtf16(text);
}

} // namespace

void Convert_IDesignToEmbSubDesign(const IDesign& source, IEmbSubDesign& target)
{
    target.ClearOtherData();
    target.ClearStitchesAndColours();

    std::wstring notes, settings;
    // The list has a single notes string for both texts, so it is split here and joined again by
    // the opposite conversion.
    SplitIntoNotesAndSettings(source.GetDesignNotes(), notes, settings);
    target.SetDesignText(EmbTextType::Notes, Utf16ToUtf8(notes));
    target.SetDesignText(EmbTextType::Settings, Utf16ToUtf8(settings));

    // One before zero in 32 bits, so that the first colour change selects colour 0.
    unsigned long colour = 0xFFFFFFFFul;
    CommonTypes::PointI last{0, 0};
    for (auto reader = source.GetStitchReader(); !reader->IsDone(); reader->Next()) {
        const CAbsStitch s = reader->GetCurrentItem();
        const bool selected = s.markFlag != 0, visible = s.visible != 0;
        switch (static_cast<EAbsStitchCommand>(s.command)) {
        case EAbsStitchCommand::Stitch:
            target.AddStitch(CEmbStitch(s.position, EmbStitchType::Stitch, selected, visible));
            last = s.position;
            break;
        case EAbsStitchCommand::ColourChange:
            // The cast keeps the wrap at 32 bits: where unsigned long has 64, 0xFFFFFFFF + 1 would
            // give 0x100000000 and miss the first colour.
            colour = uint32_t(colour + 1);
            target.AddColourStitch(ConvertColourDataToEmbThread(ColourAt(source, colour)), s.position, selected,
                                   visible);
            last = s.position;
            break;
        case EAbsStitchCommand::Stop:
            // After a stitch at (10, 20), a stop recorded at (50, 50) is written at (10, 20); with
            // nothing before it, at (0, 0).
            target.AddStitch(CEmbStitch(last, EmbStitchType::Stop, selected, visible));
            break;
        case EAbsStitchCommand::Trim:
            target.AddStitch(CEmbStitch(last, EmbStitchType::Trim, selected, visible));
            break;
        default:
            break;
        }
    }
}

void Convert_EmbSubDesignToIDesign(const IEmbSubDesign& source, IDesign& target)
{
    target.ClearOtherData();
    target.ClearStitchesAndColours();
    target.SetDesignNotes(
        CombineNotesAndSettings(WideText(source, EmbTextType::Notes), WideText(source, EmbTextType::Settings)));

    uint32_t colour = 0xFFFFFFFFu;
    CommonTypes::PointI last{0, 0};
    auto append = [&](CommonTypes::PointI pt, EAbsStitchCommand command, const CEmbStitch& s) {
        CAbsStitch a;
        a.position = pt;
        a.colourIndex = colour;
        a.command = uint8_t(command);
        a.markFlag = s.selected ? 1 : 0;
        a.visible = s.visible ? 1 : 0;
        target.AddStitch(a);
    };
    source.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        switch (s.stitchType) {
        case EmbStitchType::Stitch:
            last = s.pt;
            append(s.pt, EAbsStitchCommand::Stitch, s);
            break;
        case EmbStitchType::ColourChange:
            // Raised before the lookup, so the first change takes thread 0 and the stitches
            // appended after it carry the same index.
            ++colour;
            target.AddColourStitch(ConvertEmbThreadToColourData(ThreadAt(source, colour)), s.pt, s.selected);
            last = s.pt;
            break;
        case EmbStitchType::Stop:
            append(last, EAbsStitchCommand::Stop, s);
            break;
        case EmbStitchType::Trim:
            append(last, EAbsStitchCommand::Trim, s);
            break;
        // Skipped types leave the last position alone, so a later stop or trim still refers to a
        // stitch that was written.
        default:
            break;
        }
        return IEmbSubDesign::VisitContinuation::Continue;
    });
}

} // namespace QorSoftware::Qh4
