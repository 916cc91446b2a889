// Systems without a per-process DPI awareness.
#include "host/validate/dpi_awareness.h"

namespace plughost::validation {

std::string dpiAwareness() {
  return {};
}

}  // namespace plughost::validation
