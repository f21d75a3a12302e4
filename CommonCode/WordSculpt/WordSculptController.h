#pragma once
// The engine object behind the word sculpt assistant: it owns one word sculpt's
// settings, regenerates its border design and its words designs in the background
// whenever a setting they depend on changes, keeps only the newest results and tells
// its receivers what happened.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "WordSculpt/ColorTheme.h"
#include "WordSculpt/Shape.h"
#include "WordSculpt/StitchProperties.h"
#include "WordSculpt/WordSculptData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::WordSculpt {

struct Seed {
    optional<int32_t> seedValue;
    bool takeNext = false;
};

class IWordSculptController {
public:
    enum ENotification : int32_t {
        BorderDesignDirty = 0,
        BorderDesignReady = 1,
        WordsDesignsStarted = 2,
        WordsDesignsDirty = 3,
        WordsDesignsReady = 4,
        TotalDesignReady = 5,
    };
    enum ENotificationFlags : int32_t {
        BorderReducedToFit = 0,
        // A job failed (a bad font, stitch creation): its design is empty.
        DesignFailed = 1,
    };
    enum class EShapeFromBwdError : int32_t {
        Unreadable = 0,
        NoClosedPath = 1,
        NoPath = 2,
    };
    using NotificationToken = uint32_t;
    using Flags = optional<std::set<ENotificationFlags>>;
    // Called on the setter's thread for the Dirty notifications, on the background
    // worker for the others.
    using Receiver = std::function<void(IWordSculptController*, ENotification, Flags)>;
    using Designs = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;
    using StitchObject = std::shared_ptr<const ShapeListObjects::MyObject>;

    virtual ~IWordSculptController() = default;
    virtual NotificationToken RegisterNotificationReceiver(Receiver) { return 0; }
    virtual void UnregisterNotificationReceiver(NotificationToken) {}
    virtual std::vector<Shape> GetShapes() = 0;
    virtual void SetShapeByIndex(uint32_t index) = 0;
    // The current shape as paint-and-draw document bytes; empty when none can be made.
    virtual std::vector<uint8_t> GetEditableBwdFileBytes() = 0;
    // Absent on success; on failure nothing changes.
    virtual optional<EShapeFromBwdError> SetShapeFromBwdFileBytes(std::vector<uint8_t> bytes) = 0;
    virtual void SetColorThemeByIndex(uint32_t index) = 0;
    virtual SizeI GetSizeOfCurrentShape(bool rotated) = 0;
    virtual void SetAngle(int32_t angle) = 0;
    virtual void SetStitchType(EStitchType type) = 0;
    virtual EStitchType GetStitchType() = 0;
    virtual void SetStitchProperties(EStitchType type, StitchObject object) = 0;
    virtual StitchObject GetStitchProperties(EStitchType type) = 0;
    virtual void SetAllStitchProperties(std::vector<std::pair<EStitchType, StitchObject>> all) = 0;
    virtual std::vector<std::pair<EStitchType, StitchObject>> GetAllStitchProperties() = 0;
    // 0.1 mm.
    virtual void SetWidth(int32_t width) = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual void SetHoopSize(int32_t width, int32_t height) = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
    virtual std::shared_ptr<Qh4::IEmbSubDesign> GetDesignForBorder() { return nullptr; }
    virtual bool IsDesignForBorderIsUpToDate() = 0;
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::vector<std::wstring> GetWordsList() = 0;
    virtual void SetUpperCaseOnly(bool on) = 0;
    virtual void SetUseWordsOnlyOnce(bool on) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void SetFontUsage(EFontsUsage usage) = 0;
    virtual void SetMirror(bool mirror) = 0;
    virtual void SetOneFontUUID(const std::string& uuid) = 0;
    virtual std::vector<std::pair<std::wstring, std::string>> GetFontUUIDsNames() = 0;
    virtual std::wstring GetRecommendedDefaultFontUUID() const = 0;
    virtual void SetOrientation(Lettering::WordSculptSettings::Orientation orientation) = 0;
    virtual std::vector<ColorTheme> GetColorThemes() = 0;
    virtual Designs GetDesignsForWords() = 0;
    virtual std::shared_ptr<Qh4::IEmbSubDesign> GetTotalDesignForPreview() = 0;
    virtual Designs GetTotalDesigns() = 0;
    // Millimetres; a negative margin is refused.
    virtual void SetMargin(int32_t margin) = 0;
    virtual bool IsDesignsForWordsIsUpToDate() = 0;
    virtual void ForceWordsDesignsUpdate() = 0;
    virtual void ForceBorderDesignUpdate() = 0;
    virtual void SetSeed(Seed seed) = 0;
    virtual bool IsDirtyUpdateMuted() = 0;
    // Changes made while muted start nothing, also after unmuting.
    virtual void SetDirtyUpdateMuted(bool muted) = 0;
};

std::unique_ptr<IWordSculptController> CreateWordSculptController();

// A paint-and-draw path node as the document library hands it over: a Bézier path
// (curves of point triples with a state byte per point), a curve path (points with a
// corner byte per point) or any other node, with its own transform
// (m0 m1 m2 / m3 m4 m5: x' = m0 x + m1 y + m2) and its children.
struct BwdNode {
    enum class Kind : int32_t { Other = 0, BezierPath = 1, CurvePath = 2 };
    using Curve = std::pair<std::vector<CommonTypes::PointF>, std::vector<uint8_t>>;
    Kind kind = Kind::Other;
    std::array<float, 6> transform{1, 0, 0, 0, 1, 0};
    std::vector<Curve> curves;
    std::vector<BwdNode> children;
};

// Document bytes <-> node tree, installed by the paint-and-draw document library;
// until then no bytes are written and none are read.
struct BwdShapeExchange {
    // A document holding the one path node; empty when it cannot be written.
    std::function<std::vector<uint8_t>(const BwdNode& path)> write;
    // The document's root; empty when the bytes do not read as a document.
    std::function<optional<BwdNode>(const std::vector<uint8_t>& bytes)> read;
};
void SetBwdShapeExchange(BwdShapeExchange exchange);

namespace BwdShape {
// The path node the editable document holds for the shape (centred on the origin);
// empty when the shape has no outline.
optional<BwdNode> PathForShape(const Shape& shape, int32_t width, int32_t height);
// The first usable closed path of the tree, in pre-order, as a shape.
std::pair<optional<Shape>, optional<IWordSculptController::EShapeFromBwdError>> ShapeFromTree(const BwdNode& root);
} // namespace BwdShape

} // namespace QorSoftware::WordSculpt
