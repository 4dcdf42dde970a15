# Fails when a whole-app run left anything in the home folder it was given,
# and clears it for the next run.
if(EXISTS "${HOME}")
  file(GLOB_RECURSE _left LIST_DIRECTORIES true "${HOME}/*")
  file(REMOVE_RECURSE "${HOME}")
  message(FATAL_ERROR "a run wrote into the home folder ${HOME}: ${_left}")
endif()
