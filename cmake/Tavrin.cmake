# Helpers that keep every library and its test executable declared the same way.

# tavrin_library(<target> SOURCES <files...> [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>])
# The include root is the repository root, so headers are included by their path from there.
function(tavrin_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# tavrin_test(<target> SOURCES <files...> DEPENDS <targets...>)
# One GoogleTest executable per library, registered with CTest test by test.
function(tavrin_test target)
    if(NOT TAVRIN_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
        TAVRIN_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
