// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the Windows Cyrillic code page, 1251, the help files' encoding, decoded by the platform:
// Qt's own decoder (ICU) where Qt has one for it, as on Linux, Windows' code-page conversion on
// Windows and the C library's iconv in the browser, whose Qts are built without ICU. All give the
// same text for all 255 bytes the code page defines (0x98 is undefined).
#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace vemo {

// The platform's converter for the code page, opened once and used for every text given to it:
// a reader makes one and decodes all its lines with it. Closed when it goes out of scope.
class Windows1251Decoder {
public:
    // Throws std::runtime_error when the platform has no decoder for the code page.
    Windows1251Decoder();
    Windows1251Decoder(const Windows1251Decoder &) = delete;
    Windows1251Decoder &operator=(const Windows1251Decoder &) = delete;
    ~Windows1251Decoder();

    // One text, independent of any decoded before. Throws std::runtime_error when the platform's
    // conversion fails.
    QString Decode(QByteArrayView bytes);

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

// Decodes `bytes` with a decoder of its own; throws as the decoder does.
QString FromWindows1251(QByteArrayView bytes);

}  // namespace vemo
