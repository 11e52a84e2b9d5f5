# Folders as modules. Each folder of framework/ and game/ belongs to exactly
# one module: a library of the folder's own files with its dependencies on
# other modules declared. Modules are declared in dependency order and a
# module may name only modules declared before it, so the dependencies can
# never run in a circle. The files of a module may include only headers of
# its own folders and of the modules it depends on (directly or through
# them); configuring fails on any other include, which is how a cycle
# between folders, or a dependency nobody declared, shows up.
#
#   tarvok_module(NAME FOLDERS dir... [DEPENDS module...]
#                 [LIBS target...] [PRIVATE_LIBS target...] [EXCLUDE file...]
#                 [NO_PCH])
#
# FOLDERS are relative to the project's root; a module of several folders
# says why where it is declared. LIBS are the third-party targets the
# module's headers need, PRIVATE_LIBS those only its sources need. NO_PCH:
# the module does not start from the shared precompiled header (leaf modules
# built without Boost, whose flags differ from the header's).

set_property(GLOBAL PROPERTY TARVOK_MODULES "")

function(tarvok_module name)
  cmake_parse_arguments(M "NO_PCH" "" "FOLDERS;DEPENDS;LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  if(NOT M_FOLDERS)
    message(FATAL_ERROR "Module ${name} names no folder")
  endif()

  set(allowed ${M_FOLDERS})
  foreach(dep ${M_DEPENDS})
    get_property(dep_known GLOBAL PROPERTY TARVOK_MODULE_${dep}_ALLOWED SET)
    if(NOT dep_known)
      message(FATAL_ERROR "Module ${name} depends on ${dep}, which is not declared before it. "
              "Modules are declared in dependency order; a dependency on a later one would close a circle.")
    endif()
    get_property(dep_allowed GLOBAL PROPERTY TARVOK_MODULE_${dep}_ALLOWED)
    list(APPEND allowed ${dep_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)

  set(sources)
  set(files)
  foreach(folder ${M_FOLDERS})
    get_property(owner GLOBAL PROPERTY TARVOK_FOLDER_OWNER_${folder})
    if(owner)
      message(FATAL_ERROR "Folder ${folder} belongs to ${owner} already; ${name} cannot claim it too")
    endif()
    set_property(GLOBAL PROPERTY TARVOK_FOLDER_OWNER_${folder} ${name})
    file(GLOB found_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB found_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found_sources})
    list(APPEND files ${found_sources} ${found_headers})
  endforeach()
  foreach(excluded ${M_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${excluded})
  endforeach()

  # The include check.
  set(offences)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(framework|game)/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      get_filename_component(included_folder ${included} DIRECTORY)
      if(NOT included_folder IN_LIST allowed)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
        list(APPEND offences "  ${shown} includes ${included}")
      endif()
    endforeach()
  endforeach()
  if(offences)
    list(JOIN offences "\n" shown_offences)
    message(FATAL_ERROR "Module ${name} (${M_FOLDERS}) includes headers of modules it does not depend on:\n"
            "${shown_offences}\nDeclare the dependency (if it does not close a circle) or move the code.")
  endif()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPENDS} ${M_LIBS} tarvok_sanitize
                          PRIVATE ${M_PRIVATE_LIBS} tarvok_warnings)
    if(NOT M_NO_PCH)
      tarvok_use_pch(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPENDS} ${M_LIBS} tarvok_sanitize)
  endif()

  set_property(GLOBAL PROPERTY TARVOK_MODULE_${name}_ALLOWED ${allowed})
  set_property(GLOBAL APPEND PROPERTY TARVOK_MODULES ${name})
endfunction()

# Every folder under these roots that holds code must belong to a module.
function(tarvok_check_every_folder_has_a_module)
  set(orphans)
  foreach(root ${ARGN})
    file(GLOB_RECURSE code RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${root}/*.h
         ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
    foreach(file ${code})
      get_filename_component(folder ${file} DIRECTORY)
      get_property(owner GLOBAL PROPERTY TARVOK_FOLDER_OWNER_${folder})
      if(NOT owner)
        list(APPEND orphans ${folder})
      endif()
    endforeach()
  endforeach()
  if(orphans)
    list(REMOVE_DUPLICATES orphans)
    list(JOIN orphans ", " shown)
    message(FATAL_ERROR "Folders with code but no module: ${shown}. Declare them with tarvok_module.")
  endif()
endfunction()
