#pragma once
// Pop-up buttons of the desktop's own outline fonts: the families, or the typefaces of
// one family, each entry showing its title drawn in its own face. The pictures are made
// in parallel on the global queue, each task with its own font, and given to the menu
// items on the main thread.
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Graphics/Color.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

inline constexpr double kQorFontListPreviewSize = 14;

// The text filled in the named font (family, full or PostScript name; the fallback
// font when none has the name) at the size, in an image of the text's size; null for
// an empty text or when neither font is there. Safe on any thread.
std::shared_ptr<QorPlatform::Graphics::Image> QorFontListPreview(const std::string& text, const std::string& fontName,
                                                                const std::string& fallbackFont,
                                                                QorPlatform::Graphics::Color colour,
                                                                double size = kQorFontListPreviewSize);

// One picture per entry (title, font name), made on the global queue.
std::vector<std::shared_ptr<QorPlatform::Graphics::Image>>
QorFontListPreviews(const std::vector<std::pair<std::string, std::string>>& entries);

void QorFillWithFonts(QorPlatform::AppKit::PopUpButton& button);
// The families sorted without regard to case, those the filter accepts (all without one).
void QorFillWithFontsAndFilter(QorPlatform::AppKit::PopUpButton& button,
                               const std::function<bool(const std::string& family)>& filter);
// The typefaces of the family in the order the platform gives, titled by style.
void QorFillWithFontStyles(QorPlatform::AppKit::PopUpButton& button, const std::string& family);
