// SPDX-License-Identifier: GPL-3.0-or-later
// Platform preparation: the browser's fonts.
#include "ui/Platform.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace vemo {

void PreparePlatform() {
#ifdef Q_OS_WASM
    // The browser's Qt has only the fonts it carries; Liberation Sans has Arial's metrics.
    for (const char *face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/vemo3/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
#endif
}

}  // namespace vemo
