// SPDX-License-Identifier: GPL-3.0-or-later
// FormatFixed on arbitrary doubles with both decimal counts: never crashes, and always writes one
// of its forms: "+Inf", "-Inf", "Nan", fixed digits, or the four-digit exponent form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FormatFixed.h"

namespace {

// An empty or inverted range fails, so a lone "-" or a missing digit run is rejected without a
// separate check.
bool IsDigits(const std::string &s, std::size_t from, std::size_t to) {
    if (from >= to) {
        return false;
    }
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    return true;
}

bool WellFormed(const std::string &s, int decimals) {
    if (s == "+Inf" || s == "-Inf" || s == "Nan") {
        return true;
    }
    // Exactly ten characters, such as "-1.5E+0040": sign or blank, digit, point, digit, "E+", four
    // digits.
    if (s.size() == 10 && (s[0] == ' ' || s[0] == '-') && s[2] == '.' && s.substr(4, 2) == "E+") {
        return IsDigits(s, 1, 2) && IsDigits(s, 3, 4) && IsDigits(s, 6, 10);
    }
    // For an empty string s[0] is the terminating null, so start is 0 and IsDigits refuses the
    // empty range.
    const std::size_t start = s[0] == '-' ? 1 : 0;
    const std::size_t point = s.find('.');
    if (decimals == 0) {
        return point == std::string::npos && IsDigits(s, start, s.size());
    }
    // With two decimals, "-12.34" has start 1 and point 3: 6 - 3 - 1 gives 2 digits after the
    // point, and 2 of at most 38 before it.
    return point != std::string::npos && IsDigits(s, start, point) &&
           s.size() - point - 1 == static_cast<std::size_t>(decimals) &&
           IsDigits(s, point + 1, s.size()) && point - start <= 38;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < sizeof(double)) {
        return 0;
    }
    double value;
    // Copied because data need not be aligned for a double.
    std::memcpy(&value, data, sizeof value);
    for (const int decimals : {0, 2}) {
        if (!WellFormed(vemo::FormatFixed(value, decimals), decimals)) {
            std::abort();
        }
    }
    return 0;
}
