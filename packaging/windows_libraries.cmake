# Libraries of the Windows cross-build, which Debian ships built for Linux
# only: GoogleTest is built here from Debian's source package (googletest),
# toml++ is used header-only from Debian's headers, zlib and libxlsxwriter
# come cross-built from Debian's source packages by
# packaging/windows_libraries.sh (which `make windows` runs). Included by the top-level
# CMakeLists.txt when the toolchain is packaging/mingw-w64.cmake.

# toml++: a config of our own in the redirects folder, which find_package()
# reads first, so that duty/ finds it as on Linux.
set(KORVANT_TOMLPLUSPLUS_INCLUDE /usr/include CACHE PATH "The folder holding toml++/")
if(EXISTS ${KORVANT_TOMLPLUSPLUS_INCLUDE}/toml++/toml.h)
  # Only toml++ is put on the include path, not the rest of /usr/include.
  set(toml_include ${CMAKE_BINARY_DIR}/windows-include)
  file(MAKE_DIRECTORY ${toml_include})
  file(CREATE_LINK ${KORVANT_TOMLPLUSPLUS_INCLUDE}/toml++ ${toml_include}/toml++ SYMBOLIC)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/tomlplusplus-config.cmake
       "if(NOT TARGET tomlplusplus::tomlplusplus)\n"
       "  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)\n"
       "  set_target_properties(tomlplusplus::tomlplusplus PROPERTIES\n"
       "    INTERFACE_INCLUDE_DIRECTORIES ${toml_include}\n"
       "    INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)\n"
       "endif()\n")
endif()

# CLI11, header-only from Debian's headers, on its own include path.
if(EXISTS ${KORVANT_TOMLPLUSPLUS_INCLUDE}/CLI/CLI.hpp)
  set(cli11_include ${CMAKE_BINARY_DIR}/windows-include-cli11)
  file(MAKE_DIRECTORY ${cli11_include})
  file(CREATE_LINK ${KORVANT_TOMLPLUSPLUS_INCLUDE}/CLI ${cli11_include}/CLI SYMBOLIC)
  set(KORVANT_CLI11_INCLUDE ${cli11_include} CACHE PATH "The folder holding CLI/CLI.hpp" FORCE)
endif()

# GoogleTest, when the tests are on.
set(KORVANT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built for the Windows tests")
if(KORVANT_TESTS AND EXISTS ${KORVANT_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KORVANT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTest_FOUND TRUE)
endif()

# libxlsxwriter and zlib, static, for korvant-export: the same imported
# target as pkg-config makes on Linux.
set(KORVANT_WINDOWS_LIBRARIES ${CMAKE_BINARY_DIR}/libraries CACHE PATH
    "Where packaging/windows_libraries.sh installed zlib and libxlsxwriter")
if(EXISTS ${KORVANT_WINDOWS_LIBRARIES}/lib/libxlsxwriter.a AND NOT TARGET PkgConfig::XLSXWRITER)
  add_library(PkgConfig::XLSXWRITER INTERFACE IMPORTED)
  set_target_properties(PkgConfig::XLSXWRITER PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${KORVANT_WINDOWS_LIBRARIES}/include
    INTERFACE_LINK_LIBRARIES
      "${KORVANT_WINDOWS_LIBRARIES}/lib/libxlsxwriter.a;${KORVANT_WINDOWS_LIBRARIES}/lib/libz.a")
  set(XLSXWRITER_FOUND TRUE)
endif()
