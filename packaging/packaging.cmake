# Installing Kurvo on a Linux desktop, and its Debian package (`make package`).
#
#   bin/kurvo                                          the program
#   share/applications/org.kurvo.Kurvo.desktop         the desktop entry
#   share/icons/hicolor/<size>/apps/org.kurvo.Kurvo.png the icon, drawn by the program's own code
#   share/metainfo/org.kurvo.Kurvo.metainfo.xml        the AppStream description for software centres
#   share/mime/packages/org.kurvo.Kurvo.xml             the row files' type, application/x-kurvo (*.kurvo)
#   share/man/man1/kurvo.1.gz                          the manual page
#   share/doc/kurvo/copyright, changelog.gz            the terms and the history, as Debian keeps them
#
# The names, the version and the maintainer are those of project() in CMakeLists.txt.

include(GNUInstallDirs)

set(KURVO_ICON_SIZES 32 48 256)
set(KURVO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# The hicolor icons, written at build time from kurvo::ui::windowIcon().
add_executable(kurvo_export_icons ${KURVO_PACKAGING_DIR}/export_icons.cpp)
target_link_libraries(kurvo_export_icons PRIVATE kurvo_ui Qt6::Gui)

set(kurvo_icon_dir ${CMAKE_BINARY_DIR}/packaging/icons)
set(kurvo_icon_files)
foreach(size IN LISTS KURVO_ICON_SIZES)
  list(APPEND kurvo_icon_files ${kurvo_icon_dir}/${size}x${size}/apps/${KURVO_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${kurvo_icon_files}
  COMMAND kurvo_export_icons ${kurvo_icon_dir} ${KURVO_APP_ID} ${KURVO_ICON_SIZES}
  DEPENDS kurvo_export_icons
  COMMENT "Drawing Kurvo's icons"
  VERBATIM)
add_custom_target(kurvo_icons ALL DEPENDS ${kurvo_icon_files})

set(kurvo_desktop_entry ${CMAKE_BINARY_DIR}/packaging/${KURVO_APP_ID}.desktop)
set(kurvo_metainfo ${CMAKE_BINARY_DIR}/packaging/${KURVO_APP_ID}.metainfo.xml)
configure_file(${KURVO_PACKAGING_DIR}/desktop.in ${kurvo_desktop_entry} @ONLY)
configure_file(${KURVO_PACKAGING_DIR}/metainfo.xml.in ${kurvo_metainfo} @ONLY)

# The manual page and the changelog, compressed as Debian wants them: at the highest
# level, without a name or a time stamp.
set(kurvo_doc_dir ${CMAKE_BINARY_DIR}/packaging/doc)
set(kurvo_man_source ${CMAKE_BINARY_DIR}/packaging/${KURVO_PROGRAM_NAME}.1)
set(kurvo_man_page ${kurvo_doc_dir}/${KURVO_PROGRAM_NAME}.1.gz)
set(kurvo_changelog ${kurvo_doc_dir}/changelog.gz)
set(kurvo_copyright ${kurvo_doc_dir}/copyright)
configure_file(${KURVO_PACKAGING_DIR}/kurvo.1.in ${kurvo_man_source} @ONLY)
string(SUBSTRING ${KURVO_RELEASE_DATE} 0 4 KURVO_COPYRIGHT_YEAR)
configure_file(${KURVO_PACKAGING_DIR}/copyright.in ${kurvo_copyright} @ONLY)
add_custom_command(
  OUTPUT ${kurvo_man_page} ${kurvo_changelog}
  COMMAND ${CMAKE_COMMAND} -E copy ${kurvo_man_source} ${KURVO_PACKAGING_DIR}/changelog ${kurvo_doc_dir}
  COMMAND gzip -9nf ${kurvo_doc_dir}/${KURVO_PROGRAM_NAME}.1 ${kurvo_doc_dir}/changelog
  DEPENDS ${kurvo_man_source} ${KURVO_PACKAGING_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(kurvo_docs ALL DEPENDS ${kurvo_man_page} ${kurvo_changelog})

install(TARGETS kurvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped as Debian strips a program: the compilers' notes in .comment go too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:kurvo>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${kurvo_desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kurvo_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KURVO_PACKAGING_DIR}/mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${KURVO_APP_ID}.xml)
install(FILES ${kurvo_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kurvo_copyright} ${kurvo_changelog} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${KURVO_PROGRAM_NAME})
foreach(size IN LISTS KURVO_ICON_SIZES)
  install(FILES ${kurvo_icon_dir}/${size}x${size}/apps/${KURVO_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package. Its dependencies come from the libraries the program links
# (dpkg-shlibdeps); fonts-wine brings the Tahoma-compatible font the window is laid out for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KURVO_PROGRAM_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${KURVO_AUTHOR}")
# No address reaches the maintainer of this local package, but Debian's Maintainer field
# must hold one (lintian: malformed-contact): one in the reserved .invalid domain says so.
set(CPACK_PACKAGE_CONTACT "${KURVO_AUTHOR} <${KURVO_PROGRAM_NAME}@${KURVO_PROGRAM_NAME}.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plots and compares the graphs of expressions in x")
set(CPACK_PACKAGE_DESCRIPTION [[
Kurvo draws up to eight expressions in x on one pair of axes, each in its
own colour, so that the curves can be compared. It zooms by one scale unit,
shows the pointer's co-ordinates and trades drawing speed for accuracy.
Expressions use the operators and functions of VBScript.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

if(KURVO_BUILD_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
endif()
