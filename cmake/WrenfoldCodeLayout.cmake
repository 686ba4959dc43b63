# The executable's code in the order it runs. The kernel maps a file's code 64 KB around each page fault, so
# functions that start-up and rest run, scattered over the text, keep most of it resident. With
# WRENFOLD_CODE_LAYOUT every function and datum gets a section of its own (set on wrenfold_options), the link
# drops those nothing reaches and places first the functions bench/code-order.txt names (written by
# bench/code_order.py from a profile), which takes LLVM's linker (CMakeLists.txt): the GNU linker of this
# toolchain has no ordering option. GCC's link-time optimisation is left off: it needs a linker that loads
# GCC's plugin, which LLVM's does not.
set(WRENFOLD_CODE_ORDER_FILE "${CMAKE_SOURCE_DIR}/bench/code-order.txt")

include(CheckCXXSourceCompiles)

# wrenfold_executable_layout(TARGET): the link options of the taskbar's executable.
function(wrenfold_executable_layout target)
  set(linker_options "")
  if(WRENFOLD_CODE_LAYOUT)
    if(WRENFOLD_LLD_LINKS)
      # A name the code no longer defines is only left out of the order (a check in the tests keeps their
      # share small), so stale names are not reported at every link.
      list(APPEND linker_options "-Wl,--symbol-ordering-file=${WRENFOLD_CODE_ORDER_FILE}"
           "-Wl,--no-warn-symbol-ordering")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${WRENFOLD_CODE_ORDER_FILE}")
    else()
      message(WARNING "LLVM's linker (lld) not found: the executable's code is linked in the default order")
    endif()
    list(APPEND linker_options "-Wl,--gc-sections")
  endif()
  # The executable's 4,400 relative relocations packed as bitmaps (DT_RELR) instead of 24-byte entries: the
  # dynamic loader reads and keeps resident about 100 KB less at every start. The C library loads such a file
  # only when the linker also names its GLIBC_ABI_DT_RELR version, which `-z pack-relative-relocs` does; LLVM's
  # linker before 15 knows only a spelling that leaves the version out (the program then does not start) and
  # takes any -z value as a mere warning, so that warning fails the check.
  set(CMAKE_REQUIRED_LINK_OPTIONS ${WRENFOLD_LLD_OPTIONS} "-Wl,-z,pack-relative-relocs")
  check_cxx_source_compiles("int main() { return 0; }" WRENFOLD_CHOSEN_LINKER_PACKS_RELATIVE_RELOCS
                            FAIL_REGEX "unknown -z value")
  if(WRENFOLD_CHOSEN_LINKER_PACKS_RELATIVE_RELOCS)
    list(APPEND linker_options "-Wl,-z,pack-relative-relocs")
  endif()
  target_link_options(${target} PRIVATE ${linker_options})
endfunction()
