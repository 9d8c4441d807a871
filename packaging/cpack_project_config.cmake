# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): dates the package at SOURCE_DATE_EPOCH, taken from the sources now rather than when the build folder was configured.
# CPack sets every entry of the .deb and of its control and data archives to that date, and
# leaves the date out of their gzip headers, whenever SOURCE_DATE_EPOCH is in its environment.
include("${CPACK_VIJFRAAD_SOURCE_DIR}/cmake/SourceDateEpoch.cmake")
vijfraad_source_date_epoch(epoch "${CPACK_VIJFRAAD_SOURCE_DIR}" origin)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
message(STATUS "CPack: the package is dated ${epoch}, from ${origin}")
