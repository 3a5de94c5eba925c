# The installed layout and the Debian packages: `cmake --install` and `cpack -G DEB`.
# Programs find <prefix>/share/quillrun from their own place (<prefix>/bin/..), so the
# prefix can be anywhere.
include(GNUInstallDirs)
set(quillrun_data ${CMAKE_INSTALL_DATADIR}/quillrun)

# Icons in the sizes desktops ask for, rasterised from the one drawing at build time.
set(quillrun_icon_svg ${CMAKE_SOURCE_DIR}/resources/pictures/app-icon.svg)
set(quillrun_icon_sizes 16 24 32 48 64 128 256 512)
find_program(RSVG_CONVERT rsvg-convert)
set(quillrun_icon_pngs)
if(RSVG_CONVERT)
  foreach(size ${quillrun_icon_sizes})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quillrun.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${quillrun_icon_svg} -o ${png}
      DEPENDS ${quillrun_icon_svg} VERBATIM)
    list(APPEND quillrun_icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT game)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (run scripts/setup.sh): no PNG icons are installed")
endif()
add_custom_target(quillrun_icons ALL DEPENDS ${quillrun_icon_pngs})

# The game: the player's package.
install(TARGETS quillrun quillrun-replay quillrun-words RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${quillrun_data}/resources COMPONENT game
        PATTERN "*.md" EXCLUDE PATTERN "Dictionnary" EXCLUDE PATTERN "levels.json" EXCLUDE
        PATTERN "store.json" EXCLUDE)
install(DIRECTORY ${QUILLRUN_GENERATED_RESOURCES}/fonts DESTINATION ${quillrun_data}/resources COMPONENT game)
# The entry registers the quillrun: link scheme (MimeType); Debian's desktop-file-utils trigger
# brings the desktop's handler cache up to date on install and removal.
install(FILES ${CMAKE_SOURCE_DIR}/deploy/quillrun.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${quillrun_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME quillrun.svg COMPONENT game)

# What both need: the word graphs, the shipped catalogues and the deployment settings.
install(DIRECTORY ${QUILLRUN_GENERATED_RESOURCES}/Dictionnary DESTINATION ${quillrun_data}/resources
        COMPONENT data)
install(FILES ${CMAKE_SOURCE_DIR}/resources/Dictionnary/SOURCES DESTINATION ${quillrun_data}/resources/Dictionnary
        COMPONENT data)
install(FILES ${CMAKE_SOURCE_DIR}/resources/levels.json ${CMAKE_SOURCE_DIR}/resources/store.json
        DESTINATION ${quillrun_data}/resources COMPONENT data)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/settings.json DESTINATION ${quillrun_data} COMPONENT data)

# The backend: the operator's package.
install(TARGETS quillrun-server quillrun-load RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/quillrun-server.service DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/haproxy.cfg DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        COMPONENT server)

# What the packages hold, built without the tests and benchmarks that `all` also builds:
# `cmake --build --preset release --target installable`, then `cpack -G DEB` or `cmake --install`.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(installable DEPENDS quillrun quillrun-replay quillrun-words quillrun-server quillrun-load
                  quillrun_icons quillrun_word_graphs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillrun)
set(CPACK_PACKAGE_VENDOR "Quillrun")
set(CPACK_PACKAGE_CONTACT "Quillrun <support@quillrun.localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Word-building card game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL data game server)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_GAME_DEPENDS data)
set(CPACK_COMPONENT_SERVER_DEPENDS data)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME quillrun-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quillrun)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME quillrun-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_GAME_DESCRIPTION "Word-building card game\n Letter cards dealt one at a time make words on rows; levels, tournaments and coins.")
set(CPACK_COMPONENT_DATA_DESCRIPTION "Word graphs and catalogues of the Quillrun game\n Shared by the game and its tournament backend.")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Tournament backend of the Quillrun game\n Accounts, verified scores, rewards and vouchers over HTTPS on SQLite or PostgreSQL.")
# Dependencies from the libraries the programs link (dpkg-shlibdeps): runtime libraries only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts and word lists are copied in at build time. desktop-file-utils brings the handler of
# quillrun: links up to date when the package comes and goes; xdg-user-dirs names the documents folder.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils, xdg-user-dirs, desktop-file-utils")
include(CPack)
