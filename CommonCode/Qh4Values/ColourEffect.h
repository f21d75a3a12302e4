#pragma once
// The colour effects a thread may carry. Effects are immutable once made and shared
// through pointers to const; a change builds a new effect.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace QorSoftware::Qh4 {

enum class ColourEffectType : uint8_t {
    PuffyFoam = 0,
    TwinNeedle = 1,
    DualNeedle = 2,
    WingNeedle = 3,
    CutworkNeedle = 4,
    FeltingNeedle = 5,
};

using ThreadsEqualFn = std::function<bool(const CEmbThread&, const CEmbThread&)>;

class IColourEffect {
public:
    virtual ~IColourEffect() = default;
    virtual ColourEffectType Type() const = 0;
    virtual std::unique_ptr<IColourEffect> Clone() const = 0;
    // `threadsEqual` compares the second threads of twin and dual needles.
    virtual bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const = 0;
};

class CE_PuffyFoam : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType::PuffyFoam; }
    std::unique_ptr<IColourEffect> Clone() const override;
    bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const override;
    uint16_t height = 0;
};

class CE_TwinNeedle : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType::TwinNeedle; }
    std::unique_ptr<IColourEffect> Clone() const override;
    bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const override;
    // The same gap and second threads the function accepts; an empty function raises
    // std::bad_function_call.
    static bool Equals(const CE_TwinNeedle& a, const CE_TwinNeedle& b, const ThreadsEqualFn& threadsEqual);
    // The second thread never carries an effect of its own.
    void SetSecondThread(CEmbThread thread);
    uint16_t width = 0;
    CEmbThread secondThread;
};

class CE_DualNeedle : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType::DualNeedle; }
    std::unique_ptr<IColourEffect> Clone() const override;
    bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const override;
    void SetSecondThread(CEmbThread thread);
    CEmbThread secondThread;
};

class CE_WingNeedle : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType::WingNeedle; }
    std::unique_ptr<IColourEffect> Clone() const override;
    bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const override;
    uint16_t width = 0;
};

class CE_CutworkNeedle : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType::CutworkNeedle; }
    std::unique_ptr<IColourEffect> Clone() const override;
    bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const override;
    // The ordinary thread that shows or stores the needle; a default thread for a
    // needle type outside 1 to 4.
    CEmbThread AsEmbThread() const;
    uint8_t needleType = 0;
};

class CE_FeltingNeedle : public IColourEffect {
public:
    ColourEffectType Type() const override { return ColourEffectType::FeltingNeedle; }
    std::unique_ptr<IColourEffect> Clone() const override;
    bool Equals(const IColourEffect& other, const ThreadsEqualFn& threadsEqual) const override;
    CEmbThread AsEmbThread() const;
    uint32_t colour = 0; // 0x00BBGGRR
};

} // namespace QorSoftware::Qh4
