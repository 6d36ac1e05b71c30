# The branding file "vovorovo.dll" of the Windows build, next to the executables. The build
# tool of the Linux build can't run in a cross build, so the scrambling is done by
# scramble_branding.cmake. Its links name documents next to the executable ("README.md"),
# where the installer and the portable archive put them.
set(SWEEPLINE_DOC_URL ".")
set(plain ${CMAKE_CURRENT_BINARY_DIR}/branding.ini)
set(scrambled ${SWEEPLINE_RUNTIME_DIR}/vovorovo.dll)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/branding.ini ${plain}.in @ONLY)
file(READ ${plain}.in branding)
string(REPLACE "=./" "=" branding "${branding}")
file(CONFIGURE OUTPUT ${plain} CONTENT "${branding}" @ONLY)
add_custom_command(OUTPUT ${scrambled}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${plain} -DOUTPUT=${scrambled}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/scramble_branding.cmake
  DEPENDS ${plain} ${CMAKE_CURRENT_SOURCE_DIR}/scramble_branding.cmake
  COMMENT "Scrambling ${scrambled}"
  VERBATIM)
add_custom_target(sweepline_branding ALL DEPENDS ${scrambled})
install(FILES ${scrambled} DESTINATION ${CMAKE_INSTALL_BINDIR})
