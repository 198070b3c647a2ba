# Generates the story's WAV sounds at build time.
#
# Targets:
#   tools/synth/CMakeLists.txt defines the targets ss_synth_lib (static
#   library) and ss-synth (the generator). This file defines no target when
#   included; it only provides the function below.
#
#   ss_add_sounds(OUT_DIR)
#     - adds tools/synth (binary dir ${CMAKE_BINARY_DIR}/tools/synth) unless a
#       target named ss-synth already exists, so an earlier
#       add_subdirectory(tools/synth) is fine but not required;
#     - adds a custom command running `ss-synth OUT_DIR`, whose OUTPUT is the
#       nine WAV files and which DEPENDS on ss-synth (sounds are regenerated
#       whenever the generator is rebuilt);
#     - adds the custom target ss_sounds (part of ALL) depending on those files;
#     - sets SS_SOUND_FILES in the caller's scope to the absolute paths of the
#       nine files.
#   A relative OUT_DIR is taken relative to the current binary directory.
#   Call it once per build tree.
#
# Typical top level:
#   add_subdirectory(tools/synth)          # optional
#   include(cmake/Sounds.cmake)
#   ss_add_sounds(${CMAKE_BINARY_DIR}/assets/sounds)
include_guard(GLOBAL)

set_property(GLOBAL PROPERTY SS_SYNTH_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../tools/synth")

function(ss_add_sounds OUT_DIR)
  if(TARGET ss_sounds)
    message(FATAL_ERROR "ss_add_sounds() was already called in this build tree")
  endif()
  if(NOT TARGET ss-synth)
    get_property(synth_dir GLOBAL PROPERTY SS_SYNTH_SOURCE_DIR)
    cmake_path(NORMAL_PATH synth_dir)
    add_subdirectory("${synth_dir}" "${CMAKE_BINARY_DIR}/tools/synth")
  endif()

  # Keep in step with the sound table in tools/synth/sounds.cpp.
  set(names Bg Click Popup Congratulations Wrong Sirene Stopwtach HeartRate PenPencil)

  cmake_path(ABSOLUTE_PATH OUT_DIR BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
  set(files "")
  foreach(name IN LISTS names)
    list(APPEND files "${OUT_DIR}/${name}.wav")
  endforeach()

  add_custom_command(
    OUTPUT ${files}
    COMMAND ss-synth "${OUT_DIR}"
    DEPENDS ss-synth
    COMMENT "Synthesising story sounds into ${OUT_DIR}"
    VERBATIM)
  add_custom_target(ss_sounds ALL DEPENDS ${files})
  set(SS_SOUND_FILES "${files}" PARENT_SCOPE)
endfunction()
