#pragma once
// The command, normal-pattern and font-character faces of the item a pattern
// iterator wrapper stands on. Each looks the item up anew on every call, so one
// object serves every item the iterator visits.
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"

class SDE_PatternIteratorWrapper;

// The link to the iterator wrapper that made the item wrapper.
class SDE_PI_ItemLink {
public:
    SDE_PatternIteratorWrapper* getItsSDE_PatternIteratorWrapper() const { return itsSDE_PatternIteratorWrapper; }
    void __setItsSDE_PatternIteratorWrapper(SDE_PatternIteratorWrapper* wrapper) { itsSDE_PatternIteratorWrapper = wrapper; }
    void _clearItsSDE_PatternIteratorWrapper() { itsSDE_PatternIteratorWrapper = nullptr; }

protected:
    ifcSDCommand* command() const;
    ifcSDNormalPattern* normal() const;
    ifcSDFontCharacterPattern* fontCharacter() const;

    SDE_PatternIteratorWrapper* itsSDE_PatternIteratorWrapper = nullptr;
};

class SDE_PI_CommandWrapper : public ifcSDCommand, public SDE_PI_ItemLink {
public:
    void Attach(ifcSDCommandObserver* observer) override;
    ifcSDSewingIterator* CreateSewingIterator() override { return nullptr; }
    ifcSDStitchIterator* CreateStitchIterator() override;
    void Detach(ifcSDCommandObserver* observer) override;
    // Asked only on a command item; without one, no command.
    SD_CMD_PATTERN GetCommandType() const override;
    unsigned short GetNodeId() const override;
};

class SDE_PI_NormalPatternWrapper : public ifcSDNormalPattern, public SDE_PI_ItemLink {
public:
    SD_STITCH_DATA GetStitchdata() const override;
};

class SDE_PI_FontCharacterPatternWrapper : public ifcSDFontCharacterPattern, public SDE_PI_ItemLink {
public:
    SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() const override;
    SD_STITCH_DATA GetStitchdata() const override;
};
