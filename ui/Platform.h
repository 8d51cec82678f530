// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows need from the system they run on, where systems differ: called once, right
// after the application object exists and before any window is built.
#pragma once

namespace vemo {

// In the browser: the fonts the page brings, with Liberation Sans standing for "Arial", as the
// desktop's font configuration does. Elsewhere the system's fonts serve as they are.
void PreparePlatform();

}  // namespace vemo
