#!/usr/bin/env bash
# Shared set-up of ./play and ./test: installs the Debian packages the build needs, then
# configures and builds. Sourced, so that the caller keeps $BUILD_DIR.
set -euo pipefail

FB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FB_BUILD_DIR:-$FB_ROOT/build}"
# The sanitizer build of ./test, beside the main one.
SANITIZE_DIR="${FB_SANITIZE_DIR:-$BUILD_DIR-sanitize}"
# The fuzz build of ./test (clang, libFuzzer), beside them.
FUZZ_DIR="${FB_FUZZ_DIR:-$BUILD_DIR-fuzz}"
# Parallel jobs of builds and test runs; FB_JOBS caps them on a shared machine.
FB_JOBS="${FB_JOBS:-$(nproc 2>/dev/null || echo 2)}"

FB_PACKAGES=(
    g++ cmake make pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libstb-dev libpugixml-dev libcairo2-dev
    libmp3lame-dev libfreetype-dev lame sox libsox-fmt-mp3 festival festvox-us-slt-hts espeak-ng
    fonts-comfortaa fonts-liberation fonts-dejavu-core
    xvfb xauth
    clang-14 libclang-rt-14-dev
    # The web build and its browser test: Debian's Emscripten, the acorn its optimiser needs,
    # chromium, and openssl for the certificate of ./play --web --host.
    emscripten node-acorn chromium openssl
)

fb_missing_packages() {
    local missing=()
    # node and npm may come from elsewhere than Debian; Debian's are installed only if none is.
    command -v node >/dev/null 2>&1 || missing+=(nodejs)
    command -v npm >/dev/null 2>&1 || missing+=(npm)
    for p in "${FB_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

fb_install() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "setup: this script expects a Debian system (dpkg not found)" >&2
        return 1
    fi
    local missing
    missing="$(fb_missing_packages)"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: missing packages; run as root:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends $missing" >&2
        return 1
    fi
    echo "setup: installing $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# fb_build TYPE [DIR [CMAKE OPTION...]]: configures and builds DIR (default $BUILD_DIR);
# FB_TARGETS, when set, names the only targets to build (./play needs no tests).
fb_build() {
    local type="${1:-RelWithDebInfo}"
    local dir="${2:-$BUILD_DIR}"
    shift $(($# < 2 ? $# : 2))
    cmake -S "$FB_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DFB_WERROR="${CI:+ON}" "$@" >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$FB_JOBS" ${FB_TARGETS:+--target $FB_TARGETS}
}

# The AddressSanitizer and UndefinedBehaviorSanitizer build, on the main build's assets.
fb_build_sanitized() {
    fb_build RelWithDebInfo "$SANITIZE_DIR" -DFB_SANITIZE=ON -DFB_RESOURCES_FROM="$BUILD_DIR/resources"
}

# The web build (./play --web, ./test): its own CMake configuration with the Emscripten
# toolchain in $BUILD_DIR/web, packing the assets of the desktop build, so fb_build comes first.
WEB_BUILD_DIR="${FB_WEB_BUILD_DIR:-$BUILD_DIR/web}"

fb_build_web() {
    cmake -S "$FB_ROOT" -B "$WEB_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$FB_ROOT/cmake/emscripten.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DFB_NATIVE_BUILD_DIR="$BUILD_DIR" -DFB_WERROR="${CI:+ON}" >/dev/null
    cmake --build "$WEB_BUILD_DIR" -j "$FB_JOBS"
}

# playwright-core for the browser test, into tests/web/node_modules (never a browser download:
# the test drives Debian's chromium).
fb_install_web_test() {
    local dir="$FB_ROOT/tests/web"
    if [ -d "$dir/node_modules/playwright-core" ] &&
        [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ]; then
        return 0
    fi
    echo "setup: installing the browser test's npm packages into $dir/node_modules"
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}

# The libFuzzer targets, built with clang on the main build's assets (their seeds).
fb_build_fuzz() {
    CC=clang-14 CXX=clang++-14 fb_build RelWithDebInfo "$FUZZ_DIR" -DFB_FUZZ=ON \
        -DFB_RESOURCES_FROM="$BUILD_DIR/resources"
}
