# Toolchain of the web build, with Debian's Emscripten (package emscripten, emcc 3.1.6):
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# Debian's node-acorn is what emcc's optimiser needs; node finds it only on NODE_PATH when
# node is not Debian's own, so every compile and link goes through a launcher that sets it.
set(FB_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Emscripten's folder")
if(NOT EXISTS ${FB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
    message(FATAL_ERROR "No Emscripten in ${FB_EMSCRIPTEN_ROOT}: install Debian's emscripten package (tools/setup.sh does)")
endif()
set(EMSCRIPTEN_ROOT_PATH ${FB_EMSCRIPTEN_ROOT})
include(${FB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(FB_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds Debian's acorn")
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${FB_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${FB_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${FB_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${FB_NODE_PATH})
