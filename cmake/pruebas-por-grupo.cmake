# Read by ctest before it runs anything (a TEST_INCLUDE_FILES script of
# tests/): asks a test program for its tests and registers them.
#
# Each group of tests (a GoogleTest suite) runs in one process of its own:
# starting a test program (about a hundred shared libraries and a
# QApplication) costs about a third of a CPU-second, more than most of the
# tests it would run, and the tests do not depend on a fresh process (each
# makes its own database and data folder).
# With VANTORA_PRUEBAS_SUELTAS=1 in ctest's environment every test is
# registered on its own, by its full name (ctest -R 'Grupo.Prueba').
#
# Set by the including file: _vantora_programa (the test program),
# _vantora_entorno (its ENVIRONMENT property), _vantora_carpeta (its
# working folder), _vantora_pila_completa (groups that need whole stacks
# under LeakSanitizer, see tests/CMakeLists.txt), _vantora_duraciones (the
# file of how long each group takes).

# The environment of one group.
function(_vantora_entorno_de grupo salida)
  set(e "${_vantora_entorno}")
  # (ctest reads this file without the project's policies: no IN_LIST)
  list(FIND _vantora_pila_completa "${grupo}" n)
  if(DEFINED ENV{LSAN_OPTIONS} AND NOT n EQUAL -1)
    list(APPEND e "LSAN_OPTIONS=$ENV{LSAN_OPTIONS}:fast_unwind_on_malloc=0")
  endif()
  set(${salida} "${e}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${_vantora_programa}")
  get_filename_component(_vantora_nombre "${_vantora_programa}" NAME)
  add_test(${_vantora_nombre}_SIN_COMPILAR ${_vantora_nombre}_SIN_COMPILAR)
  return()
endif()

execute_process(
  COMMAND "${_vantora_programa}" --gtest_list_tests
  WORKING_DIRECTORY "${_vantora_carpeta}"
  TIMEOUT 60
  OUTPUT_VARIABLE _vantora_lista
  ERROR_VARIABLE _vantora_errores
  RESULT_VARIABLE _vantora_rc)
if(NOT _vantora_rc EQUAL 0)
  get_filename_component(_vantora_nombre "${_vantora_programa}" NAME)
  message(WARNING "${_vantora_nombre} --gtest_list_tests: ${_vantora_rc}\n${_vantora_errores}")
  add_test(${_vantora_nombre}_NO_SE_PUEDE_LISTAR "${_vantora_programa}" --gtest_list_tests)
  return()
endif()

# The listing: "Grupo." lines, then "  Prueba" lines (parameterised ones
# followed by "  # GetParam() = ...").
string(REPLACE ";" "\\;" _vantora_lista "${_vantora_lista}")
string(REPLACE "\n" ";" _vantora_lineas "${_vantora_lista}")
set(_vantora_grupos "")
set(_vantora_grupo "")
foreach(_vantora_linea IN LISTS _vantora_lineas)
  string(REGEX REPLACE "#.*" "" _vantora_linea "${_vantora_linea}")
  string(REGEX REPLACE "[ \t\r]+$" "" _vantora_linea "${_vantora_linea}")
  if(_vantora_linea STREQUAL "")
    continue()
  endif()
  if(_vantora_linea MATCHES "^[^ ]")
    string(REGEX REPLACE "\\.$" "" _vantora_grupo "${_vantora_linea}")
    list(APPEND _vantora_grupos "${_vantora_grupo}")
    set("_vantora_n_${_vantora_grupo}" 0)
  else()
    string(STRIP "${_vantora_linea}" _vantora_prueba)
    if(_vantora_prueba MATCHES "^DISABLED_" OR _vantora_grupo MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    math(EXPR "_vantora_n_${_vantora_grupo}" "${_vantora_n_${_vantora_grupo}} + 1")
    if("$ENV{VANTORA_PRUEBAS_SUELTAS}")
      set(_vantora_nombre "${_vantora_grupo}.${_vantora_prueba}")
      add_test("${_vantora_nombre}" "${_vantora_programa}" "--gtest_filter=${_vantora_nombre}")
      _vantora_entorno_de("${_vantora_grupo}" _vantora_e)
      set_tests_properties("${_vantora_nombre}" PROPERTIES
        ENVIRONMENT "${_vantora_e}" WORKING_DIRECTORY "${_vantora_carpeta}" TIMEOUT 300)
    endif()
  endif()
endforeach()

# How long each group took on two processors ("Grupo segundos" lines): ctest
# starts the longest first, so that no long group is left running alone at
# the end of a run. Once ctest has timed a run of its own in the build
# folder, its figures take over.
if(EXISTS "${_vantora_duraciones}")
  file(STRINGS "${_vantora_duraciones}" _vantora_lineas REGEX "^[^ #]+ [0-9.]+$")
  foreach(_vantora_linea IN LISTS _vantora_lineas)
    string(REPLACE " " ";" _vantora_par "${_vantora_linea}")
    list(GET _vantora_par 0 _vantora_g)
    list(GET _vantora_par 1 "_vantora_coste_${_vantora_g}")
  endforeach()
endif()

if(NOT "$ENV{VANTORA_PRUEBAS_SUELTAS}")
  foreach(_vantora_grupo IN LISTS _vantora_grupos)
    set(_vantora_n "${_vantora_n_${_vantora_grupo}}")
    if(_vantora_n EQUAL 0)
      continue()
    endif()
    # As long as each test had on its own, plus a margin.
    math(EXPR _vantora_limite "300 + 60 * ${_vantora_n}")
    add_test("${_vantora_grupo}" "${_vantora_programa}" "--gtest_filter=${_vantora_grupo}.*")
    _vantora_entorno_de("${_vantora_grupo}" _vantora_e)
    set_tests_properties("${_vantora_grupo}" PROPERTIES
      ENVIRONMENT "${_vantora_e}" WORKING_DIRECTORY "${_vantora_carpeta}" TIMEOUT ${_vantora_limite})
    if(DEFINED "_vantora_coste_${_vantora_grupo}")
      set_tests_properties("${_vantora_grupo}" PROPERTIES COST "${_vantora_coste_${_vantora_grupo}}")
    endif()
  endforeach()
endif()
