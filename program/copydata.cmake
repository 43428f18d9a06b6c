# cmake -DSOURCE=dir -DDESTINATION=dir -P copydata.cmake
# Copies the program directory's files into the build's bin folder, each file only when it is
# missing there or the source is newer than the copy. A copy is as new as the moment it was
# made, so a skin that a user added in the bin folder, or a file edited there after the last
# copy, is kept; a shipped file that changes in the source later is copied again.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name IN LISTS files)
  set(from "${SOURCE}/${name}")
  set(to "${DESTINATION}/${name}")
  if(NOT EXISTS "${to}" OR "${from}" IS_NEWER_THAN "${to}")
    get_filename_component(folder "${to}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${from}" "${to}")
  endif()
endforeach()
