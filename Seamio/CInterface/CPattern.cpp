/*
 * Reads sewing patterns into lists of points and writes such a list back as a pattern. Load and
 * LoadFromVp3 both start the library through IsSDInit and fetch the pattern with loadPattern, but
 * Load follows the sewing iterator and LoadFromVp3 the plain stitch iterator. For saving,
 * SetupData must come first: it records the points and their extents, from which Save plans
 * motions with CCalcMotions, packs them with CreateStitchData and fills the pattern's settings.
 * Load and SetupData both set m_wide, so the later call decides; the foot and tension that Load
 * reads are used again by Save.
 */
#include "Seamio/CInterface/CPattern.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "Seamio/CInterface/Seamio_VFile.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDSewingIterator.h"
#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace QorSoftware::Spx {
namespace {
// The same boundary as kBandNarrow when saving, 90 units of 100 micrometres; the two starts below
// likewise equal the centres 45 and 300.
constexpr unsigned int kWideWidth = 9000;
constexpr double kStartWide = 30000;
constexpr double kStartNarrow = 4500;
constexpr int kTensionScale = 10;

std::recursive_mutex& g_csSDInit()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Whether the one start-up of the process succeeded; unset until it ran.
class CSDLibrarySingleton {
public:
    static CSDLibrarySingleton& Instance()
    {
        static CSDLibrarySingleton instance;
        return instance;
    }
    bool started = false;
    bool tried = false;
};

// Half away from zero.
int R(double v) { return v > 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(0.5 - v); }

// The file manager's pattern of a stream, with the brand lock off for the load only.
std::unique_ptr<ifcSDPattern> loadPattern(Seamio_Stream const& stream)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!manager) return nullptr;
    const bool locked = manager->SetBrandLock(false);
    Seamio_VFile file(stream);
    std::unique_ptr<ifcSDPattern> pattern(manager->LoadPattern(&file, ".spx"));
    manager->SetBrandLock(locked);
    return pattern;
}
} // namespace

bool CPattern::IsSDInit()
{
    std::lock_guard<std::recursive_mutex> lock(g_csSDInit());
    CSDLibrarySingleton& once = CSDLibrarySingleton::Instance();
    // A failed start is remembered and not tried again in this process.
    if (!once.tried) {
        const int result = InitializeSDLibrary();
        // -2: someone in the process started it before us, and it runs
        once.started = result == 0 || result == -2;
        once.tried = true;
    }
    return once.started && ifcSDFileManager::Instance() != nullptr;
}

const char* CPattern::SDTypeName(unsigned int t)
{
    static const char* const names[] = {
        "SD_TYPE_INVALID", "SD_TYPE_END", "SD_TYPE_ROOT", "SD_TYPE_NORMAL_DESIGN", "SD_TYPE_SEQUENCE",
        "SD_TYPE_COLOUR_BLOCK", "SD_TYPE_PATTERN", "SD_TYPE_SATIN", "SD_TYPE_BUTTONHOLE4", "SD_TYPE_BUTTONHOLE6",
        "SD_TYPE_DARNING", "?", "?", "SD_TYPE_FIX", "SD_TYPE_STOP", "SD_TYPE_CUT", "SD_TYPE_EMBSEQ",
        "SD_TYPE_FONTCHAR_EMB", "SD_TYPE_FONTCHAR_SEW", "SD_TYPE_EMBTEXT", "SD_TYPE_BARTACK", "SD_TYPE_SEWBUTTON",
        "SD_TYPE_4DIR", "SD_TYPE_APPLIQUE", "SD_TYPE_FREEMOTION", "SD_TYPE_8DIR", "SD_TYPE_STAPLING",
        "SD_TYPE_PARTSATIN", "SD_TYPE_STITCHSEWSEQ", "SD_TYPE_FONT_EMB", "SD_TYPE_FONT_SEW", "SD_TYPE_FIXED_GROUP",
        "SD_TYPE_OUTLINE", "SD_TYPE_DIVIVIRIONPATTERN", "SD_TYPE_PATTERN_DESIGN", "SD_TYPE_COLOUR_BLOCK_W_EFFECT",
        "SD_TYPE_PATTERN_DESIGN_W_EFFECT", "SD_TYPE_BUTTONHOLE7", "SD_TYPE_SHAPE",
    };
    // t indexes the table directly, so entries must keep their places, including the two unnamed
    // ones at 11 and 12.
    return t < sizeof names / sizeof names[0] ? names[t] : "?";
}

