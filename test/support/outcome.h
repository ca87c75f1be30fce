#pragma once

#include <string>

#include "core/result.h"

namespace corvane::test {

/// "ok", or the text of the error, so that a failed comparison shows what happened.
template <class T, class E>
std::string outcome(const Result<T, E>& result) {
  return result ? "ok" : fmt::format("{}", result.error());
}

}  // namespace corvane::test
