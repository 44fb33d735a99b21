# cmake -DHOME=<build>/testhome/<test> -P FreshTestHome.cmake
# Empties a test's private home and recreates its XDG folders; the runtime folder is private
# to its owner, as the XDG rules want it. HOME/tools gets links to the machine's programs that
# the tests themselves run (shells, file tools, validators, media tools); it is the test's
# whole PATH besides the build, so a mixer, search tool, file manager or opener installed on
# the machine is never found by the code under test: tests give it stubs of their own.
if(NOT HOME MATCHES "/testhome/[^/]+$")
  message(FATAL_ERROR "FreshTestHome: refusing to empty '${HOME}', which is not a test home")
endif()
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/config ${HOME}/data ${HOME}/cache ${HOME}/run ${HOME}/tools)
file(CHMOD ${HOME}/run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(tools
  sh bash env true false test printf echo sleep kill
  cat cp mv rm ln ls mkdir rmdir touch chmod readlink stat head tail grep sed tr wc sort
  tar gzip find
  dbus-daemon update-desktop-database update-mime-database desktop-file-validate appstreamcli
  gio gst-launch-1.0 gst-inspect-1.0 sox soxi ffmpeg fig2dev inkscape Xvfb openbox playerctl weston
  weston-screenshooter
  convert
  cmake cpack dpkg-deb lintian strace unshare mount umount
  smbd smbpasswd gvfsd gvfsd-fuse sshd ssh ssh-keygen)
foreach(tool IN LISTS tools)
  find_program(found ${tool} PATHS /usr/bin /bin /usr/sbin /sbin /usr/libexec NO_DEFAULT_PATH NO_CACHE)
  if(found)
    file(CREATE_LINK ${found} ${HOME}/tools/${tool} SYMBOLIC)
  endif()
  unset(found)
endforeach()