std::string CPattern::FailureText(int result, ifcSDPattern* pattern)
{
    // The codes are those of Load; LoadFromVp3 uses -3 for something else, a missing stitch
    // iterator. Load has a pattern to describe only for -3 and -4.
    std::string text;
    switch (result) {
    case -1: text = "Failed to initialize SD library\n"; break;
    case -2: text = "Failed to open file\n"; break;
    case -3: text = "Speciality spx\n"; break;
    case -4: text = "Wrong brand\n"; break;
    default: break;
    }
    if (!pattern) return text;
    const unsigned int brand = static_cast<unsigned int>(pattern->GetBrand());
    text += "Pattern: ";
    text += SDTypeName(pattern->GetStaticParameters().sdType);
    text += "\nBrand: " + std::to_string(brand) + " {";
    // The bits are tested separately, so brand 3 lists both names and ends in 0x3.
    if (brand & 0x1) text += "Molne,";
    if (brand & 0x2) text += "BC,";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", brand);
    text += "} 0x";
    text += hex;
    return text;
}

int CPattern::Load(Seamio_Stream const& stream, std::vector<PointI>& points, QorSpxBrandsAllow allowed,
                   bool throwOnError)
{
    std::unique_ptr<ifcSDPattern> pattern;
    int result = 0;
    if (!IsSDInit()) result = -1;
    else if (!(pattern = loadPattern(stream))) result = -2;
    else {
        const int brand = pattern->GetBrand();
        const unsigned short sdType = pattern->GetStaticParameters().sdType;
        // The brand must be exactly 1 or 2 with its own bit set in allowed, so brand 3 is refused
        // even when both bits are allowed. Brand is tested before type: a pattern failing both
        // gives -4.
        if (!((brand == 1 && (allowed & 0x1)) || (brand == 2 && (allowed & 0x2)))) result = -4;
        else if (sdType != SD_TYPE_PATTERN && sdType != SD_TYPE_OUTLINE) result = -3;
    }
    if (result != 0) {
        if (!throwOnError) return result;
        throw std::runtime_error(FailureText(result, pattern.get()));
    }

    // Members and points change only from here on, so a refused pattern leaves them as they were.
    const SD_SETTING settings = pattern->GetSettings();
    m_wide = settings.width > kWideWidth ? 1 : 0;
    m_tension = settings.threadTension * kTensionScale;
    m_footCode = static_cast<int>(pattern->GetRecommendations().presserFoot);
    std::unique_ptr<ifcSDSewingIterator> it(pattern->CreateSewingIterator());
    std::vector<PointI> read;
    double X = 0;
    // The sums run in micrometres and are divided by 100 for the points. A narrow pattern with a
    // start position of 500 begins at (4500 - 500) / 100 = 40.
    double Y = (m_wide ? kStartWide : kStartNarrow) - pattern->GetGeometricProperties().startPosition;
    read.push_back({0, R(Y / 100)});
    if (it) {
        for (it->FirstItem(SD_DIRECTION_FORWARD); !it->IsDoneItem(SD_DIRECTION_FORWARD); it->NextItem(SD_DIRECTION_FORWARD)) {
            for (it->FirstStitch(SD_DIRECTION_FORWARD); !it->IsDoneStitch(SD_DIRECTION_FORWARD);
                 it->NextStitch(SD_DIRECTION_FORWARD)) {
                ifcSDStitchXyz s;
                it->GetCurrentStitch(s);
                // The stitch's Y runs along the seam, while X and Z both move across it with the
                // sign turned, mirroring CreateStitchData. X = -1000 with Z = -500 raises the
                // point's y by 15. Rounding is applied to the running sums and not to single
                // stitches, so its error doesn't build up.
                X += std::trunc(s.GetY());
                Y -= std::trunc(s.GetX()) + std::trunc(s.GetZ());
                read.push_back({R(X / 100), R(Y / 100)});
            }
        }
    }
    points.insert(points.end(), read.begin(), read.end());
    return 0;
}

