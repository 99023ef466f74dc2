# The program's layers (folders of src/) and the layers each one builds on.
# A layer sees the headers of its own folder and of every layer it reaches
# through these edges, and nothing else: src/CMakeLists.txt links the
# libraries by them and tests/layering/CheckLayers.cmake checks every include
# of the sources against them. An include of a layer that is not reached
# fails until someone adds the edge here on purpose.
#
# A layer is its ZADO_EDGES_ line (the list ZADO_LAYERS is gathered from
# these lines), and ZADO_LIBRARIES_ when it needs a library from outside. A
# new part of the program that brings screens is one ZADO_EDGES_ line: the
# program (app) stands on every layer that reaches `screens` by itself.
set(ZADO_EDGES_platform "")
set(ZADO_EDGES_db platform)
set(ZADO_EDGES_model db)
# The program's shell below the screens: the ini, the database settings, the
# edition and the schema version; the admin command line stands on it alone.
set(ZADO_EDGES_shell model)
set(ZADO_EDGES_ui platform)
set(ZADO_EDGES_ui/headless ui)
set(ZADO_EDGES_ui/qt ui)
# What every part's screens stand on: the login and its permissions, the
# command ids, the registry they fill and the maintenance screen of a table.
set(ZADO_EDGES_screens shell ui)
set(ZADO_EDGES_staff screens)
set(ZADO_EDGES_inventory screens)
set(ZADO_EDGES_printing screens)
set(ZADO_EDGES_cash printing)
set(ZADO_EDGES_payments printing)
set(ZADO_EDGES_sales payments cash)
# Open orders and quotes: the screens that find an order or make one from
# lines kept elsewhere.
set(ZADO_EDGES_orders sales)
set(ZADO_EDGES_restaurant sales)
set(ZADO_EDGES_wholesale sales)
set(ZADO_EDGES_cellphone sales)
# The program: every part that brings screens (below), and the shell.
set(ZADO_EDGES_app shell)
set(ZADO_EDGES_cli shell)

# The libraries from outside that a layer links.
set(ZADO_LIBRARIES_platform CURL::libcurl)
set(ZADO_LIBRARIES_db SQLite::SQLite3 ODBC::ODBC)
set(ZADO_LIBRARIES_model PkgConfig::SODIUM)
set(ZADO_LIBRARIES_ui/qt Qt6::Widgets Qt6::PrintSupport)

# The library target of a layer: zado_<folder>, but the two backends of the
# toolkit are named for the program.
function(zado_layer_target layer out)
  if(layer STREQUAL "ui/headless")
    set(${out} zadividorerav_headless PARENT_SCOPE)
  elseif(layer STREQUAL "ui/qt")
    set(${out} zadividorerav_qt PARENT_SCOPE)
  else()
    set(${out} zado_${layer} PARENT_SCOPE)
  endif()
endfunction()

# Every layer `layer` reaches through the edges, itself included.
function(zado_layer_reach layer out)
  set(reached ${layer})
  set(queue ${ZADO_EDGES_${layer}})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND queue ${ZADO_EDGES_${next}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Every layer declared above.
get_cmake_property(zado_variables VARIABLES)
set(ZADO_LAYERS "")
foreach(variable ${zado_variables})
  if(variable MATCHES "^ZADO_EDGES_(.+)$")
    list(APPEND ZADO_LAYERS ${CMAKE_MATCH_1})
  endif()
endforeach()

# The program stands on every part that brings screens: each layer that
# reaches `screens`, other than the program itself.
foreach(layer ${ZADO_LAYERS})
  if(layer STREQUAL "app" OR layer STREQUAL "screens")
    continue()
  endif()
  zado_layer_reach(${layer} reached)
  if("screens" IN_LIST reached)
    list(APPEND ZADO_EDGES_app ${layer})
  endif()
endforeach()
