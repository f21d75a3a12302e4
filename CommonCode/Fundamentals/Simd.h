#pragma once
// The vector kernels' switch. The build option QOR_SIMD (on by default) compiles their
// SSE2 forms in; each sits beside its plain form, which stays the oracle. Tests turn
// the vector forms off for a while (PlainKernels) to compare both on the same input.
#if (!defined(QOR_SIMD) || QOR_SIMD) && defined(__SSE2__)
#define QOR_SSE2 1
#include <emmintrin.h>
#else
#define QOR_SSE2 0
#endif

namespace QorSoftware::Simd {

#if QOR_SSE2
// Only tests change it, while nothing else runs.
inline bool g_vectorKernels = true;
#endif

// Whether the vector forms run: never in a scalar build.
inline bool VectorKernels()
{
#if QOR_SSE2
    return g_vectorKernels;
#else
    return false;
#endif
}

// While one lives, every kernel takes its plain form.
class PlainKernels {
public:
    PlainKernels()
    {
#if QOR_SSE2
        m_was = g_vectorKernels;
        g_vectorKernels = false;
#endif
    }
    ~PlainKernels()
    {
#if QOR_SSE2
        g_vectorKernels = m_was;
#endif
    }
    PlainKernels(const PlainKernels&) = delete;
    PlainKernels& operator=(const PlainKernels&) = delete;

private:
    [[maybe_unused]] bool m_was = false;
};

} // namespace QorSoftware::Simd
