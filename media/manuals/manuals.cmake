# The user manuals, en/manual.pdf and it/manual.pdf in the application folder, typeset at build time from our
# own text (groff's ms macros, UTF-8 input).
find_program(QEM_GROFF groff REQUIRED)
set(_qem_manuals)
foreach(_language en it)
  set(_source ${CMAKE_CURRENT_LIST_DIR}/${_language}/manual.ms)
  set(_pdf ${QEM_BIN_DIR}/${_language}/manual.pdf)
  add_custom_command(OUTPUT ${_pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QEM_BIN_DIR}/${_language}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_pdf} -P ${CMAKE_CURRENT_LIST_DIR}/typeset.cmake
            ${QEM_GROFF} -Kutf8 -ms -Tpdf ${_source}
    DEPENDS ${_source} ${CMAKE_CURRENT_LIST_DIR}/typeset.cmake
    COMMENT "Typesetting the ${_language} manual"
    VERBATIM)
  list(APPEND _qem_manuals ${_pdf})
endforeach()
add_custom_target(qem_manuals ALL DEPENDS ${_qem_manuals})
