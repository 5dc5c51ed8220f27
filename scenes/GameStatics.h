#pragma once
// The game keeps some state in statics (the mode chosen, the managers of the match, caches).
// One game runs per process; tests and benchmarks run many, one after the other, and put every
// static back to its start value between them.

namespace deepfin {

void ResetGameStatics();

}  // namespace deepfin
