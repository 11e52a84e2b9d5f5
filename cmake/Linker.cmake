# LLVM's linker links the large test programs in well under half the time of
# the default one; every build links some thirty programs.
find_program(TARVOK_LLD ld.lld)
if(TARVOK_LLD)
  add_link_options(-fuse-ld=lld)
endif()
