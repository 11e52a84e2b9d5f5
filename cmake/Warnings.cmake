# Our own code builds warning-free with these; third-party headers come in as
# SYSTEM includes (see Dependencies.cmake) so their warnings are not ours.
add_library(tarvok_warnings INTERFACE)
target_compile_options(tarvok_warnings INTERFACE -Wall -Wextra)
