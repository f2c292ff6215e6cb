# Installs the tree TREE into WORK/prefix and plays the installed game from WORK/elsewhere.
# Run with -DTREE=<build tree> -DWORK=<folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/home)
set(prefix ${WORK}/prefix)
set(id org.velkor.Velkor)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${TREE} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installation failed (${rc}):\n${out}${err}")
endif()

foreach(file IN ITEMS
        bin/velkor bin/velkor-server
        share/velkor/assets/android/android share/velkor/assets/android/updateInfo.json
        share/velkor/localserver/Setup.json
        share/applications/${id}.desktop
        share/metainfo/${id}.metainfo.xml
        share/icons/hicolor/scalable/apps/${id}.svg
        share/icons/hicolor/48x48/apps/${id}.png share/icons/hicolor/256x256/apps/${id}.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installation has no ${file}")
  endif()
endforeach()
file(SIZE ${prefix}/share/icons/hicolor/48x48/apps/${id}.png icon_size)
if(icon_size LESS 200)
  message(FATAL_ERROR "the 48x48 icon is ${icon_size} bytes: no picture")
endif()

# The entry starts the installed game by its full path, with the local server.
file(READ ${prefix}/share/applications/${id}.desktop entry)
if(NOT entry MATCHES "\nExec=\"${prefix}/bin/velkor\" --local-server\n" OR NOT entry MATCHES "\nIcon=${id}\n")
  message(FATAL_ERROR "the desktop entry does not start the installed game:\n${entry}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${id}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate refuses the entry:\n${out}${err}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
find_program(APPSTREAM_UTIL appstream-util)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
elseif(APPSTREAM_UTIL)
  execute_process(COMMAND ${APPSTREAM_UTIL} validate-relax --nonet ${prefix}/share/metainfo/${id}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if((APPSTREAMCLI OR APPSTREAM_UTIL) AND NOT rc EQUAL 0)
  message(FATAL_ERROR "the metainfo does not validate:\n${out}${err}")
endif()

# The installed game from another folder: it finds its assets where it is installed, starts the
# installed server, draws, and leaves no server behind. HOME and the XDG folders are the test's own.
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_DATA_HOME} ${WORK}/home/data)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/config)
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${prefix}/bin/velkor --hidden --local-server --frames 20 --shot frame.png
                WORKING_DIRECTORY ${WORK}/elsewhere TIMEOUT 120
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game gave ${rc}:\n${out}${err}")
endif()
if(NOT err MATCHES "bundles from ${prefix}/share/velkor/assets/android")
  message(FATAL_ERROR "the installed game did not read its installed assets:\n${err}")
endif()
if(NOT err MATCHES "数据表: ${prefix}/share/velkor/localserver")
  message(FATAL_ERROR "the installed server did not read its installed tables:\n${err}")
endif()
if(err MATCHES "the update server answers 404")
  message(FATAL_ERROR "the installed server found no installed assets to serve:\n${err}")
endif()
if(NOT err MATCHES "local server ([0-9]+) at http://127.0.0.1:")
  message(FATAL_ERROR "the installed game started no local server:\n${err}")
endif()
set(server ${CMAKE_MATCH_1})
if(err MATCHES "no central server is set")
  message(FATAL_ERROR "the installed game was not pointed at its local server:\n${err}")
endif()
if(NOT EXISTS ${WORK}/elsewhere/frame.png)
  message(FATAL_ERROR "the installed game drew no frame:\n${err}")
endif()
execute_process(COMMAND kill -0 ${server} RESULT_VARIABLE alive OUTPUT_QUIET ERROR_QUIET)
if(alive EQUAL 0)
  execute_process(COMMAND kill ${server})
  message(FATAL_ERROR "the local server ${server} outlived the game")
endif()

# What was installed and copied is large; a run that passed leaves none of it.
file(REMOVE_RECURSE ${WORK})
