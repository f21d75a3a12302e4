#pragma once
// The BWD document: "%PFFF-v1%", a 16-bit version (0), then one key/value store (V1,
// without its own magic) holding the document size, grid settings, the background
// picture as an encoded file and the vector tree as one root chunk.
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Brushwise/Application/Properties.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
namespace Graphics {
class CColourMap32bit;
}
} // namespace QorSoftware

namespace QorSoftware::Brushwise {

inline constexpr char kPFFFMagic[] = "%PFFF-v1%";
inline constexpr std::size_t kPFFFMagicSize = sizeof(kPFFFMagic) - 1;

namespace BwdKeys {
inline constexpr char kDocumentWidth[] = "document-width";
inline constexpr char kDocumentHeight[] = "document-height";
inline constexpr char kImageBytes[] = "image-bytes";
inline constexpr char kImageWidth[] = "image-width";
inline constexpr char kImageHeight[] = "image-height";
inline constexpr char kShowGrid[] = "show-grid";
inline constexpr char kGridStart[] = "grid-start";
inline constexpr char kGridSize[] = "grid-size";
inline constexpr char kGridDivisions[] = "grid-divisions";
inline constexpr char kBrushwiseBytes[] = "brushwise-bytes";
} // namespace BwdKeys

struct GridSettings {
    optional<bool> showGrid;
    optional<IProperties::GridOrigin> gridStart;
    optional<float> gridSize;
    optional<IProperties::GridDivisions> gridDivisions;
};

struct SavePFFFSource {
    optional<CommonTypes::SizeI> documentSize;
    optional<GridSettings> grid;
    std::shared_ptr<const std::vector<std::uint8_t>> backgroundFileBytes;
    CommonTypes::SizeI backgroundSize;
    const CRoot* root = nullptr;
};

// Every cardinal path of the tree replaced in its group by the curve path made from it.
void ConvertCardinalPathsToCurvePaths(CRoot& root);

struct LoadPFFFParams {
    bool newIdentities = false;
    bool cardinalToCurve = false;
    EFixUnexpectedStyles styleFix = EFixUnexpectedStyles::None;
};

enum class ELoadPFFFError : std::uint8_t { NotBwd = 0, Unreadable = 1, UnsupportedVersion = 2 };
enum class ELoadPFFFWarning : std::uint8_t { PictureUndecodable = 0 };

struct LoadPFFFResult {
    optional<ELoadPFFFError> error;
    optional<std::vector<ELoadPFFFWarning>> warnings;
    std::shared_ptr<const Graphics::CColourMap32bit> background;
    std::shared_ptr<const std::vector<std::uint8_t>> backgroundFileBytes;
    CommonTypes::SizeI backgroundSize;
    std::unique_ptr<CRoot> root;
    optional<CommonTypes::SizeI> documentSize;
    optional<bool> showGrid;
    optional<IProperties::GridOrigin> gridStart;
    optional<float> gridSize;
    optional<IProperties::GridDivisions> gridDivisions;

    void AddWarning(ELoadPFFFWarning warning);
};

// True when writing failed (what was written stays in the stream).
bool SavePFFFV1(IArchiverStream& out, const SavePFFFSource& source);
// Every fault of the bytes comes back as the result's error, never as an exception.
LoadPFFFResult LoadPFFF(IArchiverStream& in, LoadPFFFParams params);

} // namespace QorSoftware::Brushwise
