# The resource update against the hosted update server: a folder that offers version 2 with one
# new file plays update/resource-update.drive, and one whose new file does not match its digest
# plays update/bad-digest.drive. Afterwards the data folders hold the new file and manifest, or
# neither. Run with -DDRIVE=<program> -DPACKED=<the build's packaged platform folder>
# -DSCRIPTS=<this folder> -DWORK=<a scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${PACKED}/updateInfo.json manifest)
set(notes "第二版资源：新武将登场。\n")
string(MD5 digest "${notes}")
string(LENGTH "${notes}" size)

function(offer folder md5)
  file(MAKE_DIRECTORY ${folder}/notes)
  file(WRITE ${folder}/notes/changes.txt "${notes}")
  string(REPLACE "\"resVersion\": 1.0" "\"resVersion\": 2.0" text "${manifest}")
  string(REPLACE "\"fileInfos\": [" "\"fileInfos\": [\n    {\"name\": \"notes/changes.txt\", \"md5\": \"${md5}\", \"size\": ${size}}," text "${text}")
  file(WRITE ${folder}/updateInfo.json "${text}")
endfunction()

function(play name serve)
  execute_process(COMMAND ${DRIVE} --data ${WORK}/${name}-data --serve ${serve} ${SCRIPTS}/update/${name}.drive
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)error ")
    message(FATAL_ERROR "${name} gave status ${rc}:\n${out}\n${err}")
  endif()
endfunction()

offer(${WORK}/good ${digest})
play(resource-update ${WORK}/good)
file(READ ${WORK}/resource-update-data/android/notes/changes.txt fetched)
if(NOT fetched STREQUAL notes)
  message(FATAL_ERROR "the new file was not stored as it was served")
endif()
file(READ ${WORK}/resource-update-data/android/updateInfo.json stored)
if(NOT stored MATCHES "\"resVersion\": *2")
  message(FATAL_ERROR "the new manifest was not stored")
endif()

offer(${WORK}/bad 00000000000000000000000000000000)
play(bad-digest ${WORK}/bad)
if(EXISTS ${WORK}/bad-digest-data/android/notes/changes.txt)
  message(FATAL_ERROR "a file that failed its digest was stored")
endif()
file(READ ${WORK}/bad-digest-data/android/updateInfo.json stored)
if(stored MATCHES "\"resVersion\": *2")
  message(FATAL_ERROR "the manifest of a failed update was stored")
endif()
