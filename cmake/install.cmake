# `cmake --install build/release` (prefix /usr/local unless --prefix or CMAKE_INSTALL_PREFIX says
# otherwise): the programs into bin/, the shared libraries into lib/, the man pages into
# share/man/man1/. Installed programs find their libraries through the run path $ORIGIN/../lib,
# which is also where tendix looks for the report module and the desktop frontend; lib/ is used
# under every prefix so that this holds.
set(TDX_INSTALL_LIBDIR lib)
set(tdx_programs)
set(tdx_libraries)
foreach(t tendix gvtdconv)
  if(TARGET ${t})
    list(APPEND tdx_programs ${t})
  endif()
endforeach()
foreach(t tdxruntime tdxplatform tdxdata tdxcore tdxreports gvdbconn tdxdesktop)
  if(TARGET ${t})
    list(APPEND tdx_libraries ${t})
  endif()
endforeach()
set_target_properties(${tdx_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${TDX_INSTALL_LIBDIR}")
set_target_properties(${tdx_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${tdx_programs} RUNTIME DESTINATION bin)
install(TARGETS ${tdx_libraries} LIBRARY DESTINATION ${TDX_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/tendix.1 ${PROJECT_SOURCE_DIR}/docs/man/gvtdconv.1
        DESTINATION share/man/man1)
