# cpack -G DEB: a Debian package of what cmake --install puts in place, under /usr, with the
# dependencies that dpkg-shlibdeps finds in the programs.
set(CPACK_PACKAGE_NAME kestryn)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive loan calculator for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION "KESTRYN works out one loan at a time on an 80 x 25 form, with keyboard and
mouse: the payment, the principal, the number of payments, the rate, a deferred principal or the
balance at a payment, with amortization tables, comparisons and loan files. kestryn-calc answers
the same questions from the command line, one at a time or in batches of JSON lines.")
set(CPACK_PACKAGE_CONTACT "KESTRYN maintainers <kestryn@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Never strip: the program loads only the module whose bytes it was built with.
set(CPACK_STRIP_FILES OFF)
include(CPack)
