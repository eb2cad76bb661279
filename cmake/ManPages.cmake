# Manual pages in section 6, made by help2man from each program's own --help
# and --version, so that the page and the program never disagree; the extra
# sections (files, environment, see also) come from assets/man/PROGRAM.h2m
# where there is one. One line per program:
#   seneschal_man_page(PROGRAM "what it is, for the NAME line")
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(STATUS "help2man not found: the manual pages are not made")
endif()

function(seneschal_man_page program description)
  if(NOT HELP2MAN)
    return()
  endif()
  set(page ${PROJECT_BINARY_DIR}/man/${program}.6)
  set(extra ${PROJECT_SOURCE_DIR}/assets/man/${program}.h2m)
  set(arguments --no-info --section=6 --manual=Games "--name=${description}" --output=${page})
  set(depends ${program})
  if(EXISTS ${extra})
    list(APPEND arguments --include=${extra})
    list(APPEND depends ${extra})
  endif()
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${HELP2MAN} ${arguments} $<TARGET_FILE:${program}>
    DEPENDS ${depends}
    COMMENT "Writing the manual page ${program}.6"
    VERBATIM)
  add_custom_target(${program}-man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
