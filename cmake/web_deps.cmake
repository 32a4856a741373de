# What the engine takes from Debian's -dev packages, built for the web: stb's headers are read
# from /usr/include/stb and compiled here; pugixml's headers are copied from /usr/include and
# compiled with the pugixml.cpp of Debian's source package kept beside the web backend.
# The engine's store and option checks catch exceptions: keep them working in wasm.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(FB_STB_INCLUDE /usr/include/stb)
if(NOT EXISTS ${FB_STB_INCLUDE}/stb_image.h OR NOT EXISTS ${FB_STB_INCLUDE}/stb_truetype.h)
    message(FATAL_ERROR "stb headers not found in ${FB_STB_INCLUDE}: install libstb-dev")
endif()
set(FB_WEB_VENDOR ${CMAKE_BINARY_DIR}/vendor/include)
foreach(header pugixml.hpp pugiconfig.hpp)
    if(NOT EXISTS /usr/include/${header})
        message(FATAL_ERROR "/usr/include/${header} not found: install libpugixml-dev")
    endif()
    configure_file(/usr/include/${header} ${FB_WEB_VENDOR}/${header} COPYONLY)
endforeach()

set(FB_WEB_THIRD_PARTY ${PROJECT_SOURCE_DIR}/engine/platform/web/third_party)
add_library(fb_stb STATIC ${FB_WEB_THIRD_PARTY}/stb.c)
target_include_directories(fb_stb SYSTEM PUBLIC ${FB_STB_INCLUDE})
add_library(PkgConfig::STB ALIAS fb_stb)

add_library(fb_pugixml STATIC ${FB_WEB_THIRD_PARTY}/pugixml/pugixml.cpp)
target_include_directories(fb_pugixml SYSTEM PUBLIC ${FB_WEB_VENDOR})
add_library(PkgConfig::PUGIXML ALIAS fb_pugixml)
