# The user manuals, en/manual.pdf and it/manual.pdf, and the license document en/license.pdf in the application
# folder, typeset at build time from our own text (groff's ms macros and tables, UTF-8 input). The manuals
# place the pictures of pictures/<language>/ (made by scripts/manual-pictures.sh and committed): each PNG
# becomes a one-page PDF (img2pdf) of the size its resolution gives, which groff's PDFPIC places, reading that
# size with pdfinfo; PDFPIC needs groff's unsafe mode (-U). groff runs in the folder of the converted
# pictures, where the text names them. The manuals' own macros (qem-manual.tmac) come after ms's.
find_program(QEM_GROFF groff REQUIRED)
find_program(QEM_IMG2PDF img2pdf REQUIRED)
find_program(QEM_PDFINFO pdfinfo REQUIRED)
set(_qem_manuals)
foreach(_document en/manual it/manual en/license)
  get_filename_component(_language ${_document} DIRECTORY)
  get_filename_component(_name ${_document} NAME)
  set(_source ${CMAKE_CURRENT_LIST_DIR}/${_document}.ms)
  set(_pdf ${QEM_BIN_DIR}/${_document}.pdf)
  set(_pictures_dir ${CMAKE_CURRENT_BINARY_DIR}/manual-pictures/${_language})
  file(MAKE_DIRECTORY ${_pictures_dir})
  set(_pictures)
  set(_macros)
  if(_name STREQUAL "manual")
    set(_macros -M${CMAKE_CURRENT_LIST_DIR} -mqem-manual)
    file(GLOB _pngs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pictures/${_language}/*.png)
    foreach(_png ${_pngs})
      get_filename_component(_picture ${_png} NAME_WE)
      set(_picture_pdf ${_pictures_dir}/${_picture}.pdf)
      add_custom_command(OUTPUT ${_picture_pdf}
        COMMAND ${QEM_IMG2PDF} ${_png} -o ${_picture_pdf}
        DEPENDS ${_png}
        VERBATIM)
      list(APPEND _pictures ${_picture_pdf})
    endforeach()
  endif()
  add_custom_command(OUTPUT ${_pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QEM_BIN_DIR}/${_language}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${_pdf} -P ${CMAKE_CURRENT_LIST_DIR}/typeset.cmake
            -- ${QEM_GROFF} -U -t -Kutf8 -ms ${_macros} -Tpdf ${_source}
    WORKING_DIRECTORY ${_pictures_dir}
    DEPENDS ${_source} ${_pictures} ${CMAKE_CURRENT_LIST_DIR}/typeset.cmake
            ${CMAKE_CURRENT_LIST_DIR}/qem-manual.tmac
    COMMENT "Typesetting ${_document}.pdf"
    VERBATIM)
  list(APPEND _qem_manuals ${_pdf})
endforeach()
add_custom_target(qem_manuals ALL DEPENDS ${_qem_manuals})
