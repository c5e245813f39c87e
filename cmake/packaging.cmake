# `make package`: a Debian package of the program and its man page, made by CPack from the
# install rules (the Makefile configures it with the prefix /usr and Debian's build flags).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME exprasm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "exprasm maintainers <maintainers@exprasm.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The extended description; CPack indents its lines for the control file. Lines stay
# under 80 columns, as Debian asks.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "exprasm compiles an expression over typed variables and numbers (byte,\n"
    "integer, long and string, told by the last character of each name) into\n"
    "x86 assembly text that evaluates it in the accumulator. It runs in a framed\n"
    "input box on the terminal, shows the expression's tokens and its reverse\n"
    "Polish form, and writes the generated text to standard output and onto the\n"
    "clipboard. With standard input not a terminal it compiles every line of\n"
    "its input in batch mode.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps (dpkg-dev) fills in Depends from the libraries the program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# strip leaves the compiler's version notes (.comment) in the program; Debian's own tools
# take them out, and so does this install step.
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/exprasm\"
    COMMAND_ERROR_IS_FATAL ANY)")
endif()
set(CPACK_PACKAGE_FILE_NAME_NO_VERSION OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
