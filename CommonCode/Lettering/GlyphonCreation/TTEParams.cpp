/*
 * Fills in the settings a character is created with and answers questions about its font style.
 * Both constructors end up in the long SetCommonSettings, which sets the font, joins, underlay,
 * thread and size; densities, fabric factors and the rescale are set by the constructor alone.
 * Calling SetCommonSettings later therefore leaves those as they are.
 */
#include "Lettering/GlyphonCreation/TTEParams.h"

namespace QorSoftware {

namespace {

constexpr const wchar_t* kDefaultFontName = L"Arial";
constexpr int32_t kDefaultSatinDensity = 5;
constexpr int32_t kDefaultFillDensity = 2;
constexpr unsigned char kDefaultThreadWeight = 40;
constexpr float kDefaultFabricTile = 1.0f;

Qh4::CEmbThread DefaultThread()
{
    return Qh4::MakeEmbThread(0, 0, 0, kDefaultThreadWeight, Qh4::MaterialType::Rayon, {}, {}, {});
}

} // namespace

// Delegates by assigning a temporary, so the defaults pass through the same code as given values.
CTTEParams::CTTEParams()
{
    *this = CTTEParams(kDefaultFontName, FontStyleRegular, JoinBaseline, 0, FillUnderlayNone, DefaultThread(),
                       kDefaultSize, true, JoinPosition0);
    m_Rescale = kDefaultRescale;
}

CTTEParams::CTTEParams(const wchar_t* fontName, FontStyles style, JoinType joinType, unsigned int satinUnderlayFlags,
                       FillUnderlayType fillUnderlay, const Qh4::CEmbThread& thread, int size, bool forFontDatabase,
                       JoinTypePosition position)
{
    m_AppliqueSelection.factors[0] = kDefaultFabricTile;
    m_AppliqueSelection.factors[1] = kDefaultFabricTile;
    m_SatinDensity.SetSingleDensity(kDefaultSatinDensity);
    m_FillDensity.SetSingleDensity(kDefaultFillDensity);
    m_ForFontDatabase = forFontDatabase;
    m_JoinTypePosition = position;
    SetCommonSettings(fontName, style, joinType, satinUnderlayFlags, fillUnderlay, thread, size);
    m_Rescale = kDefaultRescale;
}

CTTEParams::~CTTEParams() = default;

void CTTEParams::SetCommonSettings(const wchar_t* fontName, FontStyles style, JoinType joinType,
                                   unsigned int satinUnderlayFlags, FillUnderlayType fillUnderlay,
                                   const Qh4::CEmbThread& thread, int size)
{
    // A null font name becomes an empty one, as a wide string cannot be built from null.
    m_FontName = fontName ? fontName : L"";
    m_FontStyle = style;
    m_SatinUnderlayFlags = satinUnderlayFlags;
    m_FillUnderlay = fillUnderlay;
    m_JoinType = joinType;
    m_Thread = thread;
    m_Size = size;
    // The outline stitch length goes back to its default here, so SetOutlineSettings has to be
    // called after this and not before.
    m_OutlineStitchLength = kDefaultOutlineStitchLength;
}

void CTTEParams::SetCommonSettings()
{
    SetCommonSettings(kDefaultFontName, FontStyleRegular, JoinBaseline, 0, FillUnderlayNone, DefaultThread(),
                      kDefaultSize);
}

// Also switches the stitch type to outline, whatever it was.
void CTTEParams::SetOutlineSettings(OutlineRunType runType, int stitchLength)
{
    m_StitchType = StitchTypeOutline;
    m_OutlineRunType = runType;
    m_OutlineStitchLength = stitchLength;
}

bool CTTEParams::IsItalic() const { return m_FontStyle == FontStyleItalic || m_FontStyle == FontStyleBoldItalic; }

// Just two weights exist: every style other than regular and italic counts as bold.
int CTTEParams::GetFontWeight() const
{
    return m_FontStyle == FontStyleRegular || m_FontStyle == FontStyleItalic ? kRegularWeight : kBoldWeight;
}

} // namespace QorSoftware