bool CPattern::IterateAllStitches(ifcSDPattern* pattern, std::vector<PointI>& points)
{
    if (!pattern) return false;
    std::unique_ptr<ifcSDStitchIterator> it(pattern->CreateStitchIterator());
    if (!it) return false;
    const SD_GEOMETRIC_PROPERTIES g = it->GetGeometricProperties();
    // Starting at minus the middle of the bounds moves that middle to the origin: bounds of 0 and
    // 800 start X at -400.
    float X = -(static_cast<float>(g.minX) + static_cast<float>(g.maxX)) * 0.5f;
    float Y = -(static_cast<float>(g.minY) + static_cast<float>(g.maxY)) * 0.5f;
    float Z = 0;
    // Z is summed apart and joins x only here. The casts cut towards zero and, unlike in Load,
    // nothing is scaled.
    auto point = [&] { return PointI{static_cast<int>(X + Z), static_cast<int>(Y)}; };
    for (it->First(SD_DIRECTION_FORWARD); !it->IsDone(SD_DIRECTION_FORWARD); it->NextStitch(SD_DIRECTION_FORWARD)) {
        ifcSDStitchXyz s;
        it->GetCurrentStitch(s);
        auto advance = [&] {
            X += s.GetX();
            Y += s.GetY();
            Z += s.GetZ();
        };
        switch (static_cast<unsigned int>(s.GetCommand())) {
        case 1:
        case 8:
            // These commands record where the stitch starts, before moving, so into an empty list
            // the first one puts its start twice. The default case records where the stitch ends.
            if (points.empty()) points.push_back(point());
            points.push_back(point());
            advance();
            break;
        case 2:
            advance();
            // This entry is a marker and not a position, so a reader of the list must test x for
            // it before using the coordinates.
            points.push_back({kMarkerCommand2, 0});
            break;
        case 4:
            advance();
            points.push_back({kMarkerCommand4, 0});
            break;
        case 3:
        case 6:
        case 12:
        // Only the position moves, and the next recorded point includes the shift.
        case 128: advance(); break;
        default:
            advance();
            points.push_back(point());
            break;
        }
    }
    return true;
}

int CPattern::LoadFromVp3(Seamio_Stream const& stream, std::vector<PointI>& points)
{
    // Unlike Load, this path checks neither brand nor type and leaves the members alone.
    if (!IsSDInit()) return -1;
    std::unique_ptr<ifcSDPattern> pattern = loadPattern(stream);
    if (!pattern) return -2;
    std::vector<PointI> read;
    if (!IterateAllStitches(pattern.get(), read)) return -3;
    points.insert(points.end(), read.begin(), read.end());
    return 0;
}

std::wstring CPattern::GetFoot() const
{
    // Going through the name can change the code: 5 gives "3", which SetFoot turns into 3, and an
    // unlisted code such as 2 gives "0A", which becomes 0.
    switch (m_footCode) {
    case 1: return L"1A";
    case 3:
    case 5: return L"3";
    case 6: return L"8";
    case 11: return L"CW";
    default: return L"0A";
    }
}

void CPattern::SetFoot(std::wstring const& name)
{
    if (name == L"1A" || name == L"2A") m_footCode = 1;
    else if (name == L"3") m_footCode = 3;
    else if (name == L"8") m_footCode = 6;
    else if (name == L"CW") m_footCode = 11;
    else m_footCode = 0;
}

} // namespace QorSoftware::Spx

// ---------------------------------------------------------------- saving

#include "Seamio/CInterface/CCalcMotions.h"
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ServiceLayer.h"

