# Read by cpack as it makes the package: every file in it carries the time of
# the source's last commit instead of the time it was built, so that two
# builds of one commit give the same package, byte for byte. A time given by
# the caller in SOURCE_DATE_EPOCH wins; outside a git checkout the files keep
# their own times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "@PROJECT_SOURCE_DIR@" log -1 --format=%ct
                  OUTPUT_VARIABLE zelvora_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE zelvora_git_status ERROR_QUIET)
  if(zelvora_git_status EQUAL 0 AND zelvora_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${zelvora_commit_time}")
  endif()
endif()
