// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 through the platform's own conversion.
#include "core/Windows1251.h"

#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>
#else
#include <QStringDecoder>
#endif

namespace vemo {

#ifdef _WIN32

// Windows converts with the code page's number alone: there is nothing to open.
struct Windows1251Decoder::Converter {};

QString Windows1251Decoder::Decode(QByteArrayView bytes) {
    constexpr UINT kCodePage = 1251;
    const int size = static_cast<int>(bytes.size());
    if (size == 0) {
        return {};
    }
    const int length = ::MultiByteToWideChar(kCodePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        throw std::runtime_error("Windows-1251 decoding is not available");
    }
    QString text(length, Qt::Uninitialized);
    ::MultiByteToWideChar(kCodePage, 0, bytes.data(), size,
                          reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

#elif defined(__EMSCRIPTEN__)

// The browser's Qt has no code pages of its own; the C library's iconv has this one. The handle
// is closed by its owner however the decoding ends, a failed allocation included.
struct Windows1251Decoder::Converter {
    Converter() : handle(::iconv_open("UTF-8", "WINDOWS-1251")) {
        if (handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("Windows-1251 decoding is not available");
        }
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    ~Converter() { ::iconv_close(handle); }

    const iconv_t handle;
};

QString Windows1251Decoder::Decode(QByteArrayView bytes) {
    const iconv_t handle = converter_->handle;
    ::iconv(handle, nullptr, nullptr, nullptr, nullptr);  // a fresh start for every text
    // Every byte of the code page is one character of at most three UTF-8 bytes.
    std::string text(static_cast<std::size_t>(bytes.size()) * 3, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char *out = text.data();
    std::size_t outLeft = text.size();
    while (inLeft > 0 &&
           ::iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ) {
            throw std::runtime_error("Windows-1251 decoding failed");
        }
        // A byte the code page leaves undefined (0x98) becomes the replacement character.
        ++in;
        --inLeft;
        constexpr char kReplacement[] = "\xEF\xBF\xBD";
        for (const char byte : std::string_view(kReplacement, 3)) {
            *out++ = byte;
            --outLeft;
        }
    }
    text.resize(text.size() - outLeft);
    return QString::fromStdString(text);
}

#else

struct Windows1251Decoder::Converter {
    Converter() : decoder("windows-1251") {
        if (!decoder.isValid()) {
            throw std::runtime_error("Windows-1251 decoding is not available");
        }
    }

    // A single-byte code page keeps no state from one text to the next.
    QStringDecoder decoder;
};

QString Windows1251Decoder::Decode(QByteArrayView bytes) {
    return converter_->decoder.decode(bytes);
}

#endif

Windows1251Decoder::Windows1251Decoder() : converter_(std::make_unique<Converter>()) {}

Windows1251Decoder::~Windows1251Decoder() = default;

QString FromWindows1251(QByteArrayView bytes) {
    return Windows1251Decoder().Decode(bytes);
}

}  // namespace vemo
