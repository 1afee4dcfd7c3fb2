# Run by cpack after the install rules have filled the staging folder and
# before the package is made. Debian keeps manual pages and the changelog
# compressed (without time stamps, so the package is reproducible) and wants
# the copyright file beside the changelog.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_DIRECTORY ${root}/bin)
  message(FATAL_ERROR "deb-prebuild: no staged programs under ${root}")
endif()

# cpack has stripped the programs; the compiler's notes go too, as Debian's
# own packaging does.
if(CPACK_VORN_STRIP)
  file(GLOB programs ${root}/bin/* ${root}/libexec/*/* ${root}/lib/*/vorn-tac-paint)
  foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_VORN_STRIP} --remove-section=.comment --remove-section=.note ${program}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

file(GLOB pages ${root}/share/man/man*/*.[1-9])
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9 -n -f ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${CPACK_VORN_PACKAGING_DIR}/copyright ${doc}/copyright)
file(READ ${CPACK_VORN_PACKAGING_DIR}/changelog changelog)
string(REPLACE "@MAINTAINER@" "${CPACK_DEBIAN_PACKAGE_MAINTAINER}" changelog "${changelog}")
file(WRITE ${doc}/changelog.Debian "${changelog}")
execute_process(COMMAND gzip -9 -n -f ${doc}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD_RECURSE ${doc} ${root}/share/man
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
