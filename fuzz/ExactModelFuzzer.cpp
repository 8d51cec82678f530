// SPDX-License-Identifier: GPL-3.0-or-later
// The number text and the twelve conversions against the independent integer model
// (tests/core/ExactModel.h, ExactConversions.h), on any text: ParseNumber's value bit for bit and
// its error position, FormatFixed of that value with 0 and 2 decimals, the value stored as a
// double bit for bit, the result text of that double under each rounding option, and the line of
// every conversion under each option. Any difference, in a value, in a text or in an error against
// a result, is a finding.
//
// The input is UTF-8 (a byte that starts no valid sequence stands for itself): the amount, and
// after the first line feed the rate; without a line feed the rate is the amount's text too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "core/Conversions.h"
#include "core/Extended.h"
#include "core/FloatErrors.h"
#include "core/FormatFixed.h"
#include "core/ParseNumber.h"
#include "tests/core/ExactConversions.h"
#include "tests/core/ExactModel.h"

namespace {

using vemo::exact::Outcome;

constexpr vemo::Conversion kConversions[] = {
    vemo::Conversion::CelsiusToFahrenheit,
    vemo::Conversion::FahrenheitToCelsius,
    vemo::Conversion::DollarsToRoubles,
    vemo::Conversion::RoublesToDollars,
    vemo::Conversion::HoursToMinutes,
    vemo::Conversion::MinutesToHours,
    vemo::Conversion::KbitToKbyte,
    vemo::Conversion::KbyteToKbit,
    vemo::Conversion::KmhToMs,
    vemo::Conversion::MsToKmh,
    vemo::Conversion::MilesToKm,
    vemo::Conversion::KmToMiles,
};
static_assert(std::size(kConversions) == vemo::exact::kConversions);

// Amount and rate together longer than this are long texts.
constexpr std::size_t kLongTexts = 100;

constexpr vemo::exact::Options kOptions[] = {
    {false, false}, {true, false}, {false, true}, {true, true}};

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        valid = valid && !(length == 3 && code < 0x800) &&
                !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        if (!valid) {
            text.push_back(lead);
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return text;
}

std::string Printable(std::u16string_view text) {
    std::string shown;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'\\') {
            shown += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            shown += escape;
        }
    }
    return '"' + shown + '"';
}

[[noreturn]] void Finding(const std::string &what) {
    std::fprintf(stderr, "library and model disagree: %s\n", what.c_str());
    std::abort();
}

template <typename Call>
Outcome LibraryOutcome(Call call) {
    try {
        return {Outcome::Kind::Line, call()};
    } catch (const vemo::FloatOverflow &) {
        return {Outcome::Kind::Overflow, {}};
    } catch (const vemo::InvalidOperation &) {
        return {Outcome::Kind::InvalidOperation, {}};
    }
}

vemo::exact::Bits80 BitsOf(vemo::Extended x) {
    return {x.Significand(), x.SignExponent()};
}

std::string OptionsName(vemo::exact::Options options) {
    return std::string(options.truncateToHundredths ? "truncated" : "not truncated") +
           (options.roundToWhole ? ", whole" : "");
}

