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
# One GoogleTest executable per library, registered with CTest as one test: starting a process is
# costly under emulation, so the executable runs all its cases in one go.
function(tavrin_test target)
    if(NOT TAVRIN_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${target})
    _tavrin_batch_sources(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} tavrin_test_path GTest::gmock GTest::gtest_main)
    tavrin_test_paths(${target} TAVRIN_TESTDATA_DIR testdata)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()

# tavrin_test_paths(<test target> <name> <path> [<name> <path>...])
# Defines each <name> in the test's files as the path of a file or folder (relative to the current
# source folder) or of a target's file ($<TARGET_FILE:...>). The compile line carries the path
# relative to the test executable's folder, resolved when the test runs (cmake/test_path.h): an
# absolute path there would differ from checkout to checkout and the compiler cache would miss.
function(tavrin_test_paths target)
    if(NOT TAVRIN_TESTS)
        return()
    endif()
    set(definitions "")
    while(ARGN)
        list(POP_FRONT ARGN name path)
        if(NOT path MATCHES "^\\$<")
            cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        endif()
        set(relative "$<PATH:RELATIVE_PATH,${path},$<TARGET_FILE_DIR:${target}>>")
        list(APPEND definitions "${name}=::tavrin_test::PathBesideExecutable(\"${relative}\")")
    endwhile()
    target_compile_definitions(${target} PRIVATE ${definitions})
endfunction()

if(TAVRIN_TESTS)
    add_library(tavrin_test_path STATIC ${CMAKE_CURRENT_LIST_DIR}/test_path.cpp)
    target_include_directories(tavrin_test_path PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(tavrin_test_path INTERFACE "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/test_path.h")
endif()

# Much of a test file's compile repeats in every test file: the test framework's and the standard
# library's headers and the templates they instantiate. The test files of one folder of an
# executable are therefore compiled in batches, up to TAVRIN_TEST_BATCH files to one translation
# unit, at a fraction of the cost. Names at file scope must then differ between the test files of
# one folder, in an anonymous namespace too: helpers that several test files need go to a
# *_test_util.h. A test file with compile properties of its own, or marked
# SKIP_UNITY_BUILD_INCLUSION, compiles on its own. With -DTAVRIN_TEST_BATCH=1 every test file
# compiles on its own, which shows an include that a test file lacks.
# The libraries' files compile one by one: their file-local helpers share names from file to file,
# and in a batch a call could silently reach another file's helper.
set(TAVRIN_TEST_BATCH 12 CACHE STRING "Test files compiled as one translation unit (1: each on its own)")

# _tavrin_batch_sources(<target> <sources...>) gives the target its sources at the end of the
# folder's CMakeLists.txt, when the properties of its files are known.
function(_tavrin_batch_sources target)
    set_property(TARGET ${target} PROPERTY TAVRIN_SOURCES ${ARGN})
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _tavrin_add_batches [[${target}]])")
endfunction()

# A batch includes its files by their path from the repository root, so that it reads the same in
# every checkout and the compiler cache serves a clone in another folder too.
function(_tavrin_add_batches target)
    get_property(sources TARGET ${target} PROPERTY TAVRIN_SOURCES)
    set(folders "")
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
            OUTPUT_VARIABLE path)
        set(own "")
        foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                         SKIP_UNITY_BUILD_INCLUSION GENERATED)
            get_source_file_property(value ${source} ${property})
            if(value)
                set(own ${property})
            endif()
        endforeach()
        # Generated files, made in the build folder, compile on their own too.
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE generated)
        if(TAVRIN_TEST_BATCH LESS_EQUAL 1 OR own OR generated OR NOT inside OR NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        cmake_path(GET path PARENT_PATH folder)
        string(MAKE_C_IDENTIFIER "${folder}" key)
        if(NOT key IN_LIST folders)
            list(APPEND folders ${key})
            set(files_${key} "")
        endif()
        list(APPEND files_${key} ${path})
        set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    set(batches "")
    set(batch 0)
    foreach(key IN LISTS folders)
        # A folder's files in batches of near-equal size.
        list(LENGTH files_${key} count)
        math(EXPR parts "(${count} + ${TAVRIN_TEST_BATCH} - 1) / ${TAVRIN_TEST_BATCH}")
        math(EXPR last "${parts} - 1")
        foreach(part RANGE ${last})
            math(EXPR first "${part} * ${count} / ${parts}")
            math(EXPR length "(${part} + 1) * ${count} / ${parts} - ${first}")
            list(SUBLIST files_${key} ${first} ${length} paths)
            set(text "// Generated: files of ${target} compiled as one translation unit.\n")
            foreach(path IN LISTS paths)
                string(APPEND text "#include \"${path}\"\n")
            endforeach()
            set(batch_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${batch}.cpp)
            file(CONFIGURE OUTPUT ${batch_file} CONTENT "${text}")
            list(APPEND batches ${batch_file})
            math(EXPR batch "${batch} + 1")
        endforeach()
    endforeach()
    # A class in an anonymous namespace used by a class outside it is sound here: GCC warns of it
    # only where the anonymous namespace does not stand in the main file, as in a batch.
    if(batches)
        set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    target_sources(${target} PRIVATE ${sources} ${batches})
endfunction()
