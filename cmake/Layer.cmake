# mx_add_layer(NAME DEPS ...): one library per source folder, made of every .cpp and .h in it
# (subfolders included). A folder with no source yet still gives an interface target, so that
# the layers above can link to it before it has content.
function(mx_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tools/")
  set(has_cpp FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# mx_add_test_folder(NAME DEPS ...): tests/NAME/*.cpp become one GoogleTest binary NAME_tests.
function(mx_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE test_support ${ARG_DEPS})
  # Restorers of the process-wide state of the layers the binary holds (tests/support/ProcessState.h).
  if(NOT name STREQUAL "platform")
    target_sources(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FoundationState.cpp)
  endif()
  if(name MATCHES "^(guides|capture|editor|share|app)$")
    target_sources(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GuidesState.cpp)
  endif()
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               TIMEOUT 300)
endfunction()
