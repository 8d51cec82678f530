// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 through the platform's own conversion.
#include "core/Windows1251.h"

#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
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
