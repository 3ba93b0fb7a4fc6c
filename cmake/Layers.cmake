# A layer is every .cpp below its folders, compiled into one library. Its headers are reached through an
# include root of its own in the build tree, holding links to its folders only; a layer sees its own root
# and, through what it links, the roots of the layers below. An include of a higher layer is not found.

set(MOFU_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

function(mofu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(MOFU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(MOFU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Links ${root}/${entry} to src/${entry}; entry may be a folder or a file, nested or not.
function(mofu_link_entry root entry)
  get_filename_component(parent ${root}/${entry} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${entry} ${root}/${entry} SYMBOLIC)
endfunction()

# mofu_layer(target FOLDERS <src/ folders> [EXCEPT <direct subfolders left out>] [LINKS <targets>] [FENCED])
# EXCEPT keeps a subfolder out of both the sources and the include root (the desktop platform lives inside
# src/platform). FENCED layers cannot include the SDL, curl and SQLite headers (see mofu_fence).
function(mofu_layer target)
  cmake_parse_arguments(L "FENCED" "" "FOLDERS;EXCEPT;LINKS" ${ARGN})
  set(root ${MOFU_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  set(srcs "")
  foreach(folder IN LISTS L_FOLDERS)
    set(kept "")
    foreach(except IN LISTS L_EXCEPT)
      string(FIND "${except}" "${folder}/" at)
      if(at EQUAL 0)
        list(APPEND kept ${except})
      endif()
    endforeach()
    if(kept)
      file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${folder}/*)
      list(REMOVE_ITEM entries ${kept})
      foreach(entry IN LISTS entries)
        mofu_link_entry(${root} ${entry})
        if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${entry})
          file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${entry}/*.cpp)
          list(APPEND srcs ${found})
        elseif(entry MATCHES "\\.cpp$")
          list(APPEND srcs ${CMAKE_SOURCE_DIR}/src/${entry})
        endif()
      endforeach()
    else()
      mofu_link_entry(${root} ${folder})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
      list(APPEND srcs ${found})
    endif()
  endforeach()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  mofu_warnings(${target})
  if(L_FENCED)
    target_include_directories(${target} BEFORE PRIVATE ${MOFU_INCLUDE_ROOTS}/fence)
  endif()
endfunction()

# The SDL, curl and SQLite headers lie in the system include folders, which every compiler run searches.
# The fence is a folder of headers with the same names that stop the build; it is searched first by the
# fenced layers only. Arguments: triples of a header folder, a pattern of names in it and the prefix those
# headers are included with ("." for none).
function(mofu_fence)
  set(fence ${MOFU_INCLUDE_ROOTS}/fence)
  file(REMOVE_RECURSE ${fence})
  while(ARGN)
    list(POP_FRONT ARGN dir pattern prefix)
    file(GLOB headers RELATIVE ${dir} ${dir}/${pattern})
    foreach(header IN LISTS headers)
      set(name ${header})
      if(NOT prefix STREQUAL ".")
        set(name ${prefix}/${header})
      endif()
      file(WRITE ${fence}/${name}
           "#error \"<${name}> is for src/platform alone: game code uses the platform interfaces\"\n")
    endforeach()
  endwhile()
endfunction()
