# Helpers that keep every library and its test executable declared the same way.
#
# Files compile in batches: the files of one library, and the test files of its test executable,
# are compiled a few at a time as one translation unit (a generated <target>_batchN.cpp that
# includes them), since most of each file's compile (the standard library's and the test framework's
# headers, the templates they instantiate) repeats in every file and a batch does it once. The rule
# this sets for whoever writes code:
#
#   Names at file scope (in an anonymous namespace or static too) must be unique among the files of
#   one library folder and its subfolders, the library's files and its test files each. In a batch
#   two files' helpers of one name clash, or worse, as overloads, a call can silently reach the other
#   file's helper. Helpers several files need go to a shared header (*_test_util.h for tests). A
#   file-scope using-directive or macro reaches the files after it in the batch.
#
# A file with compile properties of its own (set_source_files_properties), generated files and files
# marked SKIP_UNITY_BUILD_INCLUSION compile on their own. -DTAVRIN_LIBRARY_BATCH=1 and
# -DTAVRIN_TEST_BATCH=1 compile every file on its own: the check that each file includes what it
# uses. scripts/batch-names.sh lists file-local names that two files of one target define.
set(TAVRIN_LIBRARY_BATCH 8 CACHE STRING "Library files compiled as one translation unit (1: each on its own)")
set(TAVRIN_TEST_BATCH 12 CACHE STRING "Test files compiled as one translation unit (1: each on its own)")

# tavrin_library(<target> SOURCES <files...> [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>])
# The include root is the repository root, so headers are included by their path from there.
function(tavrin_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${target} STATIC)
    _tavrin_batch_sources(${target} ${TAVRIN_LIBRARY_BATCH} ${ARG_SOURCES})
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
    _tavrin_batch_sources(${target} ${TAVRIN_TEST_BATCH} ${ARG_SOURCES})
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

# _tavrin_batch_sources(<target> <batch size> <sources...>) gives the target its sources at the end
# of the folder's CMakeLists.txt, when the properties of its files are known.
function(_tavrin_batch_sources target size)
    set_property(TARGET ${target} PROPERTY TAVRIN_SOURCES ${ARGN})
    set_property(TARGET ${target} PROPERTY TAVRIN_BATCH_SIZE ${size})
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _tavrin_add_batches [[${target}]])")
endfunction()

# A batch includes its files by their path from the repository root, so that it reads the same in
# every checkout and the compiler cache serves a clone in another folder too. Files go to batches in
# the order of their paths, so that a batch holds neighbours, which share most of their headers.
function(_tavrin_add_batches target)
    get_property(sources TARGET ${target} PROPERTY TAVRIN_SOURCES)
    get_property(size TARGET ${target} PROPERTY TAVRIN_BATCH_SIZE)
    set(paths "")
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
        if(size LESS_EQUAL 1 OR own OR generated OR NOT inside OR NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        list(APPEND paths ${path})
        set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    list(SORT paths)
    # Batches of near-equal size.
    set(batches "")
    list(LENGTH paths count)
    if(count GREATER 0)
        math(EXPR parts "(${count} + ${size} - 1) / ${size}")
        math(EXPR last "${parts} - 1")
        foreach(part RANGE ${last})
            math(EXPR first "${part} * ${count} / ${parts}")
            math(EXPR length "(${part} + 1) * ${count} / ${parts} - ${first}")
            list(SUBLIST paths ${first} ${length} batch_paths)
            set(text "// Generated: files of ${target} compiled as one translation unit.\n")
            foreach(path IN LISTS batch_paths)
                string(APPEND text "#include \"${path}\"\n")
            endforeach()
            set(batch_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${part}.cpp)
            file(CONFIGURE OUTPUT ${batch_file} CONTENT "${text}")
            list(APPEND batches ${batch_file})
        endforeach()
        # A class in an anonymous namespace used by a class outside it is sound here: GCC warns of it
        # only where the anonymous namespace does not stand in the main file, as in a batch.
        set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    target_sources(${target} PRIVATE ${sources} ${batches})
endfunction()
