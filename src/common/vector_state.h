// The processor's vector registers between library code and ours. Code built for AVX that
// returns without clearing the registers' upper halves (Qt's image fill does so) leaves
// every later SSE instruction paying for them, several times its cost, until other AVX code
// clears them. A loop of many samples clears them first.
#pragma once

namespace kurvo {

// Clears the upper halves of the vector registers where the processor has them; nothing
// elsewhere.
void clearUpperVectorHalves();

} // namespace kurvo
