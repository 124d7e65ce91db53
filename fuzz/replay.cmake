# Included by tests/CMakeLists.txt: the fuzz targets' procedures go into the test binary,
# whose fuzz_regressions_test replays the committed corpus and regression inputs.
file(GLOB SORVEL_FUZZ_BODIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
target_sources(sorvel_tests PRIVATE ${SORVEL_FUZZ_BODIES} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_support.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/state_checks.cpp)
target_compile_definitions(sorvel_tests PRIVATE SORVEL_FUZZ_DIR="${CMAKE_SOURCE_DIR}/fuzz")
