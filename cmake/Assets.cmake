# Builds the runtime asset folder ${SS_ASSET_DIR}: the scene files copied from assets/, every
# SVG under assets/art converted to PNG at its native size, the nine synthesised sounds and the
# caption font found on this machine. Nothing here is committed as a binary.
set(SS_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

find_program(SS_RSVG rsvg-convert REQUIRED)

# Scene files (JSON), copied so that the scene's folder holds everything it names.
file(GLOB_RECURSE SS_SCENE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
set(SS_SCENE_OUTPUTS)
foreach(src IN LISTS SS_SCENE_SOURCES)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/assets ${src})
  set(out ${SS_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
                     DEPENDS ${src} COMMENT "Scene ${rel}" VERBATIM)
  list(APPEND SS_SCENE_OUTPUTS ${out})
endforeach()

# Pictures: SVG -> PNG at the drawing's own size.
file(GLOB_RECURSE SS_SVG_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.svg)
set(SS_PNG_OUTPUTS)
foreach(src IN LISTS SS_SVG_SOURCES)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/assets ${src})
  string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
  set(out ${SS_ASSET_DIR}/${rel})
  get_filename_component(outdir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
                     COMMAND ${SS_RSVG} ${src} -o ${out}
                     DEPENDS ${src} COMMENT "Picture ${rel}" VERBATIM)
  list(APPEND SS_PNG_OUTPUTS ${out})
endforeach()

# Font for captions: Noto Sans, else DejaVu Sans.
find_file(SS_FONT_REGULAR NAMES NotoSans-Regular.ttf DejaVuSans.ttf
          PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_file(SS_FONT_BOLD NAMES NotoSans-Bold.ttf DejaVuSans-Bold.ttf
          PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT SS_FONT_REGULAR OR NOT SS_FONT_BOLD)
  message(FATAL_ERROR "No caption font found: install fonts-noto-core (or fonts-dejavu-core)")
endif()
set(SS_FONT_OUTPUTS ${SS_ASSET_DIR}/fonts/Regular.ttf ${SS_ASSET_DIR}/fonts/Bold.ttf)
add_custom_command(OUTPUT ${SS_FONT_OUTPUTS}
                   COMMAND ${CMAKE_COMMAND} -E copy ${SS_FONT_REGULAR} ${SS_ASSET_DIR}/fonts/Regular.ttf
                   COMMAND ${CMAKE_COMMAND} -E copy ${SS_FONT_BOLD} ${SS_ASSET_DIR}/fonts/Bold.ttf
                   COMMENT "Caption font" VERBATIM)

add_subdirectory(tools/synth)
include(cmake/Sounds.cmake)
ss_add_sounds(${SS_ASSET_DIR}/sounds)

add_custom_target(ss_assets ALL DEPENDS ${SS_SCENE_OUTPUTS} ${SS_PNG_OUTPUTS} ${SS_FONT_OUTPUTS} ss_sounds)
add_dependencies(sepsis-story ss_assets)
