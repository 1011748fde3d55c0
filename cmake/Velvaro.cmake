# Shared compile settings for every target of the project.
add_library(velvaro_warnings INTERFACE)
target_compile_options(velvaro_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VELVARO_WERROR)
  target_compile_options(velvaro_warnings INTERFACE -Werror)
endif()
if(VELVARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The standard library's own checks (front() of an empty vector, an index
  # past size()): AddressSanitizer misses a read that stays inside a vector's
  # old capacity.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# velvaro_test(NAME src... LIBS lib...): one GoogleTest executable, run by
# CTest on Qt's offscreen platform so that no test needs a display.
function(velvaro_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main velvaro_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELVARO_TEST=1")
endfunction()

include(GoogleTest)
