# The libraries of the Windows build, from the prefix scripts/build-windows-deps fills
# (VELTORA_WINDOWS_PREFIX, also given to the toolchain file). Everything is linked statically.
set(VELTORA_WINDOWS_PREFIX "$ENV{VELTORA_WINDOWS_PREFIX}" CACHE PATH "Prefix of the Windows dependencies")
if(NOT VELTORA_WINDOWS_PREFIX)
  message(FATAL_ERROR "VELTORA_WINDOWS_PREFIX is not set: run scripts/build-windows-deps (make windows-console does)")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${VELTORA_WINDOWS_PREFIX})

# ICU's static libraries are libsicu*; its data library is the real one the script installs.
foreach(part uc in dt)
  find_library(VELTORA_ICU_${part} NAMES sicu${part} PATHS ${VELTORA_WINDOWS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
endforeach()
add_library(ICU::data STATIC IMPORTED)
set_target_properties(ICU::data PROPERTIES IMPORTED_LOCATION ${VELTORA_ICU_dt})
add_library(ICU::uc STATIC IMPORTED)
set_target_properties(ICU::uc PROPERTIES IMPORTED_LOCATION ${VELTORA_ICU_uc}
  INTERFACE_INCLUDE_DIRECTORIES ${VELTORA_WINDOWS_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION
  INTERFACE_LINK_LIBRARIES ICU::data)
add_library(ICU::i18n STATIC IMPORTED)
set_target_properties(ICU::i18n PROPERTIES IMPORTED_LOCATION ${VELTORA_ICU_in}
  INTERFACE_LINK_LIBRARIES ICU::uc)

find_library(VELTORA_XLSXWRITER NAMES xlsxwriter PATHS ${VELTORA_WINDOWS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
add_library(veltora_xlsxwriter STATIC IMPORTED)
set_target_properties(veltora_xlsxwriter PROPERTIES IMPORTED_LOCATION ${VELTORA_XLSXWRITER}
  INTERFACE_INCLUDE_DIRECTORIES ${VELTORA_WINDOWS_PREFIX}/include)

find_library(VELTORA_SQLITE3 NAMES sqlite3 PATHS ${VELTORA_WINDOWS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
add_library(veltora_sqlite3 STATIC IMPORTED)
set_target_properties(veltora_sqlite3 PROPERTIES IMPORTED_LOCATION ${VELTORA_SQLITE3}
  INTERFACE_INCLUDE_DIRECTORIES ${VELTORA_WINDOWS_PREFIX}/include)

# The console program is one self-contained file: the C and C++ runtimes and winpthreads linked
# in, no DLL beside it. The viewer's zip ships Qt's DLLs and the MinGW runtime DLLs they use.
if(NOT VIEWER_GUI)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
