# Run by cpack on the staging tree before the package is built: the all-users game data
# folder belongs to the package, so that the program finds it on a system that had none.
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY)
  message(FATAL_ERROR "no staging tree")
endif()
file(MAKE_DIRECTORY ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/var/games)
file(CHMOD ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/var ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/var/games
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
