/*
 * Supplies the functions that make stitch iterators for normal, outline and font character
 * patterns, and installs or removes them as a set. The three makers share one template, which
 * builds the same iterator class from the pattern, its mutex and its baseline width.
 */
#include "Seamio/SewingIterators/SDS_IteratorSetUp.h"

#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"

namespace {
ifcSDStitchIterator* face(SDS_IfcStitchIterator* it) { return it; }

// With a mode, the iterator follows the pattern's own refresh flags.
template <class Pattern>
ifcSDStitchIterator* stitchDataIterator(Pattern* pattern, unsigned int mode)
{
    // Every call makes a fresh iterator with new; nothing here keeps or deletes it.
    auto* it = new SDS_StitchIteratorNormalPattern(pattern, pattern->getM_mutex(),
        pattern->GetStaticParameters().widthBaseline, mode);
    if (mode != 0) it->SetAutoRefreshMode(pattern->getAutoRefreshMode());
    return face(it);
}

// These wrappers give the template one plain function per pattern type, to be handed to the
// matching installer.
ifcSDStitchIterator* normalStitches(SDS_NormalPattern* p, unsigned int mode) { return stitchDataIterator(p, mode); }
ifcSDStitchIterator* outlineStitches(SDS_OutlinePattern* p, unsigned int mode) { return stitchDataIterator(p, mode); }
ifcSDStitchIterator* characterStitches(SDS_FontCharacterPattern* p, unsigned int mode)
{
    return stitchDataIterator(p, mode);
}
} // namespace

void SDS_InstallIterators()
{
    SDS_InstallNormalStitchIteratorMaker(normalStitches);
    SDS_InstallOutlineStitchIteratorMaker(outlineStitches);
    SDS_InstallFontCharacterStitchIteratorMaker(characterStitches);
}

void SDS_UninstallIterators()
{
    // Null takes the place of each maker, so none of the functions above stays installed.
    SDS_InstallNormalStitchIteratorMaker(nullptr);
    SDS_InstallOutlineStitchIteratorMaker(nullptr);
    SDS_InstallFontCharacterStitchIteratorMaker(nullptr);
}
