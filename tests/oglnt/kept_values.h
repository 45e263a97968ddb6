// Values that outlive the table of cases naming them: an array pointer stays valid for the
// whole test program.
#pragma once

#include <vector>

namespace test_support {

template <typename T>
const T* Keep(std::vector<T> values) {
  static std::vector<std::vector<T>> kept;
  kept.push_back(std::move(values));
  return kept.back().data();
}

}  // namespace test_support
