# Preprocesses the probes with the engine's include directories; see CMakeLists.txt beside this file.
set(engine_flags "")
foreach(dir IN LISTS ENGINE_DIRS)
  list(APPEND engine_flags "-I${dir}")
endforeach()

function(preprocess probe result_var err_var)
  execute_process(COMMAND ${CXX} -std=c++20 -E -o /dev/null ${ARGN} -x c++ ${PROBES}/${probe}
    RESULT_VARIABLE result ERROR_VARIABLE err)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

preprocess(reaches_engine.probe result err ${engine_flags})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "an engine header is not reachable from the engine's include root:\n${err}")
endif()

preprocess(reaches_game.probe result err -I${REPO})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game probe does not preprocess even with the repository root:\n${err}")
endif()

preprocess(reaches_game.probe result err ${engine_flags})
if(result EQUAL 0)
  message(FATAL_ERROR "a game header is reachable from the engine's include root")
endif()
if(NOT err MATCHES "game/RoundsData.h")
  message(FATAL_ERROR "the game probe failed for another reason:\n${err}")
endif()