namespace QorSoftware::Spx {
namespace {
constexpr int kBandNarrow = 90;
constexpr int kCentreNarrow = 45;
constexpr int kCentreWide = 300;
constexpr int kUnitMicrometres = 100;
constexpr int kThreadPortion = 78;
// Must agree with the record size in CCalcMotions::MaxMotions and with the nine bytes
// CreateStitchData pushes for a motion.
constexpr std::size_t kRecordSize = 9;
constexpr unsigned int kWidthMaxWide = 60000;
constexpr unsigned int kWidthMaxNarrow = 9000;
constexpr unsigned int kNeedle = 4;

// Puts the service layer's configuration back when a save ends.
class ConfigurationGuard {
public:
    // Must be built before the configuration is changed, so that whichever way Save returns, the
    // earlier one comes back. Without a layer it does nothing.
    ConfigurationGuard() : m_layer(ifcServiceLayerLib::Instance())
    {
        if (m_layer) m_saved = m_layer->GetConfiguration();
    }
    ~ConfigurationGuard()
    {
        if (m_layer) m_layer->SetConfiguration(m_saved);
    }
    ConfigurationGuard(const ConfigurationGuard&) = delete;
    ConfigurationGuard& operator=(const ConfigurationGuard&) = delete;

private:
    ifcServiceLayerLib* m_layer;
    SERVICE_LAYER_CFG_T m_saved;
};

bool fits16(long long v) { return v >= -32768 && v <= 32767; }
} // namespace

void CPattern::SetupData(PointI const* points, int count)
{
    // Only the pointer is kept, so the points must stay alive and unchanged until Save has run.
    m_points = points;
    m_count = points ? count : 0;
    m_minX = m_minY = 2147483647;
    m_maxX = m_maxY = -2147483647;
    for (int i = 0; i < m_count; ++i) {
        m_minX = std::min(m_minX, points[i].x);
        m_minY = std::min(m_minY, points[i].y);
        m_maxX = std::max(m_maxX, points[i].x);
        m_maxY = std::max(m_maxY, points[i].y);
    }
    const long long range = m_count ? static_cast<long long>(m_maxY) - m_minY : 0;
    // Both tests share one boundary: a range of 90 is narrow with its centre at 45, and 91 is wide
    // with its centre at 300.
    m_wide = range > kBandNarrow ? 1 : 0;
    m_centre = range < kBandNarrow + 1 ? kCentreNarrow : kCentreWide;
}

bool CPattern::CreateStitchData(std::vector<CMachineMotion> const& motions, SD_STITCH_DATA& data)
{
    // The first motion only gives the starting needle, so a single motion yields no record.
    if (motions.size() < 2) return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(kRecordSize * (motions.size() - 1));
    for (std::size_t j = 1; j < motions.size(); ++j) {
        // Needle positions are absolute but records hold differences with the sign turned. From
        // needle 45 to 55 with feed 25 and side feed 10, x is -10, y is 25 and z is -10, stored
        // high byte first as FF F6, 00 19 and F6.
        const long long x = static_cast<long long>(motions[j - 1].needle) - motions[j].needle;
        const long long y = motions[j].feed;
        const long long z = -static_cast<long long>(motions[j].sideFeed);
        // Values that would be cut to fit 16 or 8 bits are refused, and data is then left
        // untouched.
        if (!fits16(x) || !fits16(y) || z < -128 || z > 127) return false;
        const unsigned short ux = static_cast<unsigned short>(x), uy = static_cast<unsigned short>(y);
        for (unsigned char b : {static_cast<unsigned char>(0x80), static_cast<unsigned char>(0x2F),
                                static_cast<unsigned char>(ux >> 8), static_cast<unsigned char>(ux),
                                static_cast<unsigned char>(uy >> 8), static_cast<unsigned char>(uy),
                                static_cast<unsigned char>(static_cast<signed char>(z)), static_cast<unsigned char>(0x80),
                                static_cast<unsigned char>(0x0F)})
            bytes.push_back(b);
    }
    data = SD_STITCH_DATA();
    data.containerType = SD_STITCH_DATA_SDC001;
    data.version = 1;
    data.resolutionX = data.resolutionY = data.resolutionZ = kUnitMicrometres;
    data.size = static_cast<unsigned int>(bytes.size());
    // The caller takes over this array; Save holds it in a unique_ptr until the pattern accepts
    // it.
    data.data = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), data.data);
    return true;
}

SD_SETTING CPattern::GetSettings() const
{
    SD_SETTING s;
    s.lengthMirrored = 0;
    s.widthMirrored = 0;
    s.density = SD_DENSITY_NOT_SET;
    // m_tension counts tenths, so 47 is stored as 5.
    s.threadTension = static_cast<unsigned char>(R(m_tension / 10.0));
    s.feedTeethLowered = 0;
    // Offset of the first point from the band's centre: a narrow pattern starting at y = 40 gives
    // (45 - 40) * 100 = 500.
    s.needleStartPos = m_wide || !m_count ? 0 : (m_centre - m_points[0].y) * kUnitMicrometres;
    s.scaleKind = SD_SCALE_KIND_MICROMETRES;
    // The difference is taken in 64 bits, and the limit on spans in Save keeps the product in
    // range.
    s.length = static_cast<unsigned int>(static_cast<long long>(m_maxX) - m_minX) * kUnitMicrometres;
    s.width = static_cast<unsigned int>(static_cast<long long>(m_maxY) - m_minY) * kUnitMicrometres;
    s.threadPortion = kThreadPortion;
    return s;
}

SD_PATTERN_STATIC_PARAMETERS CPattern::GetStaticParameters() const
{
    SD_PATTERN_STATIC_PARAMETERS p;
    p.sdType = SD_TYPE_PATTERN;
    p.maxSpeed = 1000;
    p.needlePositioningAllowed = 0;
    p.lockMode = 3;
    p.lockType = 0;
    p.widthBaseline = 0;
    p.densityMin = 0;
    p.densityMax = 13;
    p.trailing = 2;
    return p;
}

