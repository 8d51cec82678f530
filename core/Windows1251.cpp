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

QString FromWindows1251(QByteArrayView bytes) {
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

// The browser's Qt has no code pages of its own; the C library's iconv has this one.
QString FromWindows1251(QByteArrayView bytes) {
    const iconv_t converter = ::iconv_open("UTF-8", "WINDOWS-1251");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("Windows-1251 decoding is not available");
    }
    // Every byte of the code page is one character of at most three UTF-8 bytes.
    std::string text(static_cast<std::size_t>(bytes.size()) * 3, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = static_cast<std::size_t>(bytes.size());
    char *out = text.data();
    std::size_t outLeft = text.size();
    while (inLeft > 0 &&
           ::iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ) {
            ::iconv_close(converter);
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
    ::iconv_close(converter);
    text.resize(text.size() - outLeft);
    return QString::fromStdString(text);
}

#else

QString FromWindows1251(QByteArrayView bytes) {
    // A single-byte code page keeps no state between calls, so one decoder serves them all.
    thread_local QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) {
        throw std::runtime_error("Windows-1251 decoding is not available");
    }
    return decoder.decode(bytes);
}

#endif

}  // namespace vemo
