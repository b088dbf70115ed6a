# The "qem" message catalogue. xgettext gathers every text the program's sources mark with _() into qem.pot in
# the build tree; msgfmt compiles the Italian translations (it.po) into the application folder as it/qem.mo,
# where the program looks them up. scripts/update-catalogue.sh merges new texts into it.po for translation,
# and a test fails while a text has no Italian entry.
find_program(QEM_XGETTEXT xgettext REQUIRED)
find_program(QEM_MSGFMT msgfmt REQUIRED)

set(_qem_i18n_sources)
foreach(_dir engine platform model runtime document visit frontend forms app viewpoint)
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/${_dir}/*.cpp ${CMAKE_SOURCE_DIR}/${_dir}/*.h)
  list(APPEND _qem_i18n_sources ${_found})
endforeach()
list(SORT _qem_i18n_sources)
list(TRANSFORM _qem_i18n_sources PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE _qem_i18n_paths)

set(QEM_POT ${CMAKE_BINARY_DIR}/po/qem.pot CACHE INTERNAL "The program's extracted texts")
add_custom_command(OUTPUT ${QEM_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${QEM_XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=_ --keyword=wxTRANSLATE
          --keyword=wxPLURAL:1,2 --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxGetTranslation
          --add-comments=TRANSLATORS: --package-name=QEM --no-wrap --no-location --sort-output --directory=${CMAKE_SOURCE_DIR}
          --output=${QEM_POT} ${_qem_i18n_sources}
  DEPENDS ${_qem_i18n_paths}
  COMMENT "Extracting the program's texts"
  VERBATIM)
add_custom_target(qem_pot DEPENDS ${QEM_POT})

set(_qem_mo ${QEM_BIN_DIR}/it/qem.mo)
add_custom_command(OUTPUT ${_qem_mo}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QEM_BIN_DIR}/it
  COMMAND ${QEM_MSGFMT} --check --output-file=${_qem_mo} ${CMAKE_CURRENT_LIST_DIR}/it.po
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/it.po
  COMMENT "Compiling the Italian catalogue"
  VERBATIM)
add_custom_target(qem_catalogue ALL DEPENDS ${_qem_mo} ${QEM_POT})