SD_SCALE_SETTINGS CPattern::GetScaleSettings() const
{
    SD_SCALE_SETTINGS c;
    c.scaleKind = SD_SCALE_KIND_MICROMETRES;
    c.lengthStepCount = 3;
    // Three steps need four limits, one more than the step count.
    const unsigned int lengthLimits[] = {500, 4000, 12000, 36000}, lengthSteps[] = {500, 1000, 2000};
    const unsigned int widthLimits[] = {0, 3000, 6000, 9000}, widthSteps[] = {250, 500, 1000};
    std::copy(std::begin(lengthLimits), std::end(lengthLimits), c.lengthRangeLimits);
    std::copy(std::begin(lengthSteps), std::end(lengthSteps), c.lengthSteps);
    c.widthStepCount = 3;
    std::copy(std::begin(widthLimits), std::end(widthLimits), c.widthRangeLimits);
    std::copy(std::begin(widthSteps), std::end(widthSteps), c.widthSteps);
    const SD_SETTING s = GetSettings();
    c.lengthMin = 0;
    c.lengthDefault = s.length;
    // Save admits lengths up to 2147483600, so the doubled value still fits 32 unsigned bits.
    c.lengthMax = 2 * s.length;
    c.widthMin = 0;
    c.widthDefault = s.width;
    c.widthMax = s.width == 0 ? 0 : (m_wide ? kWidthMaxWide : kWidthMaxNarrow);
    return c;
}

SD_SEW_RECOMMENDATIONS CPattern::GetRecommendations() const
{
    SD_SEW_RECOMMENDATIONS r;
    r.flags = m_wide ? 0 : SD_RECOMMEND_GLIDE_PLATE;
    r.presserFoot = static_cast<SD_P_FOOT_TYPE>(m_footCode);
    r.needleType = kNeedle;
    return r;
}

int CPattern::Save(Seamio_Stream const& stream, bool startAtFirstPoint, QorSpxBrandsAllow brands)
{
    if (!IsSDInit()) return -1;
    // one point makes no stitch, and an empty chunk cannot be read back
    if (!m_points || m_count < 2) return -2;
    // the spans are stored in micrometres
    const long long spanLimit = 0x7FFFFFFFLL / kUnitMicrometres;
    // At 100 micrometres a unit, a span may be at most 21474836.
    if (static_cast<long long>(m_maxX) - m_minX > spanLimit || static_cast<long long>(m_maxY) - m_minY > spanLimit)
        return -2;
    ConfigurationGuard configuration;
    if (ifcServiceLayerLib* layer = ifcServiceLayerLib::Instance()) {
        SERVICE_LAYER_CFG_T cfg = layer->GetConfiguration();
        // Only brands equal to 2 gives 1; other values give 2.
        cfg.productBrand = brands == 2 ? 1 : 2;
        cfg.threadPortionCalculation = 0;
        layer->SetConfiguration(cfg);
    }
    std::vector<CMachineMotion> motions;
    // Building the calculator resets the shared limits to the band of 90 that the constants here
    // rely on. With startAtFirstPoint the needle starts at the first y, clamped to the band, and
    // -1 leaves the end free; otherwise the plan starts at 45 and aims to end there.
    CCalcMotions calc;
    // a plan beyond one stitch chunk is refused rather than written in part
    const bool planned = startAtFirstPoint ? calc.Calculate(m_points, m_count, motions, m_points[0].y, -1)
                                           : calc.Calculate(m_points, m_count, motions, kCentreNarrow, kCentreNarrow);
    if (!planned) return -2;
    SD_STITCH_DATA chunk;
    if (!CreateStitchData(motions, chunk)) return -2;
    // Frees the bytes on the early returns below; it lets go only after AddStitchdata has returned
    // 1.
    std::unique_ptr<unsigned char[]> buffer(chunk.data);
    ifcSDNormalPatternFactory* factory = ifcSDNormalPatternFactory::Instance();
    std::unique_ptr<ifcSDNormalPatternCreate> pattern(factory ? factory->Create() : nullptr);
    if (!pattern) return -2;
    if (pattern->AddStitchdata(chunk) != 1) return -2;
    buffer.release();
    const SD_SETTING settings = GetSettings();
    pattern->SetSettings(settings);
    pattern->SetStaticParameters(GetStaticParameters());
    pattern->SetScaleSettings(GetScaleSettings());
    pattern->SetRecommendations(GetRecommendations());
    pattern->SetUserSettings(settings);
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    Seamio_VFile file(stream);
    // A missing manager and a failed write both give -3, apart from the -2 of points or plans that
    // can't be used.
    return manager && manager->SavePattern(&file, ".spx", pattern.get()) == 0 ? 0 : -3;
}

} // namespace QorSoftware::Spx
