# cmake -DSOURCE=dir -DDESTINATION=dir -P copydata.cmake
# Copies the program directory's files into the build's bin folder, each file only when the
# source is newer than the copy there. A skin that a user added in the bin folder, or a file
# edited there after the last copy, is kept; a shipped file whose source changes later is
# copied again (file(COPY) keeps the source's time, so an untouched copy never looks newer).
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(name IN LISTS files)
  set(from "${SOURCE}/${name}")
  set(to "${DESTINATION}/${name}")
  if(NOT EXISTS "${to}" OR "${from}" IS_NEWER_THAN "${to}")
    get_filename_component(folder "${to}" DIRECTORY)
    file(COPY "${from}" DESTINATION "${folder}")
  endif()
endforeach()
