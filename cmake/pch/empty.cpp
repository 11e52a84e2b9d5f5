// Compiles the shared precompiled header once; see Precompiled.cmake.
