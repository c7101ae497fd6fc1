# One target for each folder: it is made of the folder's .cpp files and names what it may use.

function(folder_sources variable)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# add_subfolders(<folder>): every folder directly below it that has a CMakeLists.txt.
function(add_subfolders folder)
    file(GLOB lists CONFIGURE_DEPENDS ${folder}/*/CMakeLists.txt)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH subfolder)
        add_subdirectory(${subfolder})
    endforeach()
endfunction()

# add_module(<name> <dependency>...): code that is linked into other targets.
function(add_module name)
    folder_sources(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# add_shared_library(<name> <dependency>...): lib/lib<name>.so, which exports what the folder's exports.map lists.
function(add_shared_library name)
    folder_sources(sources)
    set(exports ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
    add_library(${name} SHARED ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE LINKER:--version-script=${exports})
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET default LINK_DEPENDS ${exports})
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
endfunction()

# add_program(<name> <dependency>...): bin/<name>, from <name>.cpp.
function(add_program name)
    add_executable(${name} ${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# add_tests(<name> <dependency>...): the test program <name>_tests. CTest lists its cases as <name>.Suite.Case.
function(add_tests name)
    folder_sources(sources)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_support GTest::gmock GTest::gtest_main)
    # Optimising test bodies costs far more time than it saves.
    target_compile_options(${name}_tests PRIVATE -O0)
    gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# add_benchmarks(<name> <dependency>...): the program benchmarks/<name>_bench.
function(add_benchmarks name)
    folder_sources(sources)
    add_executable(${name}_bench ${sources})
    target_link_libraries(${name}_bench PRIVATE ${ARGN} test_support benchmark::benchmark_main)
    set_target_properties(${name}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
endfunction()
