#pragma once
// The shape of a primary network key: 86 characters of letters, digits, '-' and '_'.

#include <cstddef>
#include <string_view>

namespace tp::adsdk {

inline constexpr std::size_t kSdkKeyLength = 86;

bool IsWellFormedSdkKey(std::string_view key);

}  // namespace tp::adsdk
