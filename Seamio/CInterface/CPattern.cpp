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
    return t < sizeof names / sizeof names[0] ? names[t] : "?";
}

std::string CPattern::FailureText(int result, ifcSDPattern* pattern)
{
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
        if (!((brand == 1 && (allowed & 0x1)) || (brand == 2 && (allowed & 0x2)))) result = -4;
        else if (sdType != SD_TYPE_PATTERN && sdType != SD_TYPE_OUTLINE) result = -3;
    }
    if (result != 0) {
        if (!throwOnError) return result;
        throw std::runtime_error(FailureText(result, pattern.get()));
    }

    const SD_SETTING settings = pattern->GetSettings();
    m_wide = settings.width > kWideWidth ? 1 : 0;
    m_tension = settings.threadTension * kTensionScale;
    m_footCode = static_cast<int>(pattern->GetRecommendations().presserFoot);
    std::unique_ptr<ifcSDSewingIterator> it(pattern->CreateSewingIterator());
    std::vector<PointI> read;
    double X = 0;
    double Y = (m_wide ? kStartWide : kStartNarrow) - pattern->GetGeometricProperties().startPosition;
    read.push_back({0, R(Y / 100)});
    if (it) {
        for (it->FirstItem(SD_DIRECTION_FORWARD); !it->IsDoneItem(SD_DIRECTION_FORWARD); it->NextItem(SD_DIRECTION_FORWARD)) {
            for (it->FirstStitch(SD_DIRECTION_FORWARD); !it->IsDoneStitch(SD_DIRECTION_FORWARD);
                 it->NextStitch(SD_DIRECTION_FORWARD)) {
                ifcSDStitchXyz s;
                it->GetCurrentStitch(s);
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
    float X = -(static_cast<float>(g.minX) + static_cast<float>(g.maxX)) * 0.5f;
    float Y = -(static_cast<float>(g.minY) + static_cast<float>(g.maxY)) * 0.5f;
    float Z = 0;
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
            if (points.empty()) points.push_back(point());
            points.push_back(point());
            advance();
            break;
        case 2:
            advance();
            points.push_back({kMarkerCommand2, 0});
            break;
        case 4:
            advance();
            points.push_back({kMarkerCommand4, 0});
            break;
        case 3:
        case 6:
        case 12:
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
