# Two runs of the program on one data folder, as a player without a desktop keyring starts the
# game twice: the second logs in by the channel road as the player the first one made. The runs
# draw with different seeds, so only what the first kept can make the second the same player.
# Run with -DDRIVE=<program> -DSCRIPTS=<this folder> -DWORK=<a scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(play name seed)
  execute_process(COMMAND ${DRIVE} --data ${WORK}/data --seed ${seed} ${SCRIPTS}/session/${name}.drive
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)error ")
    message(FATAL_ERROR "${name} gave status ${rc}:\n${out}\n${err}")
  endif()
endfunction()

play(first 1)
play(second 2)
