// SPDX-License-Identifier: GPL-3.0-or-later
// The help window's text files, read line by line: Windows-1251 bytes, lines ended by a carriage
// return (a line feed right after it belongs to that line end), the text ended by the file's end or
// by a Ctrl-Z byte.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace vemo {

// Receives the lines of a text file one by one, as they are read.
using LineSink = std::function<void(const QString &line)>;

// Opens `fileName` (relative to the current directory) read-only and hands every line to `onLine`
// in file order. A line feed not preceded by a carriage return stays inside its line; a last line
// without a line end still counts; an empty file has no lines. A missing or unreadable file, a
// directory or a named pipe throws IoError, without waiting for the pipe; lines handed over before
// a failure stay handed over.
void ReadTextLines(const std::string &fileName, const LineSink &onLine);

}  // namespace vemo
