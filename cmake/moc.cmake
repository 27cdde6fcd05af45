# vantora_moc(target [include folders...]): moc for the target's sources
# that declare a QObject, one small step per file.
#
# CMake's automatic moc hands moc every include folder of the target, so
# moc reads the Qt headers behind every header it is given: about half a
# CPU-second per header, and a step that the target's compiles wait for.
# Our headers need only our own folders (moc knows Qt's own macros; the
# types it meets are completed by the headers each header includes), which
# makes each run about a hundredth of that. The results are compiled
# together in one unit per target, as the automatic moc does.
# A source (.cpp) that declares a QObject includes "<name>.moc" at its end.

set(VANTORA_MOC_PREDEFS ${CMAKE_BINARY_DIR}/moc/moc_predefs.h)
if(NOT TARGET vantora_moc_predefs)
  add_custom_command(OUTPUT ${VANTORA_MOC_PREDEFS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/moc
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -dM -E -x c++ /dev/null -o ${VANTORA_MOC_PREDEFS}
    VERBATIM)
  add_custom_target(vantora_moc_predefs DEPENDS ${VANTORA_MOC_PREDEFS})
endif()

function(vantora_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  get_target_property(srcs ${target} SOURCES)
  set(dir ${CMAKE_BINARY_DIR}/moc/${target})
  set(opciones --include ${VANTORA_MOC_PREDEFS} -I${CMAKE_SOURCE_DIR}/src)
  foreach(inc ${ARGN})
    list(APPEND opciones -I${inc})
  endforeach()
  set(salidas "")
  set(incluidas "")
  foreach(s ${srcs})
    get_filename_component(abs ${s} ABSOLUTE ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT abs MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS ${abs} hits REGEX "(^|[^A-Za-z_])(Q_OBJECT|Q_GADGET|Q_NAMESPACE)([^A-Za-z_]|$)")
    if(NOT hits)
      continue()
    endif()
    get_filename_component(nombre ${abs} NAME_WE)
    if(abs MATCHES "\\.h$")
      # Two headers of one name in different folders get the folder's hash.
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
      string(MD5 h ${rel})
      string(SUBSTRING ${h} 0 8 h)
      set(out ${dir}/${h}/moc_${nombre}.cpp)
      list(APPEND salidas ${out})
    else()
      set(out ${dir}/include/${nombre}.moc)
      list(APPEND incluidas ${out})
    endif()
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::moc ${opciones} ${abs} -o ${out}
      DEPENDS ${abs} Qt6::moc ${VANTORA_MOC_PREDEFS}
      COMMENT "moc ${nombre}"
      VERBATIM)
  endforeach()
  target_include_directories(${target} PRIVATE ${dir}/include)
  # The target's compiles wait for its moc steps (a source includes its
  # ".moc", the unit below includes the headers' results).
  if(salidas OR incluidas)
    add_custom_target(${target}_moc DEPENDS ${salidas} ${incluidas})
    add_dependencies(${target} ${target}_moc)
  endif()
  if(salidas)
    set(todo "// Every moc result of ${target}, compiled as one unit.\n")
    foreach(o ${salidas})
      string(APPEND todo "#include \"${o}\"\n")
    endforeach()
    file(GENERATE OUTPUT ${dir}/mocs.cpp CONTENT "${todo}")
    set_source_files_properties(${dir}/mocs.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON OBJECT_DEPENDS "${salidas}")
    target_sources(${target} PRIVATE ${dir}/mocs.cpp)
  endif()
endfunction()
