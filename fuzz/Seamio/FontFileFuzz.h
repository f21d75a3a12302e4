#pragma once
// Fuzzed bytes loaded as a font of the extension through the file manager's
// loader, from a file in memory; a font that loads has every character of its
// table asked for, on demand with the brand lock on and all together with it
// off, so the characters of both brands' layouts are read, and is saved again.
// No read goes beyond the bytes there are. Character is what the font's
// characters are: patterns or designs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Storage/SDF_ExtensionLoad.h"
#include "Seamio/Storage/SDF_ExtensionSave.h"
#include "Seamio/Storage/SDF_Storage.h"
#include "Seamio/tests/MemoryFile.h"

template <class Character>
int FuzzFontFile(const uint8_t* data, size_t size, const char* extension)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
    auto* storage = dynamic_cast<SDF_Storage*>(ifcSDFileManager::Instance());
    SDF_ExtensionLoad* loader = storage ? storage->getExtensionHandlerLoad(extension) : nullptr;
    SDF_ExtensionSave* saver = storage ? storage->getExtensionHandlerSave(extension) : nullptr;
    if (!loader || !saver) std::abort();
    for (bool lazy : {true, false}) {
        storage->SetBrandLock(lazy);
        MemoryFile file(std::vector<unsigned char>(data, data + size));
        ifcSDFont* read = nullptr;
        if (!loader->Load(&file, read)) {
            if (read) std::abort();
            continue;
        }
        std::unique_ptr<ifcSDFont> font(read);
        std::vector<unsigned short> codes;
        font->GetAllCharactersInFont(codes);
        if (lazy) {
            for (unsigned short code : codes) {
                Character* character = nullptr;
                if (font->GetFontChar(code, character)) delete character;
                if (file.Tell() > size) std::abort();
            }
        }
        font->LoadFont();
        MemoryFile out;
        saver->Save(&out, font.get());
    }
    storage->SetBrandLock(true);
    return 0;
}
