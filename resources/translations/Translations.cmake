# The interface translations, compiled into the shell library as resources:
#   :/qm/callowmere_<suffix>.qm   the program's own texts
#   :/update/update_<suffix>.qm   the update checker's texts
#   :/qt/qtbase_<suffix>.qm       Qt's own dialogs and buttons, taken from
#                                 the Qt installation at configure time
# The .ts sources live beside this file; scripts/update-translations.sh
# refreshes them from the code.

set(TRANSLATION_SUFFIXES ae cn da de du en fr gr it jp no pr ru sp sw tk)
set(_tr_dir ${CMAKE_SOURCE_DIR}/resources/translations)
set(_tr_out ${CMAKE_CURRENT_BINARY_DIR}/translations)

set(_app_ts "")
set(_update_ts "")
foreach(suffix IN LISTS TRANSLATION_SUFFIXES)
  list(APPEND _app_ts ${_tr_dir}/callowmere_${suffix}.ts)
  list(APPEND _update_ts ${_tr_dir}/update_${suffix}.ts)
endforeach()
set_source_files_properties(${_app_ts} PROPERTIES OUTPUT_LOCATION ${_tr_out}/qm)
set_source_files_properties(${_update_ts} PROPERTIES OUTPUT_LOCATION ${_tr_out}/update)

qt_add_lrelease(shell
  TS_FILES ${_app_ts} ${_update_ts}
  OPTIONS -silent
  QM_FILES_OUTPUT_VARIABLE _all_qm)

set(_app_qm "")
set(_update_qm "")
foreach(qm IN LISTS _all_qm)
  if(qm MATCHES "/update/update_[a-z]+\\.qm$")
    list(APPEND _update_qm ${qm})
  else()
    list(APPEND _app_qm ${qm})
  endif()
endforeach()

qt_add_resources(shell "application_translations" PREFIX "/qm" BASE ${_tr_out}/qm FILES ${_app_qm}
  OUTPUT_TARGETS _app_qm_targets)
qt_add_resources(shell "updater_translations" PREFIX "/update" BASE ${_tr_out}/update FILES ${_update_qm}
  OUTPUT_TARGETS _update_qm_targets)
# The resources' own targets list the .qm files too, and make would then run
# lrelease for a file in both targets at once, so that rcc could read one
# half written (a language's translator then failed to load). They start once
# shell_lrelease has written every .qm.
foreach(_qm_target IN LISTS _app_qm_targets _update_qm_targets)
  add_dependencies(${_qm_target} shell_lrelease)
endforeach()

# Qt's base translations. Greek, Norwegian and Swedish use the English file
# by design; a language whose file the installation lacks is left out, and
# its Qt texts then show in English.
find_program(QTPATHS6_EXECUTABLE NAMES qtpaths6 qtpaths
  HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${QT6_INSTALL_PREFIX}/bin")
if(QTPATHS6_EXECUTABLE)
  execute_process(COMMAND ${QTPATHS6_EXECUTABLE} --query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE QT_BASE_TRANSLATIONS_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT QT_BASE_TRANSLATIONS_DIR)
  set(QT_BASE_TRANSLATIONS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
endif()

set(_qt_qm "")
foreach(suffix ar da de en es fr it ja nl pt_PT ru tr zh_TW)
  set(_source ${QT_BASE_TRANSLATIONS_DIR}/qtbase_${suffix}.qm)
  if(EXISTS ${_source})
    configure_file(${_source} ${_tr_out}/qt/qtbase_${suffix}.qm COPYONLY)
    list(APPEND _qt_qm ${_tr_out}/qt/qtbase_${suffix}.qm)
  else()
    message(STATUS "No Qt base translation qtbase_${suffix}.qm in ${QT_BASE_TRANSLATIONS_DIR}: its Qt texts stay English")
  endif()
endforeach()
if(_qt_qm)
  qt_add_resources(shell "qt_base_translations" PREFIX "/qt" BASE ${_tr_out}/qt FILES ${_qt_qm})
endif()
