# `cmake --install build/<preset> --prefix PREFIX` puts the game where a desktop finds it:
#
#   PREFIX/bin/velkor, velkor-server
#   PREFIX/share/velkor/assets/android/      the packed assets (found from bin/ at ../share/velkor/assets)
#   PREFIX/share/velkor/localserver/         the local server's tables
#   PREFIX/share/applications/org.velkor.Velkor.desktop   starts `velkor --local-server`
#   PREFIX/share/icons/hicolor/scalable/apps/org.velkor.Velkor.svg, and NxN/apps/org.velkor.Velkor.png
#   PREFIX/share/metainfo/org.velkor.Velkor.metainfo.xml
#
# The programs find their data from where they lie, so the folders under PREFIX are fixed. Build the
# whole tree first: the icons' pictures and the assets are made by the build.

set(velkor_app_id org.velkor.Velkor)
set(velkor_desktop_source ${PROJECT_SOURCE_DIR}/platform/desktop)
set(velkor_icon_sizes 32 48 64 128 256)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(velkor_icon_outputs)
foreach(size IN LISTS velkor_icon_sizes)
  set(out ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}/${velkor_app_id}.png)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${out} ${velkor_desktop_source}/velkor.svg
    DEPENDS ${velkor_desktop_source}/velkor.svg
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND velkor_icon_outputs ${out})
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${velkor_icon_outputs})

configure_file(${velkor_desktop_source}/${velkor_app_id}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${velkor_app_id}.metainfo.xml @ONLY)

install(TARGETS velkor velkor-server RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/android DESTINATION share/velkor/assets)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/localserver/data/ DESTINATION share/velkor/localserver
        FILES_MATCHING PATTERN "*.json")
install(FILES ${velkor_desktop_source}/velkor.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${velkor_app_id}.svg)
foreach(size IN LISTS velkor_icon_sizes)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}/${velkor_app_id}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/desktop/${velkor_app_id}.metainfo.xml DESTINATION share/metainfo)
# The entry names the program by its full path, which is known only once the prefix is.
install(CODE "
  set(VELKOR_BINDIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
  configure_file(\"${velkor_desktop_source}/${velkor_app_id}.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/desktop/entry/${velkor_app_id}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
       FILES \"${CMAKE_BINARY_DIR}/desktop/entry/${velkor_app_id}.desktop\")
")
