# The browser build: Debian's emscripten, with the libraries that scripts/web/build-deps.sh
# built from Debian's source packages (VORBEL_WEB_DEPS, default build-web/deps/prefix).
#   cmake --preset web && cmake --build --preset web
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT VORBEL_WEB_DEPS)
  set(VORBEL_WEB_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build-web/deps/prefix)
endif()
get_filename_component(VORBEL_WEB_DEPS ${VORBEL_WEB_DEPS} ABSOLUTE)
set(VORBEL_WEB_DEPS ${VORBEL_WEB_DEPS} CACHE PATH "the web build's libraries")
# Our prefix, never the emscripten sysroot's own SDL2 (which would pull in its download "ports").
list(PREPEND CMAKE_FIND_ROOT_PATH ${VORBEL_WEB_DEPS})
