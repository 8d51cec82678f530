// SPDX-License-Identifier: GPL-3.0-or-later
// The help window's text files, read line by line: Windows-1251 bytes, lines ended by a carriage
// return (a line feed right after it belongs to that line end), the text ended by the file's end or
// by a Ctrl-Z byte.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <string>

#include "core/Windows1251.h"

namespace vemo {

// Receives the lines of a text file one by one, as they are read.
using LineSink = std::function<void(const QString &line)>;

// The line rule on bytes in memory, given in pieces as they come, a line or a carriage return and
// its line feed free to span pieces: each line is handed to the sink, decoded, as soon as its end
// is seen. A line feed not preceded by a carriage return stays inside its line; a last line
// without a line end still counts; no bytes at all are no lines. One decoder serves every line.
//   "one\r\ntwo"        -> "one", "two"         "one\ntwo\r" -> "one\ntwo"
//   "one\r" + "\ntwo"   -> "one", "two"         "a\r\x1A\n"  -> "a"
class TextLineReader {
public:
    explicit TextLineReader(LineSink onLine);

    // Takes the next bytes of the text. Returns false once a Ctrl-Z has ended the text, after
    // handing over the line it ended, if any; the bytes after it, and any later ones, are ignored.
    bool Add(QByteArrayView bytes);
    // The bytes have run out: hands over a last line that has no line end.
    void Finish();

private:
    void Deliver(const char *begin, const char *end);

    LineSink onLine_;
    Windows1251Decoder decoder_;
    std::string pending_;  // the start of a line that began in an earlier piece
    bool skipLineFeed_ = false;
    bool ended_ = false;
};

// Every line of `bytes`, exactly as ReadTextLines hands over those of a file holding them.
void SplitTextLines(QByteArrayView bytes, const LineSink &onLine);

// Opens `fileName` (relative to the current directory) read-only and hands every line to `onLine`
// in file order, by TextLineReader's rule. A missing or unreadable file, a directory or a named
// pipe throws IoError, without waiting for the pipe; lines handed over before a failure stay
// handed over.
void ReadTextLines(const std::string &fileName, const LineSink &onLine);

}  // namespace vemo
