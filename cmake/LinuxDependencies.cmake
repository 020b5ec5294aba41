# The libraries of the Linux build, from Debian's packages. A target whose property
# VELTORA_STATIC_LIBRARIES is set links the static archives of ICU, libcrypto, SQLite and libxlsxwriter instead of
# their shared libraries: the console executable, which starts in about the time `cat` does only
# when the dynamic loader has next to nothing to map and relocate (docs/architecture.md). Every
# other target (the viewer module, tests, tools) links the shared ones, as Qt does.
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# The plain C API only, so the Windows cross-build can take SQLite from its source package.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

set(VELTORA_STATIC_HEAD "$<BOOL:$<TARGET_PROPERTY:VELTORA_STATIC_LIBRARIES>>")

# veltora_static_or_shared(<target> SHARED <imported target>... STATIC <archive name>... [EXTRA <lib>...])
# An interface target that the linking target's VELTORA_STATIC_LIBRARIES resolves: the archives
# (lib<name>.a, with EXTRA after them) or the shared targets. One generator expression per item,
# since a list inside one would be split before it is evaluated.
function(veltora_static_or_shared target)
  cmake_parse_arguments(D "" "" "SHARED;STATIC;EXTRA" ${ARGN})
  add_library(${target} INTERFACE)
  foreach(shared IN LISTS D_SHARED)
    target_link_libraries(${target} INTERFACE "$<$<NOT:${VELTORA_STATIC_HEAD}>:${shared}>")
  endforeach()
  foreach(name IN LISTS D_STATIC)
    find_library(VELTORA_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
    target_link_libraries(${target} INTERFACE "$<${VELTORA_STATIC_HEAD}:${VELTORA_ARCHIVE_${name}}>")
  endforeach()
  foreach(extra IN LISTS D_EXTRA)
    target_link_libraries(${target} INTERFACE "$<${VELTORA_STATIC_HEAD}:${extra}>")
  endforeach()
endfunction()

veltora_static_or_shared(veltora_icu SHARED ICU::i18n ICU::uc STATIC icui18n icuuc icudata EXTRA ${CMAKE_DL_LIBS})
# The console computes SHA-256 with libcrypto's own digest functions, which bring a few kilobytes
# of its archive; the EVP interface would bring every provider and algorithm table.
veltora_static_or_shared(veltora_crypto SHARED OpenSSL::Crypto STATIC crypto EXTRA Threads::Threads ${CMAKE_DL_LIBS})
veltora_static_or_shared(veltora_sqlite3 SHARED PkgConfig::SQLITE3 STATIC sqlite3 EXTRA Threads::Threads m)
target_include_directories(veltora_sqlite3 INTERFACE ${SQLITE3_INCLUDE_DIRS})
# libxlsxwriter's archive comes from scripts/build-linux-static-deps (Debian ships only the shared
# library, whose libcrypto, minizip and zlib the console would then load at every start).
find_library(VELTORA_XLSXWRITER_ARCHIVE NAMES libxlsxwriter.a
  PATHS ${CMAKE_SOURCE_DIR}/build/linux/prefix/lib NO_DEFAULT_PATH)
find_library(VELTORA_ARCHIVE_z NAMES libz.a REQUIRED)
add_library(veltora_xlsxwriter INTERFACE)
if(VELTORA_XLSXWRITER_ARCHIVE)
  target_link_libraries(veltora_xlsxwriter INTERFACE
    "$<$<NOT:${VELTORA_STATIC_HEAD}>:PkgConfig::XLSXWRITER>"
    "$<${VELTORA_STATIC_HEAD}:${VELTORA_XLSXWRITER_ARCHIVE}>" "$<${VELTORA_STATIC_HEAD}:${VELTORA_ARCHIVE_z}>")
  target_include_directories(veltora_xlsxwriter INTERFACE ${XLSXWRITER_INCLUDE_DIRS})
else()
  message(STATUS "libxlsxwriter.a not built (scripts/build-linux-static-deps): the console links the shared library")
  target_link_libraries(veltora_xlsxwriter INTERFACE PkgConfig::XLSXWRITER)
endif()

# fmt and toml++ from their headers alone: their shared libraries would bring the shared C++
# runtime back into the console executable. The sanitizer and fuzz builds, whose executable keeps
# the shared runtime anyway, link the compiled libraries: instrumented in every file that includes
# them, the header-only copies would add the sanitizer's metadata of each (about 1 MB a file),
# and toml++'s own assertions, which Debian's library is built without, would be compiled in.
find_package(fmt REQUIRED)
find_package(tomlplusplus REQUIRED)
add_library(veltora_fmt INTERFACE)
add_library(veltora_toml INTERFACE)
if(VIEWER_SANITIZE OR VIEWER_FUZZ)
  target_link_libraries(veltora_fmt INTERFACE fmt::fmt)
  target_link_libraries(veltora_toml INTERFACE tomlplusplus::tomlplusplus)
else()
  target_link_libraries(veltora_fmt INTERFACE fmt::fmt-header-only)
  target_include_directories(veltora_toml SYSTEM INTERFACE
    $<TARGET_PROPERTY:tomlplusplus::tomlplusplus,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(veltora_toml INTERFACE TOML_HEADER_ONLY=1)
endif()
