# Third-party packages and build helpers of the browser build (see cmake/WebToolchain.cmake).
# The libraries come from VORBEL_WEB_DEPS as static archives, linked by their full paths:
# emcc reads a bare -lSDL2_mixer as its download "port" of that library.
find_package(Threads REQUIRED)

# The game catches exceptions (JSON readers and the like): the browser's own exception
# handling, which costs less than emulating it in JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Generated art and sound come from the desktop build next to this one (its tools run on
# this machine); the page preloads them with the sources' assets.
if(NOT VORBEL_NATIVE_BUILD)
  set(VORBEL_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build)
endif()
set(VORBEL_SOURCE_ASSETS ${CMAKE_SOURCE_DIR}/assets)
set(VORBEL_GENERATED_ASSETS ${VORBEL_NATIVE_BUILD}/generated-assets)

# nlohmann/json is header-only: Debian's copy, without the host's other headers.
set(VORBEL_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(COPY /usr/include/nlohmann DESTINATION ${VORBEL_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VORBEL_WEB_HEADERS})

# pkg_check_modules(PREFIX REQUIRED IMPORTED_TARGET module...) as the engine's folders call
# it, answered from our prefix: PkgConfig::PREFIX links the modules' archives.
set(VORBEL_WEB_MODULE_sdl2 SDL2)
set(VORBEL_WEB_MODULE_SDL2_image SDL2_image)
set(VORBEL_WEB_MODULE_SDL2_ttf "SDL2_ttf;freetype")
set(VORBEL_WEB_MODULE_SDL2_mixer SDL2_mixer)
set(VORBEL_WEB_MODULE_SDL2_gfx SDL2_gfx)
set(VORBEL_WEB_MODULE_libgif gif)
function(pkg_check_modules prefix)
  set(libs)
  foreach(module IN LISTS ARGN)
    if(module MATCHES "^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL)$")
      continue()
    endif()
    if(NOT DEFINED VORBEL_WEB_MODULE_${module})
      message(FATAL_ERROR "the web build has no library for ${module}")
    endif()
    foreach(name IN LISTS VORBEL_WEB_MODULE_${module})
      set(archive ${VORBEL_WEB_DEPS}/lib/lib${name}.a)
      if(NOT EXISTS ${archive})
        message(FATAL_ERROR "${archive} is missing: run scripts/web/build-deps.sh")
      endif()
      list(PREPEND libs ${archive})
    endforeach()
  endforeach()
  if(NOT TARGET PkgConfig::${prefix})
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
    # SDL2 last: the add-on libraries call into it.
    list(APPEND libs ${VORBEL_WEB_DEPS}/lib/libSDL2.a)
    # Not as system headers: those would come after the emscripten sysroot's own SDL.
    set_target_properties(PkgConfig::${prefix} PROPERTIES IMPORTED_NO_SYSTEM TRUE
      INTERFACE_INCLUDE_DIRECTORIES "${VORBEL_WEB_DEPS}/include/SDL2;${VORBEL_WEB_DEPS}/include"
      INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()

# Tests, benchmarks and fuzz targets belong to the desktop build: their folders are left out.
macro(add_subdirectory dir)
  get_filename_component(vorbel_leaf ${dir} NAME)
  if(NOT vorbel_leaf MATCHES "^(tests|bench|fuzz)$")
    _add_subdirectory(${ARGV})
  endif()
endmacro()
