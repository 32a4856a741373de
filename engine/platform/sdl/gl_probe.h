#pragma once
// Whether GL here would rasterise on the CPU (Mesa's llvmpipe or softpipe, no GPU driver).
// The desktop then draws with SDL's software renderer instead, which does the same pixel work
// without a GL pipeline around it.

namespace fretbloom::engine {

// Asks GL in a child process, before SDL starts in this one, so that the GL driver's memory
// never counts against the game. False when GL has a GPU behind it or cannot be asked.
[[nodiscard]] bool glRendersOnTheCpu();

}  // namespace fretbloom::engine
