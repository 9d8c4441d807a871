# The one date every packed artefact carries (SOURCE_DATE_EPOCH): the environment's, else the last commit's (of more than the Windows signatures), else the newest changelog entry's.
#
# vijfraad_source_date_epoch(<variable> <source folder> [<origin variable>]) sets <variable> to
# the date in whole seconds since 1970 (UTC) and <origin variable> to where it came from. It
# works in a project and in a `cmake -P` script alike, so the date is taken when the artefact
# is packed, not when the build folder was configured.
#
# Run as a script, `cmake -DSOURCE_DIR=<folder> -DOUTPUT=<file> -P SourceDateEpoch.cmake` writes
# the date to <file>, touching it only when the date changed: what is packed depends on that file,
# so a new commit repacks it and an unchanged one does not.

function(vijfraad_source_date_epoch variable source_dir)
  set(origin "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    # A malformed date is an error, not a reason to fall back on another one.
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a whole number of seconds")
    endif()
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(origin "the environment's SOURCE_DATE_EPOCH")
  endif()

  # The last commit's date, if the source folder is a clone of its own: sources unpacked inside
  # some other repository must not take that one's date. A commit of the Windows signatures
  # alone does not count: they are made for the files of the commit before (docs/signing.md).
  if(origin STREQUAL "")
    find_program(VIJFRAAD_GIT git)
    if(VIJFRAAD_GIT)
      execute_process(COMMAND "${VIJFRAAD_GIT}" -C "${source_dir}" rev-parse --show-toplevel
        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
      get_filename_component(top "${top}" REALPATH)
      get_filename_component(source_real "${source_dir}" REALPATH)
      if(status EQUAL 0 AND top STREQUAL source_real)
        execute_process(COMMAND "${VIJFRAAD_GIT}" -C "${source_dir}" log -1 --format=%ct -- . ":(exclude)packaging/windows/signatures"
          OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
        if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
          set(origin "the last commit")
        endif()
      endif()
    endif()
  endif()

  # Sources without their history: the date of the newest release in the Debian changelog,
  # from its first trailer line (" -- Name <address>  Mon, 14 Dec 2026 12:00:00 +0000").
  if(origin STREQUAL "")
    set(changelog "${source_dir}/debian/changelog")
    if(EXISTS "${changelog}")
      file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
    else()
      set(trailer "")
    endif()
    set(date_pattern
      ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
    if(NOT trailer MATCHES "${date_pattern}")
      message(FATAL_ERROR "${source_dir} is no git clone and ${changelog} has no dated entry: "
                          "set SOURCE_DATE_EPOCH to the sources' date")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(month_name ${CMAKE_MATCH_2})
    set(year ${CMAKE_MATCH_3})
    math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND month_names "${month_name}" month)
    if(month LESS 0)
      message(FATAL_ERROR "${changelog}: \"${month_name}\" is no month")
    endif()
    # Days since 1970 of a Gregorian date (Howard Hinnant's days_from_civil): years are counted
    # from 1 March, so that the leap day falls last.
    if(month LESS 2)
      math(EXPR year "${year} - 1")
    endif()
    math(EXPR march_month "(${month} + 10) % 12")
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${march_month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
      "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + ${seconds} - ${offset}")
    set(origin "the newest entry of debian/changelog")
  endif()

  set(${variable} "${epoch}" PARENT_SCOPE)
  if(ARGC GREATER 2)
    set(${ARGV2} "${origin}" PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED SOURCE_DIR OR NOT DEFINED OUTPUT)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<folder> -DOUTPUT=<file> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  vijfraad_source_date_epoch(epoch "${SOURCE_DIR}")
  file(WRITE "${OUTPUT}.new" "${epoch}\n")
  file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.new")
endif()
