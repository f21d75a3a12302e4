#pragma once
// The lettering tests' fixture: the font folders for the length of one test.
#include "EmbroideryEditing/tests/support/LetteringFonts.h"

#include <gtest/gtest.h>

namespace LetteringFonts {

class LetteringFolder : public ::testing::Test, protected LetteringRoots {};

} // namespace LetteringFonts
