/*
 * Turns an object type number into its display name. The names are one '|'-separated string, split
 * on first use into a list that all callers share, and the type number is the index into it.
 */
#include "Localization/VodObjNames.h"

#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"

#include <vector>

namespace QorSoftware::Localization {

namespace {

// One name per object type 0 to 49, in order; '&' marks the mnemonic letter.
const char* const kNames =
    "No Object|Single|Jump|Runnin&g Stitch|Do&uble Stitch|&Triple Stitch|M&otif Line|Running Ring|Stop|Color|Tie|"
    "Straight Sati&n|Cur&ved Satin|Satin &Area|Satin Feather|Satin Ring|Satin &Line|Feather One Side|Pattern &Fill|"
    "&Motif Fill|Specialty Fill|VudidUzovuzi Fill|Radial Fill|Spiral Fill|Shape Fill|Contour Fill|.|.|.|"
    "Satin Column|Area|Tapere&d Motifs|Richelieu &Bars|Cross&hatch Fill|PortraitStitch Fill|F&eathered Satin|"
    "*** OneObjComposite ***|Satinlike|Alignment|Double with &Zigzag Return|Multi&Wave Fill|Echo Fill|"
    "Curved Crosshatch Fill|Appliqu\xC3\xA9 Piece|Group|&VudidUzovuzi Fill|&Radial Fill|Sp&iral Fill|&Shape Fill|"
    "&Contour Fill";

const std::vector<std::string>& Names()
{
    // Position is the only link between type and name, so the "." entries hold types 26 to 28 and
    // keep "Satin Column" at 29. A new name belongs at the end.
    static const std::vector<std::string> names = Tokenize(kNames, "|", false);
    return names;
}

} // namespace

IVodObjNames::~IVodObjNames() = default;

std::string CVodObjNames::GetNameUtf8(int32_t objectType, bool applique, bool removeMnemonics) const
{
    const auto& names = Names();
    std::string name = "???";
    if (objectType >= 0 && static_cast<size_t>(objectType) < names.size()) {
        name = names[static_cast<size_t>(objectType)];
        if (removeMnemonics)
            findAndReplace(name, "&", "");
    }
    if (applique)
        name += " Appliqu\xC3\xA9";
    return name;
}

std::unique_ptr<IVodObjNames> MakeVodObjNames_OS()
{
    return MakeVodObjNames_English();
}

std::unique_ptr<IVodObjNames> MakeVodObjNames_English()
{
    return std::make_unique<CVodObjNames>();
}

} // namespace QorSoftware::Localization