// ParseNumber and what is made of its value alone, against the model's reading of the text.
void CompareNumber(const std::u16string &text, const vemo::exact::Reading &reading) {
    const bool modelOverflows = reading.overflows;
    const vemo::exact::Parsed &want = reading.parsed;
    vemo::ParsedNumber got;
    try {
        got = vemo::ParseNumber(text);
    } catch (const vemo::FloatOverflow &) {
        if (!modelOverflows) {
            Finding(Printable(text) + ": the library overflows, the model reads " +
                    vemo::exact::Hex(vemo::exact::ToBits(want.value)));
        }
        return;
    }
    if (modelOverflows) {
        Finding(Printable(text) + ": the model overflows, the library reads " +
                vemo::exact::Hex(BitsOf(got.value)));
    }
    if (!(BitsOf(got.value) == vemo::exact::ToBits(want.value)) ||
        got.errorPosition != want.errorPosition) {
        Finding(Printable(text) + ": the model reads " +
                vemo::exact::Hex(vemo::exact::ToBits(want.value)) + " at " +
                std::to_string(want.errorPosition) + ", the library " +
                vemo::exact::Hex(BitsOf(got.value)) + " at " + std::to_string(got.errorPosition));
    }
    for (const int decimals : {0, 2}) {
        const std::string model = vemo::exact::Format(want.value, decimals);
        const std::string library = vemo::FormatFixed(got.value, decimals);
        if (model != library) {
            Finding(Printable(text) + " with " + std::to_string(decimals) + " decimals: model \"" +
                    model + "\", library \"" + library + "\"");
        }
    }
    // The value as every conversion stores it: the same double, bit for bit, or an overflow.
    const vemo::exact::Soft stored = vemo::exact::RoundToDouble(want.value);
    const bool modelStoreOverflows = stored.kind == vemo::exact::Soft::Kind::Infinite &&
                                     want.value.kind == vemo::exact::Soft::Kind::Finite;
    double r = 0;
    try {
        r = vemo::StoreDouble(got.value);
    } catch (const vemo::FloatOverflow &) {
        if (!modelStoreOverflows) {
            Finding(Printable(text) + ": storing the value as a double overflows in the library");
        }
        return;  // the conversions' overflow, compared below
    }
    if (modelStoreOverflows) {
        Finding(Printable(text) + ": storing the value as a double overflows in the model");
    }
    if (!(BitsOf(r) == vemo::exact::ToBits(stored))) {
        Finding(Printable(text) + ": stored as a double, the model has " +
                vemo::exact::Hex(vemo::exact::ToBits(stored)) + ", the library " +
                vemo::exact::Hex(BitsOf(r)));
    }
    for (const vemo::exact::Options options : kOptions) {
        const Outcome model = vemo::exact::ResultText(stored, options);
        const Outcome library = LibraryOutcome([&] {
            return vemo::ResultText(r, {options.truncateToHundredths, options.roundToWhole});
        });
        if (!(model == library)) {
            Finding(Printable(text) + " as the result, " + OptionsName(options) + ": model " +
                    vemo::exact::Describe(model) + ", library " + vemo::exact::Describe(library));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t lineFeed = input.find('\n');
    const std::u16string amount = FromUtf8(input.substr(0, lineFeed));
    const std::u16string rate =
        lineFeed == std::string_view::npos ? amount : FromUtf8(input.substr(lineFeed + 1));

    const vemo::exact::Reading amountReading = vemo::exact::Read(amount);
    CompareNumber(amount, amountReading);
    vemo::exact::Reading rateReading = amountReading;
    if (rate != amount) {
        rateReading = vemo::exact::Read(rate);
        CompareNumber(rate, rateReading);
    }
    // Each press reads its texts again, which for texts of thousands of digits is most of the
    // work. Their reading is compared above, and whatever double they give, a short text gives
    // too; so long texts go through one conversion under one option, chosen by their length.
    const std::size_t length = amount.size() + rate.size();
    const std::size_t presses = std::size(kConversions) * std::size(kOptions);
    const vemo::exact::Fields fields(amountReading, rateReading);
    for (std::size_t i = 0; i < std::size(kConversions); ++i) {
        for (std::size_t o = 0; o < std::size(kOptions); ++o) {
            if (length > kLongTexts && i * std::size(kOptions) + o != length % presses) {
                continue;
            }
            const vemo::exact::Options options = kOptions[o];
            const Outcome model = fields.Line(static_cast<vemo::exact::Conversion>(i), options);
            const Outcome library = LibraryOutcome([&] {
                return vemo::ConvertLine(kConversions[i], amount, rate,
                                         {options.truncateToHundredths, options.roundToWhole});
            });
            if (!(model == library)) {
                Finding("conversion " + std::to_string(i) + " of " + Printable(amount) +
                        " at the rate " + Printable(rate) + ", " + OptionsName(options) +
                        ": model " + vemo::exact::Describe(model) + ", library " +
                        vemo::exact::Describe(library));
            }
        }
    }
    return 0;
}
