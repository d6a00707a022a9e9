#include "engine/routines/routine.h"

#include <exception>

#include "engine/log/log.h"

namespace fw {

void Routine::promise_type::unhandled_exception() {
  // A throwing routine ends; the rest of the frame goes on.
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("Routine stopped by an exception: {}", e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

}  // namespace fw
