# Builds Wordpluck.dll unstripped and with debug information, in a build of its own, and puts beside it
# the end-to-end test program and what that program loads, so that the program tests that DLL:
#   cmake -DSOURCE=dir -DBINARY=dir -DTOOLCHAIN=file -DPROGRAM=exe -DRUNTIME=dll -P unstripped-dll.cmake
# The debug information gives the image's sections long names (kept in its string table, so the
# section table holds only their numbers): the DLL must load and behave the same with them.
foreach(name SOURCE BINARY TOOLCHAIN PROGRAM RUNTIME)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "unstripped-dll.cmake needs -D${name}=...")
  endif()
endforeach()
set(bin "${BINARY}/bin")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
          -DCMAKE_BUILD_TYPE=Debug -DWORDPLUCK_DLL_ONLY=ON -DWORDPLUCK_STRIP=OFF -DWORDPLUCK_DLL_DIR=${bin}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the unstripped DLL failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel 4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the unstripped DLL failed")
endif()
file(COPY ${PROGRAM} ${RUNTIME} DESTINATION ${bin})
