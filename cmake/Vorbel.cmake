# Shared build helpers and third-party packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
include(GoogleTest)

# Every user of the HTTP library sees the same settings (its code is inline). A deeper
# listen queue keeps bursts of connections from being dropped and retried.
add_compile_definitions(CPPHTTPLIB_LISTEN_BACKLOG=128)

# Where assets are looked up at run time: generated art and sound first, then the sources.
set(VORBEL_SOURCE_ASSETS ${CMAKE_SOURCE_DIR}/assets)
set(VORBEL_GENERATED_ASSETS ${CMAKE_BINARY_DIR}/generated-assets)
# The sample promotion folder (configuration and banners) that vorbel-server can serve.
set(VORBEL_PROMO_FOLDER ${CMAKE_BINARY_DIR}/promo)

# vorbel_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2)
function(vorbel_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    VORBEL_SOURCE_ASSETS="${VORBEL_SOURCE_ASSETS}"
    VORBEL_GENERATED_ASSETS="${VORBEL_GENERATED_ASSETS}"
    VORBEL_PROMO_FOLDER="${VORBEL_PROMO_FOLDER}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

# vorbel_benchmark(NAME name SOURCES ... LIBS ...): built only when Google Benchmark is present.
function(vorbel_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(benchmark_FOUND)
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${B_NAME} PRIVATE
      VORBEL_SOURCE_ASSETS="${VORBEL_SOURCE_ASSETS}"
      VORBEL_GENERATED_ASSETS="${VORBEL_GENERATED_ASSETS}")
  endif()
endfunction()

# vorbel_fuzz_target(NAME name SOURCES ... LIBS ... CORPUS dir): a libFuzzer entry
# (LLVMFuzzerTestOneInput). Every build gets NAME_replay, which feeds each file of
# the corpus to the entry, and a CTest test running it over CORPUS. With
# -DVORBEL_FUZZ=ON (clang) the libFuzzer binary NAME is built too; scripts/fuzz.sh
# runs it.
function(vorbel_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/FuzzReplayMain.cpp)
  target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
  add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME}_replay ${F_CORPUS})
  if(VORBEL_FUZZ)
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
