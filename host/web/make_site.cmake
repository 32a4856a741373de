# Lays out the page's folder after the game is linked (cmake -P):
#   -DSOURCE=host/web/site -DICONS=<desktop build>/web-icons -DSITE=<web build>/site
# copies the page and its icons beside fretbloom.js/.wasm/.data and writes sw.js with the list
# of every file and a version drawn from their contents, so each build gets a cache of its own.
set(static index.html boot.js fretbloom.webmanifest)
set(icons icon-192.png icon-512.png icon-maskable-512.png)
foreach(f ${static})
    configure_file(${SOURCE}/${f} ${SITE}/${f} COPYONLY)
endforeach()
foreach(f ${icons})
    if(NOT EXISTS ${ICONS}/${f})
        message(FATAL_ERROR "${ICONS}/${f} is missing: build the desktop build first (./test does)")
    endif()
    configure_file(${ICONS}/${f} ${SITE}/${f} COPYONLY)
endforeach()

set(files ${static} ${icons} fretbloom.js fretbloom.wasm fretbloom.data)
set(digest "")
set(FB_SITE_FILES "'./'")
foreach(f ${files})
    file(SHA256 ${SITE}/${f} h)
    string(APPEND digest ${h})
    string(APPEND FB_SITE_FILES ", '${f}'")
endforeach()
string(SHA256 FB_SITE_VERSION "${digest}")
string(SUBSTRING ${FB_SITE_VERSION} 0 16 FB_SITE_VERSION)
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)
