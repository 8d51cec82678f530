// SPDX-License-Identifier: GPL-3.0-or-later
// ParseNumber on arbitrary text: never crashes, reports a position inside or just past the text,
// and agrees with itself on what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ParseNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    if (size % 2) {
        text.push_back(static_cast<char16_t>(data[size - 1]));  // plain bytes are common input
    }
    try {
        const vemo::ParsedNumber parsed = vemo::ParseNumber(text);
        if (parsed.errorPosition > text.size() + 1) {
            std::abort();
        }
        if (!parsed.ok() && vemo::isnan(parsed.value)) {
            std::abort();
        }
        if (!parsed.ok() && parsed.errorPosition <= text.size()) {
            // The text up to the bad character parses no further than that character.
            const vemo::ParsedNumber prefix =
                vemo::ParseNumber(std::u16string_view(text).substr(0, parsed.errorPosition - 1));
            if (!prefix.ok() && prefix.errorPosition > parsed.errorPosition) {
                std::abort();
            }
        }
    } catch (const vemo::FloatOverflow &) {
        // Digits or a scale past the 80-bit range: a reported error, not a failure.
    }
    return 0;
}
