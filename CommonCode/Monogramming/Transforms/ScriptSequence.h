#pragma once
// The transforms of one envelope script, in line order.
#include "Monogramming/Transforms/ScriptTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace MonoTransforms::Scripting {

class ScriptSequence {
public:
    ScriptSequence() = default;
    ScriptSequence(const ScriptSequence&) = delete;
    ScriptSequence& operator=(const ScriptSequence&) = delete;

    // A "//" comment adds nothing; otherwise the transform the first word names is
    // appended and reads the line. False for an unknown name or a line the transform
    // rejects (the half-read transform stays; callers drop the sequence).
    bool Read(const std::wstring& line);
    // Stops at the first line that fails.
    bool Read(const std::vector<std::wstring>& lines);
    void Write(std::vector<std::wstring>& lines) const;

    const std::vector<std::unique_ptr<IScriptTransform>>& Transforms() const { return m_transforms; }

private:
    std::vector<std::unique_ptr<IScriptTransform>> m_transforms;
};

} // namespace MonoTransforms::Scripting
