# mold links the large test programs in a fraction of the time of the
# default linker; every build links some thirty programs. Not LLVM's linker:
# Debian's lld 14 linked GCC's exception tables of a multi-file compile unit
# so that an exception thrown in one of its functions was never caught by
# the handler around the call (std::terminate instead).
find_program(TARVOK_MOLD mold)
if(TARVOK_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
