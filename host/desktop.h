#pragma once
// The desktop host: a resizable window showing the design surface by exact fit, mouse and
// touch screens as touches, sound, and ticks at 60 a second from the wall clock.

#include "host/options.h"

namespace fretbloom::host {

// Runs the game in a window until it ends itself (0) or the window is closed (0); 1, with
// one line on stderr, when there is no display.
int runDesktop(const HostOptions& options);

}  // namespace fretbloom::host
