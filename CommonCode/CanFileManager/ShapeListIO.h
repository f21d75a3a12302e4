#pragma once
// The VOD container: a shape list with its hoop, text fields, background picture,
// drawing block and extra block, as a file, as bytes and as Base64 text.
#include "CanFileManager/PointTypes.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

struct HoopInfo {
    std::string hoopId; // "ENTER_SIZE_HOOP" for a size the user typed in
    uint8_t natural = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string uiHint;
    friend bool operator==(const HoopInfo&, const HoopInfo&) = default;
};

struct ImageSaveData {
    QorSoftware::Maths::AffineTransform transform;
    std::vector<uint8_t> png;
};

// Keys of the text-fields record; other keys are kept as they are.
enum TextFields : uint32_t {
    NotesText = 0,
    SettingsText = 1,
};
using TextFieldMap = std::map<uint32_t, std::string>;

enum class CallbackReturnValue : uint32_t { Continue = 0, Stop = 1 };

// Load statuses; kVodSkipped is or-ed into kVodLoaded.
inline constexpr uint32_t kVodLoaded = 0;
inline constexpr uint32_t kVodNotVodOrTruncated = 1;
inline constexpr uint32_t kVodUnsupportedVersion = 2;
inline constexpr uint32_t kVodStoppedByCallback = 254;
inline constexpr uint32_t kVodSkipped = 0x100;

inline constexpr char kEnterSizeHoop[] = "ENTER_SIZE_HOOP";

// The streams given to the picture and drawing callbacks hold only their chunk: the
// picture one is positioned at the first PNG byte, the drawing one at the first
// drawing byte. Resolutions are in dots per inch, -1 when unknown.
using PictureCallback = std::function<CallbackReturnValue(QorSoftware::IArchiverStream& stream,
    const QorSoftware::Maths::AffineTransform& transform, uint16_t format, uint32_t byteCount, float dpiX, float dpiY)>;
using TextFieldCallback = std::function<CallbackReturnValue(uint32_t key, const std::string& text)>;
using HoopCallback = std::function<CallbackReturnValue(const HoopInfo& hoop)>;
using DrawingCallback = std::function<CallbackReturnValue(QorSoftware::IArchiverStream& stream, uint32_t byteCount)>;
using ExtraCallback = std::function<void(std::vector<uint8_t> bytes)>;

// Throws on a write the stream refuses and on what the payloads cannot hold (a group
// identifier over 65,535 bytes, a block over 4 GB).
void Save(const CShapeList& list, QorSoftware::IArchiverStream& stream, const HoopInfo& hoop, const TextFieldMap& texts,
    const ImageSaveData* picture, const std::vector<uint8_t>& drawing,
    const QorSoftware::optional<std::vector<uint8_t>>& extra, SchemaWriteVersion version);

// A status, never an exception of its own; exceptions thrown by a callback pass out.
// Every count and length is checked against its chunk before anything is read or
// allocated by it; what was read before an error or a stop stays in the list.
uint32_t Load(CShapeList& list, QorSoftware::IArchiverStream& stream, const PictureCallback& picture,
    const TextFieldCallback& text, const HoopCallback& hoop, const DrawingCallback& drawing, const ExtraCallback& extra);
// Null for every status but kVodLoaded.
std::unique_ptr<CShapeList> Load(const std::vector<uint8_t>& bytes);
std::unique_ptr<CShapeList> LoadFromBase64(const std::string& text);

struct RoundTripLoadSaveOptions {
    const std::function<void(CShapeList&)>* alterList = nullptr;
    QorSoftware::optional<TextFieldMap> texts;
    QorSoftware::optional<HoopInfo> hoop;
};

// Loads everything Save writes, applies the options and saves to the stream the
// output callable gives. False, with nothing written, when the load was not complete
// or the callable gives no stream. Throws "Ran out of vod-image bytes." or "Ran out
// of vod-drawing bytes." when a picture or drawing is longer than its chunk.
bool RoundTripLoadSave(QorSoftware::IArchiverStream& input,
    const std::function<std::shared_ptr<QorSoftware::IArchiverStream>()>& output, SchemaWriteVersion version,
    const RoundTripLoadSaveOptions& options);
// The output goes through a save transaction: on any failure (output = input
// included) the old output file stays as it was.
bool RoundTripLoadSave(const std::wstring& inputPath, const std::wstring& outputPath, SchemaWriteVersion version,
    const std::function<void(CShapeList&)>& alterList);

// Files for inspection; a file that cannot be written is skipped.
void SaveForDebugging(const CShapeList& list, const std::wstring& path, uint32_t width, uint32_t height);
void SaveCurve(const std::string& utf8Path, const PointI* points, const ECurvePointType* types, uint32_t count);

} // namespace ShapeListObjects
