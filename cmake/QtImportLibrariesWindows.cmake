# Links the Windows programs against Qt's import libraries through links in the build folder, so that where the Qt prefix lies cannot reorder the programs' import tables.
#
# GNU ld for PE orders the import descriptors by the path of the import library each comes
# from (SORT(*) in its .idata rules). Named by their absolute path in the user's cache, Qt's
# sorted before or after mingw-w64's in /usr by that path alone: a Qt in /root/.cache put
# Qt6Core.dll first in the import table, one in /work/cache put dwmapi.dll first. Inside the
# build folder the Ninja generator names them by a relative path, the same for every
# builder, which always sorts after the system's absolute ones.
function(vijfraad_link_qt_from_build_folder)
  set(folder "${PROJECT_BINARY_DIR}/qt-import-libraries")
  file(MAKE_DIRECTORY "${folder}")
  foreach(target IN LISTS ARGN)
    get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS configurations)
      get_target_property(library ${target} IMPORTED_IMPLIB_${configuration})
      if(NOT library)
        continue()
      endif()
      get_filename_component(name "${library}" NAME)
      file(CREATE_LINK "${library}" "${folder}/${name}" SYMBOLIC)
      set_target_properties(${target} PROPERTIES IMPORTED_IMPLIB_${configuration} "${folder}/${name}")
    endforeach()
  endforeach()
endfunction()
vijfraad_link_qt_from_build_folder(Qt6::Core Qt6::Gui Qt6::Widgets)
