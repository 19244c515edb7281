# Generates the clips a clip list names into the build's clip folder. The script skips clips
# that are already up to date; the stamp keeps it from running at all until one of its inputs
# changes.
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(TAPEPLAY_CLIPS_SCRIPT ${CMAKE_SOURCE_DIR}/tools/make-clips.py)
set(TAPEPLAY_CLIPS_FONT ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans.ttf)

# tapeplay_generate_clips(TARGET <name> LIST <clips.json> STAMP <file> COMMENT <text>)
function(tapeplay_generate_clips)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;LIST;STAMP;COMMENT" "")
  add_custom_command(
    OUTPUT ${arg_STAMP}
    COMMAND ${Python3_EXECUTABLE} ${TAPEPLAY_CLIPS_SCRIPT}
            --out ${TAPEPLAY_CLIPS_DIR} --json ${arg_LIST} --font ${TAPEPLAY_CLIPS_FONT}
    COMMAND ${CMAKE_COMMAND} -E touch ${arg_STAMP}
    DEPENDS ${TAPEPLAY_CLIPS_SCRIPT} ${arg_LIST} ${TAPEPLAY_CLIPS_FONT}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  add_custom_target(${arg_TARGET} ALL DEPENDS ${arg_STAMP})
endfunction()
