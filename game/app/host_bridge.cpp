/*
 * Looks up a host method by class, name and signature, and calls it if there is one.
 */
#include "game/app/host_bridge.h"

#include "engine/engine.h"

using namespace fretbloom::engine;

void callHostActivity(const char* method) {
    const auto found = engine().bridge().lookup(kHostActivityClass, method, kHostMethodSignature);
    // Covers both an empty lookup result and a result holding an empty callable.
    if (!found || !*found) return;
    (*found)();
}
