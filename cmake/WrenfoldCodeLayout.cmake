# The executable's code in the order it runs. The kernel maps a file's code 64 KB around each page fault, so
# functions that start-up and rest run, scattered over the text, keep most of it resident. With
# WRENFOLD_CODE_LAYOUT every function and datum gets a section of its own (set on wrenfold_options), the link
# drops those nothing reaches and places first the functions bench/code-order.txt names (written by
# bench/code_order.py from a profile), which takes LLVM's linker: the GNU linker of this toolchain has no
# ordering option. GCC's link-time optimisation is left off: it needs a linker that loads GCC's plugin, which
# LLVM's does not.
set(WRENFOLD_CODE_ORDER_FILE "${CMAKE_SOURCE_DIR}/bench/code-order.txt")

include(CheckLinkerFlag)

# wrenfold_executable_layout(TARGET): the link options of the taskbar's executable.
function(wrenfold_executable_layout target)
  set(linker_options "")
  if(WRENFOLD_CODE_LAYOUT)
    set(CMAKE_REQUIRED_LINK_OPTIONS "-fuse-ld=lld")
    check_linker_flag(CXX "-Wl,--symbol-ordering-file=${WRENFOLD_CODE_ORDER_FILE}" WRENFOLD_LINKER_ORDERS_SYMBOLS)
    if(WRENFOLD_LINKER_ORDERS_SYMBOLS)
      # A name the code no longer defines is only left out of the order (a check in the tests keeps their
      # share small), so stale names are not reported at every link.
      list(APPEND linker_options "-fuse-ld=lld" "-Wl,--symbol-ordering-file=${WRENFOLD_CODE_ORDER_FILE}"
           "-Wl,--no-warn-symbol-ordering")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${WRENFOLD_CODE_ORDER_FILE}")
    else()
      message(WARNING "LLVM's linker (lld) not found: the executable's code is linked in the default order")
      unset(CMAKE_REQUIRED_LINK_OPTIONS)
    endif()
    list(APPEND linker_options "-Wl,--gc-sections")
  endif()
  # The executable's 4,400 relative relocations packed as bitmaps (DT_RELR) instead of 24-byte entries: the
  # dynamic loader reads and keeps resident about 100 KB less at every start. LLVM's linker before 15 knows
  # only its own spelling of it (and takes every linker's -z spelling as a mere warning).
  if(WRENFOLD_LINKER_ORDERS_SYMBOLS)
    check_linker_flag(CXX "-Wl,--pack-dyn-relocs=relr" WRENFOLD_LLD_PACKS_RELATIVE_RELOCS)
    if(WRENFOLD_LLD_PACKS_RELATIVE_RELOCS)
      list(APPEND linker_options "-Wl,--pack-dyn-relocs=relr")
    endif()
  else()
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" WRENFOLD_LINKER_PACKS_RELATIVE_RELOCS)
    if(WRENFOLD_LINKER_PACKS_RELATIVE_RELOCS)
      list(APPEND linker_options "-Wl,-z,pack-relative-relocs")
    endif()
  endif()
  target_link_options(${target} PRIVATE ${linker_options})
endfunction()
