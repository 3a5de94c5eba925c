# The browser page: index.html (from shell.html), index.js, index.wasm, index.data (the
# resources but the word lists) and words/<culture>/ (each culture's lists, fetched alone).
set(QUILLRUN_WEB_PAGE ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the page and its files go (scripts/web.sh: build/web)")
add_executable(quillrun web/Main.cpp)
target_link_libraries(quillrun PRIVATE quillrun_game)
set_target_properties(quillrun PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY ${QUILLRUN_WEB_PAGE})
set(web_page ${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html)
# The page's file system has the installed layout: a program in / finds ../share/quillrun.
set(web_resources /share/quillrun/resources)
target_link_options(quillrun PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_quillrun_start,_quillrun_frame_stats,_quillrun_probe,_quillrun_plurals
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,addRunDependency,removeRunDependency
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0
  # SDL's audio callback calls dynCall; the list is in a file, as its '$' would not survive the build tool.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-functions.json
  --shell-file ${web_page}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@${web_resources}"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/levels.md"
  "SHELL:--preload-file ${QUILLRUN_NATIVE_RESOURCES}/fonts@${web_resources}/fonts"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/deploy/settings.json@/quillrun/deploy/settings.json")
set_property(TARGET quillrun APPEND PROPERTY LINK_DEPENDS ${web_page})

# Each culture's word lists beside the page, fetched on demand.
add_custom_command(TARGET quillrun POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUILLRUN_NATIVE_RESOURCES}/Dictionnary ${QUILLRUN_WEB_PAGE}/words
  COMMENT "Copying the word lists beside the page")

# Which lists each culture has, so the page asks only for files that exist.
file(GLOB web_cultures RELATIVE ${QUILLRUN_NATIVE_RESOURCES}/Dictionnary ${QUILLRUN_NATIVE_RESOURCES}/Dictionnary/*)
set(web_index "{")
set(web_separator "")
foreach(culture ${web_cultures})
  file(GLOB culture_files RELATIVE ${QUILLRUN_NATIVE_RESOURCES}/Dictionnary/${culture}
       ${QUILLRUN_NATIVE_RESOURCES}/Dictionnary/${culture}/*)
  list(JOIN culture_files "\", \"" names)
  string(APPEND web_index "${web_separator}\"${culture}\": [\"${names}\"]")
  set(web_separator ", ")
endforeach()
string(APPEND web_index "}\n")
file(WRITE ${CMAKE_BINARY_DIR}/words-index.json "${web_index}")
add_custom_command(TARGET quillrun POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/words-index.json ${QUILLRUN_WEB_PAGE}/words/index.json)
