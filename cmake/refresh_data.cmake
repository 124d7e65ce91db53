# Brings make run's data directory up to date with what the data build has just written:
#
#   cmake -DFROM=<template> -DTO=<data directory> -P refresh_data.cmake
#
# Every file of the build is copied over (only when it differs, so that an unchanged file
# keeps its time), except the files that are the user's once they exist: the
# configuration sorvel.cfg, and the study guides as one set (sorvel.sgl and its n.sgl
# sources come only when the directory has no sorvel.sgl, so guides the user removed or
# renumbered never come back). Files of the user's that the build never made (exports,
# compiled guides, I_READ.DOC) are not touched, and neither is anything the build has
# stopped making.
if(NOT DEFINED FROM OR NOT DEFINED TO)
  message(FATAL_ERROR "usage: cmake -DFROM=<template> -DTO=<data directory> -P refresh_data.cmake")
endif()

file(GLOB_RECURSE built RELATIVE ${FROM} ${FROM}/*)
list(SORT built)
set(guides_wanted TRUE)
if(EXISTS ${TO}/sorvel.sgl)
  set(guides_wanted FALSE)
endif()

set(guide_list "")
foreach(f IN LISTS built)
  # Hidden files are the build's own bookkeeping (its stamp).
  if(f MATCHES "(^|/)\\.")
    continue()
  endif()
  if(f STREQUAL "sorvel.cfg")
    if(NOT EXISTS ${TO}/sorvel.cfg)
      configure_file(${FROM}/${f} ${TO}/${f} COPYONLY)
    endif()
  elseif(f MATCHES "^[^/]*\\.sgl$")
    if(guides_wanted)
      if(f STREQUAL "sorvel.sgl")
        set(guide_list ${f})
      else()
        configure_file(${FROM}/${f} ${TO}/${f} COPYONLY)
      endif()
    endif()
  else()
    configure_file(${FROM}/${f} ${TO}/${f} COPYONLY)
  endif()
endforeach()
# The guide list last: it is what marks the set complete.
if(guide_list)
  configure_file(${FROM}/${guide_list} ${TO}/${guide_list} COPYONLY)
endif()
