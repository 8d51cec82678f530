// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the Windows Cyrillic code page, 1251, the help files' encoding, decoded by the platform:
// Qt's own decoder (ICU) where Qt has one for it, as on Linux, Windows' code-page conversion on
// Windows and the C library's iconv in the browser, whose Qts are built without ICU. All give the
// same text for all 255 bytes the code page defines (0x98 is undefined).
#pragma once

#include <QByteArrayView>
#include <QString>

namespace vemo {

// Decodes `bytes` as Windows-1251. Throws std::runtime_error when the platform has no decoder for
// the code page.
QString FromWindows1251(QByteArrayView bytes);

}  // namespace vemo
