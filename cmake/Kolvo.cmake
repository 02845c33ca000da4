# Shared build rules: one static library per folder, warnings, sanitizers.

set(KOLVO_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(KOLVO_WERROR)
  list(APPEND KOLVO_WARNINGS -Werror)
endif()

if(KOLVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(KOLVO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# kolvo_library(NAME [DEPS targets...]) builds every .cpp of the current folder
# into kolvo_NAME; headers are included as "NAME/Header.h".
function(kolvo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(kolvo_${name} STATIC ${sources})
    target_include_directories(kolvo_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_compile_options(kolvo_${name} PRIVATE ${KOLVO_WARNINGS})
    target_link_libraries(kolvo_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(kolvo_${name} INTERFACE)
    target_include_directories(kolvo_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(kolvo_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kolvo_program(NAME SOURCES... DEPS targets...)
function(kolvo_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${KOLVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  # Every program shows the project's one version.
  target_compile_definitions(${name} PRIVATE KOLVO_VERSION="${PROJECT_VERSION}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# kolvo_test(FOLDER DEPS targets...) builds tests/FOLDER/*.cpp into one
# GoogleTest program and registers each test with CTest.
function(kolvo_test folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${KOLVO_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} kolvo_testsupport GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    KOLVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KOLVO_BINARY_DIR="${CMAKE_BINARY_DIR}"
    KOLVO_VERSION="${PROJECT_VERSION}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()
