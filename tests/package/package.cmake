# What users install from: the packages `make package` puts into dist/, each
# tested as a user gets it. Each test says SKIP and why when its package was
# not made or a tool is missing.
set(SPIRELLE_DIST_DIR ${CMAKE_SOURCE_DIR}/dist CACHE PATH "Where make package puts the packages")
set(spirelle_package_tests ${CMAKE_CURRENT_SOURCE_DIR}/package)
set(spirelle_deb ${SPIRELLE_DIST_DIR}/spirelle_${PROJECT_VERSION}_amd64.deb)

add_test(NAME package_debian COMMAND ${spirelle_package_tests}/debian_package.sh ${spirelle_deb}
                                     ${PROJECT_VERSION})
add_test(NAME package_debian_program
         COMMAND ${spirelle_package_tests}/debian_program.sh ${spirelle_deb} ${PROJECT_VERSION})
# A Wine prefix of its own, made afresh by the test.
add_test(NAME package_windows_installer
         COMMAND ${spirelle_package_tests}/windows_installer.sh
                 ${SPIRELLE_DIST_DIR}/spirelle-${PROJECT_VERSION}-setup.exe ${PROJECT_VERSION}
                 ${CMAKE_BINARY_DIR}/wine-install-prefix ${CMAKE_CURRENT_BINARY_DIR}/package-installer)
add_test(NAME package_web COMMAND ${spirelle_package_tests}/web_zip.sh
                                  ${SPIRELLE_DIST_DIR}/spirelle-${PROJECT_VERSION}-web.zip
                                  ${PROJECT_VERSION})
set_tests_properties(package_debian package_debian_program package_windows_installer package_web
                     PROPERTIES SKIP_RETURN_CODE 77)
# The window tests want the machine to themselves for their screenshots.
set_tests_properties(package_debian_program PROPERTIES RUN_SERIAL TRUE TIMEOUT 60)
set_tests_properties(package_windows_installer PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
