// Typed answers: lower-casing and UTF-16 lengths, against properties that any correct reading
// of the rules has, checked on any bytes:
//  - the lower-cased text is valid UTF-8, and lower-casing it again changes nothing;
//  - lower-casing keeps the UTF-16 length (no simple lower-case mapping leaves or enters the
//    basic plane, and an invalid byte reads as one U+FFFD either way);
//  - the length of valid UTF-8 is its count of lead bytes, plus one for each four-byte lead;
//  - ASCII text lower-cases as the C locale's tolower does, byte for byte.

#include <cctype>
#include <cstdint>
#include <string_view>

#include "game/AnswerText.h"
#include "tests/fuzz/FuzzContent.h"

namespace {

// Well-formed UTF-8 (the Unicode standard's table of byte sequences), written independently
// of the library the game uses.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b < 0x80)
            n = 0;
        else if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b == 0xE0)
            n = 2, lo = 0xA0;
        else if (b >= 0xE1 && b <= 0xEC)
            n = 2;
        else if (b == 0xED)
            n = 2, hi = 0x9F;
        else if (b >= 0xEE && b <= 0xEF)
            n = 2;
        else if (b == 0xF0)
            n = 3, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3)
            n = 3;
        else if (b == 0xF4)
            n = 3, hi = 0x8F;
        else
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const auto c = static_cast<unsigned char>(s[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += n + 1;
    }
    return true;
}

std::size_t ReferenceUtf16Length(std::string_view valid) {
    std::size_t units = 0;
    for (char ch : valid) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) != 0x80) ++units;
        if (b >= 0xF0) ++units;
    }
    return units;
}

bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tp::fuzz::Check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string lower = LowerAnswer(text);

    Check(ValidUtf8(lower), "the lower-cased text is valid UTF-8");
    Check(LowerAnswer(lower) == lower, "lower-casing twice changes nothing");
    Check(Utf16Length(lower) == Utf16Length(text), "lower-casing keeps the UTF-16 length");
    Check(Utf16Length(lower) == ReferenceUtf16Length(lower), "the length counts UTF-16 units");
    if (ValidUtf8(text))
        Check(Utf16Length(text) == ReferenceUtf16Length(text), "valid text's length counts units");
    if (Ascii(text)) {
        std::string expected(text);
        for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Check(lower == expected, "ASCII lower-cases as tolower does");
    }
    return 0;
}
