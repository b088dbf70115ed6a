# The user manuals, en/manual.pdf and it/manual.pdf, and the license document en/license.pdf in the application
# folder, typeset at build time from our own text (groff's ms macros, UTF-8 input).
find_program(QEM_GROFF groff REQUIRED)
set(_qem_manuals)
foreach(_document en/manual it/manual en/license)
  get_filename_component(_language ${_document} DIRECTORY)
  set(_source ${CMAKE_CURRENT_LIST_DIR}/${_document}.ms)
  set(_pdf ${QEM_BIN_DIR}/${_document}.pdf)
  add_custom_command(OUTPUT ${_pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QEM_BIN_DIR}/${_language}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_pdf} -P ${CMAKE_CURRENT_LIST_DIR}/typeset.cmake
            ${QEM_GROFF} -Kutf8 -ms -Tpdf ${_source}
    DEPENDS ${_source} ${CMAKE_CURRENT_LIST_DIR}/typeset.cmake
    COMMENT "Typesetting ${_document}.pdf"
    VERBATIM)
  list(APPEND _qem_manuals ${_pdf})
endforeach()
add_custom_target(qem_manuals ALL DEPENDS ${_qem_manuals})
