/*
 * Tests a key's length, then each character against fixed ranges, so the locale plays no part.
 */
#include "platform/ad_sdk/SdkKey.h"

namespace tp::adsdk {

bool IsWellFormedSdkKey(std::string_view key) {
    if (key.size() != kSdkKeyLength) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace tp::adsdk
