# The page stays one offline file of at most 600 KB (614,400 bytes), its
# module, scripts and style included.
#   cmake -DPAGE=vorn-tactics.html -P CheckSize.cmake
cmake_minimum_required(VERSION 3.25)
set(limit 614400)
file(SIZE ${PAGE} size)
if(size GREATER limit)
  message(FATAL_ERROR "${PAGE} is ${size} bytes: more than 600 KB (${limit} bytes)")
endif()
message(STATUS "${PAGE}: ${size} bytes of at most ${limit}")
