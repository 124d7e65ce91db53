# Installing Sorvel as a Unix user expects (`make install`, or `cmake --install <dir>`):
#
#   PREFIX/bin/sorvel                the launcher (shell/launcher.cpp): makes the user's
#                                    data directory on first use, changes into it and
#                                    runs the reader
#   PREFIX/libexec/sorvel/sorvel     the reader itself, which works in its current directory
#   PREFIX/share/sorvel/             the built data directory, a read-only template
#   PREFIX/share/man/man1/sorvel.1   the manual page
#
# The launcher finds the reader and the template relative to its own file, so a staged
# installation (DESTDIR) and a moved prefix work without rebuilding. The data directory
# is built by the target sorvel_data, which is not part of the default build: build it
# before installing (the root Makefile's install target does).

include(GNUInstallDirs)

# clang's toolchain picks llvm-strip, which (in LLVM 14) refuses the statically linked
# reader ("Link field value ... is not a symbol table") and leaves it unstripped; GNU
# strip handles what either compiler links.
if(CMAKE_STRIP MATCHES "llvm-strip")
  find_program(SORVEL_GNU_STRIP NAMES strip)
  if(SORVEL_GNU_STRIP)
    set(CMAKE_STRIP ${SORVEL_GNU_STRIP})
  endif()
endif()

# The version that the title screen shows and `sorvel --version` prints.
set(SORVEL_VERSION 1.0)

set(SORVEL_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/sorvel)
set(SORVEL_INSTALL_TEMPLATE_DIR ${CMAKE_INSTALL_DATADIR}/sorvel)
file(RELATIVE_PATH SORVEL_PROGRAM_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/sorvel/sorvel)
file(RELATIVE_PATH SORVEL_TEMPLATE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/sorvel)

add_executable(sorvel-launcher ${CMAKE_SOURCE_DIR}/shell/launcher.cpp)
# The launcher knows the book directories from the translations' table, a header alone.
target_include_directories(sorvel-launcher PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(sorvel-launcher PRIVATE
  SORVEL_VERSION="${SORVEL_VERSION}"
  SORVEL_PROGRAM_FROM_BIN="${SORVEL_PROGRAM_FROM_BIN}"
  SORVEL_TEMPLATE_FROM_BIN="${SORVEL_TEMPLATE_FROM_BIN}")
set_target_properties(sorvel-launcher PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

install(PROGRAMS $<TARGET_FILE:sorvel-launcher> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME sorvel)
# A renamed program is installed as a file, which `cmake --install --strip` (make install)
# leaves as it is: strip it here as the targets are.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sorvel\")
    endif()")
endif()
install(TARGETS sorvel RUNTIME DESTINATION ${SORVEL_INSTALL_PROGRAM_DIR})

# The template: the data builder's output, without the builder's stamp file. Its files
# are read-only even for the user who installed them, since the users' data directories
# link to them and nothing written there may reach the template.
set(SORVEL_BUILT_DATA ${CMAKE_BINARY_DIR}/data)
install(CODE "
  if(NOT EXISTS \"${SORVEL_BUILT_DATA}/.built\")
    message(FATAL_ERROR \"The data directory ${SORVEL_BUILT_DATA} is not built: run \"
      \"'cmake --build ${CMAKE_BINARY_DIR} --target sorvel_data' (or 'make data') first.\")
  endif()")
install(DIRECTORY ${SORVEL_BUILT_DATA}/kjv ${SORVEL_BUILT_DATA}/notes
  DESTINATION ${SORVEL_INSTALL_TEMPLATE_DIR}
  FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
  FILES_MATCHING PATTERN "*.txt")
install(DIRECTORY ${SORVEL_BUILT_DATA}/ DESTINATION ${SORVEL_INSTALL_TEMPLATE_DIR}
  FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
  FILES_MATCHING
  PATTERN "sorvel.bkl" PATTERN "sorvel.idl" PATTERN "sorvel.idx" PATTERN "sorvel.wdx" PATTERN "sorvel.doc"
  PATTERN "sorv_s_h.txt" PATTERN "sorvel.cfg" PATTERN "*.sgl"
  PATTERN "sorvel.tag" PATTERN "sorvel.sdx" PATTERN "sorvel.lex"
  PATTERN "kjv" EXCLUDE PATTERN "notes" EXCLUDE PATTERN "CMakeFiles" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/doc/sorvel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The installation test. tests/CMakeLists.txt may add it as well; the property set in
# its own CMakeLists.txt keeps it from being added twice.
if(SORVEL_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/install/CMakeLists.txt)
  get_property(SORVEL_INSTALL_TEST_ADDED GLOBAL PROPERTY SORVEL_INSTALL_TEST_ADDED)
  if(NOT SORVEL_INSTALL_TEST_ADDED)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
  endif()
endif()
