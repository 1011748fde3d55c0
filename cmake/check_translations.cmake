# Fails when a catalogue is not complete for the sources as they are.
#   cmake -DLUPDATE=... -DLUPDATE_ARGS=... -DTS=file.ts -DWORK=dir -DSTAMP=file -P check_translations.cmake
# lupdate brings a copy of TS up to date with the sources (the real one is
# left alone); every entry of the copy must then be translated and current.
get_filename_component(name "${TS}" NAME)
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/${name}")
configure_file("${TS}" "${copy}" COPYONLY)
execute_process(COMMAND "${LUPDATE}" ${LUPDATE_ARGS} -ts "${copy}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed on ${name}:\n${out}")
endif()

file(READ "${copy}" text)
# One entry per <message>...</message>; only its source and its type matter.
# Semicolons and brackets would upset CMake's lists; they matter to no check.
string(REPLACE ";" "," text "${text}")
string(REPLACE "[" "(" text "${text}")
string(REPLACE "]" ")" text "${text}")
string(REPLACE "</message>" "</message>;" entries "${text}")
set(problems "")
foreach(entry IN LISTS entries)
  if(entry MATCHES "type=\"(unfinished|vanished|obsolete)\"")
    set(kind "${CMAKE_MATCH_1}")
    string(REGEX MATCH "<source>([^<]*)</source>" _ "${entry}")
    set(source "${CMAKE_MATCH_1}")
    if(kind STREQUAL "unfinished")
      string(APPEND problems "  not translated: \"${source}\"\n")
    else()
      string(APPEND problems "  no longer in the sources: \"${source}\"\n")
    endif()
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${name} does not match the sources:\n${problems}"
    "Run `cmake --build <build dir> --target update_translations`, then translate each "
    "unfinished entry in ${TS} and delete the vanished ones (README.md, Translations).")
endif()
file(TOUCH "${STAMP}")
