# cmake -DBUILD_DIR=<build> -DDESTDIR=<scratch> [-DWITH_PROGRAM=1] [-DVALIDATE=desktop-file-validate]
#       -P CheckInstall.cmake
# Installs the build under /usr into a scratch DESTDIR, as a package would,
# and checks the layout.
file(REMOVE_RECURSE ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(root ${DESTDIR}/usr)

function(expect path)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "the install lacks ${path}")
  endif()
endfunction()
function(expect_program path)
  expect(${path})
  execute_process(COMMAND test -x ${root}/${path} RESULT_VARIABLE not_executable)
  if(not_executable)
    message(FATAL_ERROR "${path} is installed but not executable")
  endif()
endfunction()

expect_program(bin/bramlo-notify)
if(WITH_PROGRAM)
  expect_program(bin/bramlo)
endif()

foreach(buddy dav veda zove dezo)
  foreach(image idle wave happy sad sleepy preview)
    expect(share/bramlo/Buddies/${buddy}-${image}.png)
  endforeach()
endforeach()
expect(share/bramlo/Icons/AppIcon-Light.png)
expect(share/bramlo/Icons/AppIcon-Dark.png)
foreach(size 16 22 24 32 48 64 128 256 512)
  expect(share/icons/hicolor/${size}x${size}/apps/bramlo.png)
endforeach()
expect(share/icons/hicolor/symbolic/apps/bramlo-symbolic.svg)
expect(share/doc/bramlo/copyright)
expect(share/doc/bramlo/changelog.gz)
expect(share/man/man1/bramlo.1.gz)
expect(share/man/man1/bramlo-notify.1.gz)

# The desktop entry: the keys a launcher and the notification settings read.
set(entry ${root}/share/applications/bramlo.desktop)
expect(share/applications/bramlo.desktop)
file(STRINGS ${entry} lines)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Bramlo" "Exec=bramlo" "Icon=bramlo" "Categories=Utility;"
             "StartupNotify=false" "X-GNOME-UsesNotifications=true")
  list(FIND lines "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "bramlo.desktop lacks the line ${line}")
  endif()
endforeach()
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE invalid OUTPUT_VARIABLE complaints
                  ERROR_VARIABLE complaints)
  if(invalid OR NOT complaints STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${complaints}")
  endif()
endif()

# Nothing of the build tree's own test programs or fakes goes into a package.
file(GLOB_RECURSE installed RELATIVE ${root} ${root}/*)
foreach(path ${installed})
  if(NOT path MATCHES "^(bin/bramlo(-notify)?|share/bramlo/|share/applications/bramlo\\.desktop$|share/icons/hicolor/|share/doc/bramlo/|share/man/man1/bramlo(-notify)?\\.1\\.gz$)")
    message(FATAL_ERROR "the install holds an unexpected file: ${path}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DESTDIR})
