/*
 * Issues vzeroupper on x86-64 GCC builds, only where the processor reports AVX.
 */
#include "common/vector_state.h"

namespace kurvo {

void clearUpperVectorHalves()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper");
#endif
}

} // namespace kurvo
