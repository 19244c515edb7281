# The libraries of the web build. The header-only ones are Debian's own headers, reached through
# a folder of links so the host's other headers stay out of the WebAssembly compile; utf8proc is
# compiled from Debian's source package, fetched into the build tree.

set(web_deps ${CMAKE_BINARY_DIR}/_deps)
set(web_include ${web_deps}/include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib nlohmann fmt)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "web build: /usr/include/${lib} is missing; run tools/setup-web")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
endforeach()

add_library(web_nlohmann_json INTERFACE)
target_include_directories(web_nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json ALIAS web_nlohmann_json)

add_library(web_fmt INTERFACE)
target_include_directories(web_fmt SYSTEM INTERFACE ${web_include})
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS web_fmt)

# utf8proc: the same release as the desktop's libutf8proc, so answers read alike on both.
file(GLOB utf8proc_dirs ${web_deps}/utf8proc-*/utf8proc.c)
if(NOT utf8proc_dirs)
  message(STATUS "web build: fetching Debian's utf8proc source package")
  execute_process(COMMAND apt-get source --only-source utf8proc
                  WORKING_DIRECTORY ${web_deps}
                  RESULT_VARIABLE fetched OUTPUT_QUIET ERROR_VARIABLE fetch_error)
  file(GLOB utf8proc_dirs ${web_deps}/utf8proc-*/utf8proc.c)
  if(NOT fetched EQUAL 0 OR NOT utf8proc_dirs)
    message(FATAL_ERROR "web build: apt-get source utf8proc failed (run tools/setup-web): ${fetch_error}")
  endif()
endif()
list(GET utf8proc_dirs 0 utf8proc_c)
get_filename_component(utf8proc_dir ${utf8proc_c} DIRECTORY)
enable_language(C)
add_library(web_utf8proc STATIC ${utf8proc_dir}/utf8proc.c)
target_include_directories(web_utf8proc SYSTEM PUBLIC ${utf8proc_dir})
target_compile_definitions(web_utf8proc PUBLIC UTF8PROC_STATIC)
target_compile_options(web_utf8proc PRIVATE -w)
add_library(PkgConfig::UTF8PROC ALIAS web_utf8proc)
