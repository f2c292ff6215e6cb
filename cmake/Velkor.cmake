# Shared build settings: every library and program of the project goes through these.

option(VELKOR_WERROR "Treat warnings as errors" ON)

function(velkor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           # Designated initialisers name only the members they set.
                                           -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports overlapping copies inside std::string at -O2 and above that cannot happen.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VELKOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# velkor_library(NAME SOURCES... [DEPS libs...]) makes one layer's static library.
# Headers are found from the repository root and from scripts/, so includes read
# "engine/Node.h" or "records/Json.h".
function(velkor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/scripts)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velkor_warnings(${name})
endfunction()

# velkor_test(NAME SOURCES... DEPS libs...) makes one GoogleTest program and registers its cases.
function(velkor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  velkor_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
