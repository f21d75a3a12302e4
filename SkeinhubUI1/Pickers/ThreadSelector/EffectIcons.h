#pragma once
// The small pictures that stand for a thread's sewing effect wherever a thread is shown,
// read once from the library's folder and kept for the whole process.
#include "Qh4Values/EmbThread.h"

#include <memory>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

// The image stored under `name`, read from the library's PNG resource `lookupName` on
// first use; an empty image (drawn as nothing) when the resource is missing, which is
// then not looked for again. Safe from any thread.
std::shared_ptr<QorPlatform::Graphics::Image> qorCeMakeOrCacheWithName(const std::string& name,
                                                                      const std::string& lookupName);
std::shared_ptr<QorPlatform::Graphics::Image> qorCePuffyFoam();
std::shared_ptr<QorPlatform::Graphics::Image> qorCeTwinNeedle();
std::shared_ptr<QorPlatform::Graphics::Image> qorCeDualThread();
std::shared_ptr<QorPlatform::Graphics::Image> qorCeWingNeedle();
std::shared_ptr<QorPlatform::Graphics::Image> qorCeFeltingNeedle();
std::shared_ptr<QorPlatform::Graphics::Image> qorCeCutworkNeedle();
// The icon of the thread's effect; null without an effect or for one without an icon.
std::shared_ptr<QorPlatform::Graphics::Image> qorCeForThread(const QorSoftware::Qh4::CEmbThread* thread);
// A new image of the library's warning picture; null when it is missing.
std::shared_ptr<QorPlatform::Graphics::Image> qorSystemAlertIcon();
// True for an image with something to draw (a missing resource gives none).
bool qorCeIconHasPicture(const QorPlatform::Graphics::Image* image);
