#pragma once
// The one form in which every thumbnail route reports: a success callback with a
// drawing function, or a failure callback with an error of the thumbnailer's codes,
// which become the program's exit status.
#include "Graphics/ColourMap32bit.h"

#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::Previews {

namespace skeinhubui1 {

enum Error : int {
    FileNotRead = 11,
    DocumentNotCreated = 20,
    DocumentNotRead = 21,
    UnknownType = 30,
    BwdNoPicture = 40,
    VodNoPicture = 50,
    KrzNoPicture = 60,
};

struct ThumbnailError {
    Error code;
    std::string description;
};

using OnError = std::function<void(const ThumbnailError&)>;

// Description: message + " " + url + " (" + code + ")".
void Failed(const std::string& message, const std::string& url, Error code, const OnError& onError);

} // namespace skeinhubui1

struct SizeD {
    double width = 0;
    double height = 0;
};

// Draws into a picture of the context size; true when it drew (also for no picture).
using DrawingFunction = std::function<bool(Graphics::CColourMap32bit& context)>;
using OnOk = std::function<void(SizeD, DrawingFunction, std::shared_ptr<Graphics::CColourMap32bit>)>;

// The picture stretched over (0, 0, width, height) of the context.
DrawingFunction MakeDrawingFunction(std::shared_ptr<Graphics::CColourMap32bit> picture, double width, double height);

struct RectD {
    double x = 0, y = 0, width = 0, height = 0;
};
// A w x h picture fitted into a W x H box: proportions kept, centred.
RectD ScaleToFit(double w, double h, double W, double H);

} // namespace QorSoftware::Previews
