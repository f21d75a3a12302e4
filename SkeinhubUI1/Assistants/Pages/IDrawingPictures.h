#pragma once
// What the choose-picture page needs of the drawing documents of the paint-and-draw
// program: reading and rendering them, making them from SVG files and raster pictures,
// and editing them in that program. A program that has them installs an
// implementation; without one the page offers raster pictures only.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Window;
}

class IDrawingPictures {
public:
    using Bytes = std::vector<uint8_t>;
    using SizeI = QorSoftware::CommonTypes::SizeI;
    virtual ~IDrawingPictures() = default;

    // A drawing document holding the PNG picture on a canvas of its pixel size (72 dots
    // per inch, no transform); empty when it cannot be made.
    virtual Bytes BwdFromPng(const Bytes& png, SizeI canvas) = 0;
    // The SVG file's drawing centred on the origin; nullopt when the file cannot be
    // read or written as a drawing, empty bytes for a drawing without content.
    virtual std::optional<Bytes> BwdFromSvgFile(const std::string& path) = 0;
    // An empty drawing document of the canvas size.
    virtual Bytes EmptyBwd(SizeI canvas) = 0;
    // Whether the bytes are a drawing document it can read.
    virtual bool LoadBwdBytes(const Bytes& bwd) = 0;
    // The drawing rendered for the canvas, its larger side at most maximumSide; null
    // when the bytes cannot be read.
    virtual std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> BwdToPicture(const Bytes& bwd, SizeI canvas,
                                                                                 int32_t maximumSide) = 0;

    // Whether the paint-and-draw program can be started for an edit.
    virtual bool CanEdit() const = 0;
    // Edits the bytes in a sheet on the window: onChange gets each changed document (from
    // any thread), onEnd runs on the main queue once the sheet has ended. False when the
    // program could not be started (onEnd is not called then).
    virtual bool StartEditSession(const Bytes& bwd, const std::shared_ptr<QorPlatform::AppKit::Window>& window,
                                  const std::string& helpIdentifier, std::function<void(Bytes, uint32_t)> onChange,
                                  std::function<void()> onEnd) = 0;
};

// The program's implementation, or null when none is installed.
__attribute__((visibility("default"))) std::shared_ptr<IDrawingPictures> InstalledDrawingPictures();
__attribute__((visibility("default"))) void InstallDrawingPictures(std::shared_ptr<IDrawingPictures> drawings);
