#pragma once
// Where every program enters the shared user-interface library.
#include "Fundamentals/SettingsProvider/ISettingsProvider.h"

// Hands the program's settings provider to the library, which keeps a clone of it, so
// engine code inside the library resolves paths as the program does. Call it at
// start-up, before the main loop.
void InitSettingsProvider_QorUIFramework(const QorSoftware::SettingsProvider::ISettingsProvider* provider);
