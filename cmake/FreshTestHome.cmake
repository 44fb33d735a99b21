# cmake -DHOME=<build>/testhome/<test> -P FreshTestHome.cmake
# Empties a test's private home and recreates its XDG folders; the runtime folder is private
# to its owner, as the XDG rules want it.
if(NOT HOME MATCHES "/testhome/[^/]+$")
  message(FATAL_ERROR "FreshTestHome: refusing to empty '${HOME}', which is not a test home")
endif()
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/config ${HOME}/data ${HOME}/cache ${HOME}/run)
file(CHMOD ${HOME}/run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
