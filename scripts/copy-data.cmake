# Copies the shipped data into the program folder. hiscore.dat is copied only when
# the folder has none: the game writes it, and the player's scores must survive a rebuild.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  if(f STREQUAL "hiscore.dat" AND EXISTS ${DST}/hiscore.dat)
    continue()
  endif()
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()
