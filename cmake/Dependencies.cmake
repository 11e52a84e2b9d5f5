# Every third-party include directory is added as SYSTEM so that compiler
# warnings stay ours.
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS thread filesystem program_options system)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
if(TARVOK_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

add_library(tarvok_boost INTERFACE)
target_include_directories(tarvok_boost SYSTEM INTERFACE ${Boost_INCLUDE_DIRS})
target_link_libraries(tarvok_boost INTERFACE Boost::thread Boost::filesystem
                      Boost::program_options Boost::system Threads::Threads)
# boost::bind placeholders in the global namespace are deprecated noise.
target_compile_definitions(tarvok_boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS
                           BOOST_ALLOW_DEPRECATED_HEADERS)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(tarvok_bullet INTERFACE)
target_include_directories(tarvok_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(tarvok_bullet INTERFACE ${BULLET_LINK_LIBRARIES})

find_path(IRRLICHT_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht REQUIRED)
find_library(IRRLICHT_LIBRARY Irrlicht REQUIRED)
add_library(tarvok_irrlicht INTERFACE)
target_include_directories(tarvok_irrlicht SYSTEM INTERFACE ${IRRLICHT_INCLUDE_DIR})
target_link_libraries(tarvok_irrlicht INTERFACE ${IRRLICHT_LIBRARY})

pkg_check_modules(CEGUI REQUIRED IMPORTED_TARGET CEGUI-0 CEGUI-0-IRRLICHT CEGUI-0-NULL)
add_library(tarvok_cegui INTERFACE)
target_include_directories(tarvok_cegui SYSTEM INTERFACE ${CEGUI_INCLUDE_DIRS})
target_link_libraries(tarvok_cegui INTERFACE ${CEGUI_LINK_LIBRARIES})

pkg_check_modules(SFML_AUDIO REQUIRED IMPORTED_TARGET sfml-audio)
add_library(tarvok_sfml INTERFACE)
target_include_directories(tarvok_sfml SYSTEM INTERFACE ${SFML_AUDIO_INCLUDE_DIRS})
target_link_libraries(tarvok_sfml INTERFACE ${SFML_AUDIO_LINK_LIBRARIES})

# The statistics upload speaks https through OpenSSL; without it only plain
# http endpoints are used (and https ones are refused with a warning).
find_package(OpenSSL)
add_library(tarvok_openssl INTERFACE)
if(OpenSSL_FOUND)
  target_link_libraries(tarvok_openssl INTERFACE OpenSSL::SSL OpenSSL::Crypto)
  target_compile_definitions(tarvok_openssl INTERFACE TARVOK_HAVE_OPENSSL)
endif()

# Real key and mouse events for the end-to-end tests and the input latency
# benchmark (XTest, from libxtst-dev of scripts/install-deps).
find_package(X11)
add_library(tarvok_xtest INTERFACE)
if(X11_FOUND AND X11_Xtst_FOUND)
  target_include_directories(tarvok_xtest SYSTEM INTERFACE ${X11_INCLUDE_DIR} ${X11_Xtst_INCLUDE_PATH})
  target_link_libraries(tarvok_xtest INTERFACE ${X11_Xtst_LIB} ${X11_X11_LIB})
  set(TARVOK_HAVE_XTEST ON)
else()
  set(TARVOK_HAVE_XTEST OFF)
  message(WARNING "libXtst was not found (run scripts/install-deps): the end-to-end tests and the "
                  "key latency benchmark are left out")
endif()
