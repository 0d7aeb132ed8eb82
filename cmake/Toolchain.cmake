# How everything is compiled: warnings, sanitizers, the compiler cache, the linker and the precompiled header.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")

set(QM_SANITIZE "" CACHE STRING "Sanitizers, as for -fsanitize=")
if(QM_SANITIZE)
    # Sanitized code at -O0 spends most of its time in calls that the optimiser would have inlined (a string's
    # push_back, an allocator's construct and destroy for each byte of a picture), so slowly that work the tests wait
    # for in real time runs out of its time. -O1 keeps every check and a readable stack.
    set(CMAKE_CXX_FLAGS_DEBUG "-O1 -g1")
else()
    set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g1")
endif()
option(QM_WARNINGS_ARE_ERRORS "Fail the build on a warning" OFF)

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let checkouts share results, precompiled header included. ccache's check of the headers' times
    # stays on: a header saved while a compilation that read it still runs would otherwise be stored with the result
    # of its old text, and handed to every checkout that has the new one.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

add_library(qm_options INTERFACE)
target_include_directories(qm_options INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
# GCC 12 reports a false -Wrestrict for `"text" + std::string` when it optimises.
target_compile_options(qm_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers -Wno-restrict
    -fno-semantic-interposition -fpch-preprocess $<$<BOOL:${QM_WARNINGS_ARE_ERRORS}>:-Werror>)
if(QM_SANITIZE)
    target_compile_options(qm_options INTERFACE -fsanitize=${QM_SANITIZE} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_link_options(qm_options INTERFACE -fsanitize=${QM_SANITIZE})
else()
    # A sanitized library leaves the sanitizer's own symbols to the program.
    set(QM_NO_UNDEFINED LINKER:--no-undefined)
endif()
if(QM_SANITIZE MATCHES undefined)
    # The standard library checks its preconditions too. CTest makes the first report fatal, so that a long run by
    # hand can list them all.
    target_compile_options(qm_options INTERFACE -D_GLIBCXX_ASSERTIONS -fsanitize=float-cast-overflow
        -fsanitize-recover=undefined,float-cast-overflow)
endif()

set(QM_COMMON_HEADERS <algorithm> <array> <cmath> <functional> <list> <map> <memory> <optional> <set> <span>
    <string> <string_view> <unordered_map> <vector> <rapidjson/document.h>)

# A target that exists only to build a precompiled header for others to reuse.
function(qm_precompiled_header name)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PRIVATE qm_options)
    target_precompile_headers(${name} PRIVATE ${QM_COMMON_HEADERS} ${ARGN})
endfunction()
qm_precompiled_header(qm_pch)

# Gives `target` the source files under `folder` (all but main.cpp), the common options and the precompiled header.
function(qm_sources target folder pch)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    target_sources(${target} PRIVATE ${sources} ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${target} PRIVATE qm_options)
    target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()
