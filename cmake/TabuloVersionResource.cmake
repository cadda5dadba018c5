# tabulo_version_resource(TARGET)
# Compiles the editor's version information into TARGET: one translation entry
# (language 0x0411, code page 932) and the string block 041103A4, made from the
# project version. The about box reads it back the way a version resource is read.
set(TABULO_COMPANY_NAME "Tabulo Project" CACHE STRING "CompanyName of the editor's version information")
set(TABULO_LEGAL_COPYRIGHT "Copyright (C) Tabulo Project" CACHE STRING
    "LegalCopyright of the editor's version information")

function(tabulo_version_resource target)
  set(TABULO_FILE_VERSION "${PROJECT_VERSION}")
  set(TABULO_ORIGINAL_FILENAME "Tabulo")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/TabuloVersionResource.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/TabuloVersionResource.cpp.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
