# `cmake --install`: the program, the built story (${SS_ASSET_DIR}: the scene, pictures, sounds
# and caption fonts) and the desktop entry.
#
# The program finds its story at ../share/sepsis-story/story.json beside its own file, so the
# two destinations below are fixed relative to the prefix rather than taken from
# GNUInstallDirs, whose directories a distribution may move apart.
install(TARGETS sepsis-story RUNTIME DESTINATION bin)
install(DIRECTORY ${SS_ASSET_DIR}/ DESTINATION share/sepsis-story)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sepsis-story.desktop DESTINATION share/applications)
