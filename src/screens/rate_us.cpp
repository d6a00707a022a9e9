/*
 * Answers a review request with a debug log line alone.
 */
#include "screens/rate_us.h"

#include "engine/log/log.h"

namespace fw {

void StoreReview::CallForReview() { Log::Debug("Asked for review"); }

}  // namespace fw
