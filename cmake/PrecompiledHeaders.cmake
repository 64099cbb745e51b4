# Precompiled Qt headers for every library, program and test of ours. Parsing the Qt headers is
# most of the work of a small file here; a precompiled header takes that off every file.
#
# Each target would otherwise compile a header of its own, which costs a small test more than it
# saves. So the targets share one per set of Qt modules they compile against: the header is
# compiled once by a carrier target of that set, and the others reuse it. Reuse needs the same
# compiler flags, which holds because the flags are set once for the whole tree (the sanitizer
# build's included) and the carriers are made beside them. The Qt module macros (QT_CORE_LIB...)
# may differ: the headers below never look at them.
#
# Only Qt's headers are precompiled: ours change too often. Nor QtTest's: they read the test's own
# folder from a macro, which differs from one test folder to the next and would make the header
# unusable for all but one.

option(OMBRE_PCH "Precompile the Qt headers" ON)

set(OMBRE_PCH_CORE_HEADERS
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
  <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QLocale> <QObject> <QPointer>
  <QProcess> <QRegularExpression> <QSet> <QSettings> <QString> <QStringList> <QTemporaryDir>
  <QThread> <QTimer> <QUrl> <QVariant>)
set(OMBRE_PCH_WIDGETS_HEADERS ${OMBRE_PCH_CORE_HEADERS}
  <QAction> <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog> <QFileDialog>
  <QFontMetrics> <QHBoxLayout> <QHeaderView> <QIcon> <QImage> <QLabel> <QLineEdit> <QMenu>
  <QMessageBox> <QPainter> <QPushButton> <QScrollBar> <QTabWidget> <QTextDocument> <QToolBar>
  <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)

# The Qt modules whose headers `target` compiles against: those it links, and those that the
# libraries it links pass on to it (a library's private links stay its own).
function(_ombre_qt_modules_seen target out)
  set(modules "")
  set(pending ${target})
  set(seen ${target})
  set(property LINK_LIBRARIES)
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} ${property})
    foreach(link IN LISTS links)
      if(link MATCHES "^Qt6?::(.+)$")
        list(APPEND modules ${CMAKE_MATCH_1})
      elseif(TARGET ${link} AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
    set(property INTERFACE_LINK_LIBRARIES)
  endwhile()
  list(REMOVE_DUPLICATES modules)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# The targets of `dir` and of the folders below it.
function(_ombre_targets_below dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _ombre_targets_below("${sub}" below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The carrier of one set: a library of one empty file that compiles the set's header.
function(_ombre_pch_carrier name qt_target headers)
  set(source "${CMAKE_BINARY_DIR}/pch/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles the precompiled header that other targets reuse.\n")
  add_library(${name} STATIC EXCLUDE_FROM_ALL "${source}")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${qt_target})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Gives every C++ target of the tree the precompiled header of its set; call once, after all
# targets are made.
function(ombre_precompile_qt_headers)
  if(NOT OMBRE_PCH)
    return()
  endif()
  # ccache caches a compile that uses a precompiled header only from the header's output of the
  # preprocessor, which GCC gives with this flag.
  set(ccache_flag "")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(ccache_flag -fpch-preprocess)
  endif()
  _ombre_pch_carrier(ombre_pch_core Qt6::Core "${OMBRE_PCH_CORE_HEADERS}")
  _ombre_pch_carrier(ombre_pch_widgets Qt6::Widgets "${OMBRE_PCH_WIDGETS_HEADERS}")
  _ombre_targets_below("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${ccache_flag})
    if(target MATCHES "^ombre_pch_")
      continue()
    endif()
    _ombre_qt_modules_seen(${target} modules)
    if("Widgets" IN_LIST modules)
      target_precompile_headers(${target} REUSE_FROM ombre_pch_widgets)
    elseif(modules)
      # Every other Qt module stands on Core.
      target_precompile_headers(${target} REUSE_FROM ombre_pch_core)
    endif()
  endforeach()
endfunction()
