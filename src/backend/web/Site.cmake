# The static folder any web server can host (${SS_SITE_DIR}): the page (index.html, page.js,
# page.css), the code, the story's files in one pack (story.pack, listed in files.json), the
# manifest and its icons, and the service worker with the list of every file to keep for playing
# offline (tools/web/site.mjs makes the pack, the list and the worker).
set(ss_page_dir ${CMAKE_CURRENT_LIST_DIR}/page)
set(ss_page_files ${ss_page_dir}/index.html ${ss_page_dir}/page.js ${ss_page_dir}/page.css
                  ${ss_page_dir}/manifest.webmanifest)
add_custom_target(ss_site ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SS_SITE_DIR}/story
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SS_ASSET_DIR} ${SS_SITE_DIR}/story
  COMMAND ${CMAKE_COMMAND} -E copy ${ss_page_files} ${SS_SITE_DIR}
  COMMAND ${SS_RSVG} -w 192 -h 192 ${ss_page_dir}/icon.svg -o ${SS_SITE_DIR}/icon-192.png
  COMMAND ${SS_RSVG} -w 512 -h 512 ${ss_page_dir}/icon.svg -o ${SS_SITE_DIR}/icon-512.png
  COMMAND node ${PROJECT_SOURCE_DIR}/tools/web/site.mjs ${SS_SITE_DIR} ${ss_page_dir}/sw.js
  COMMENT "The static folder ${SS_SITE_DIR}"
  VERBATIM)
add_dependencies(ss_site sepsis-story ss_assets)

# The sound synthesiser runs at build time under node, with the host's file system.
target_link_options(ss-synth PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
