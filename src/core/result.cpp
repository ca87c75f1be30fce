/*
 * Reports a broken invariant by throwing std::logic_error with the given text.
 */
#include "core/result.h"

#include <stdexcept>

namespace corvane {

void broken_invariant(std::string_view what) { throw std::logic_error(std::string(what)); }

}  // namespace corvane
