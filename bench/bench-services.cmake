# The PNG encoder is timed against libpng at the same zlib level.
pkg_check_modules(BENCH_SERVICES_LIBPNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(bench-services PRIVATE PkgConfig::BENCH_SERVICES_LIBPNG)
