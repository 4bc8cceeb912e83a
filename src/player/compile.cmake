# cmake -DJAVAC= -DJAVA= -DECJ= -DSOURCE=src/player -DOUT=bin/player -DWORK=scratch -P compile.cmake
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT}/classes ${OUT}/phone ${WORK}/api ${WORK}/stubs)
file(GLOB_RECURSE api ${SOURCE}/api/*.java)
file(GLOB_RECURSE player ${SOURCE}/runner/*.java ${SOURCE}/desktop/*.java)
run(${JAVAC} -nowarn -encoding UTF-8 -d ${OUT}/classes ${api} ${player})
# The stubs are made from the API alone, so no player class leaks into them.
run(${JAVAC} -nowarn -encoding UTF-8 -d ${WORK}/api ${api})
run(${JAVA} ${SOURCE}/tools/PhoneStubs.java ${SOURCE}/cldc11-midp20.txt ${WORK}/api ${WORK}/stubs)
file(GLOB_RECURSE stubs ${WORK}/stubs/*.java)
file(MAKE_DIRECTORY ${WORK}/empty)
run(${ECJ} -source 1.3 -target 1.1 -nowarn -encoding UTF-8 -bootclasspath ${WORK}/empty -d ${OUT}/phone ${stubs})
file(TOUCH ${OUT}/build.stamp)
