# Installs the Regrava component of a build into a fresh prefix, builds consumer.cpp
# against nothing but that prefix, and runs it.
# Variables: BUILD_DIR, PREFIX, SOURCE, CXX, FLAGS (a ;-list, may be empty).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component regrava --prefix ${PREFIX}
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "installing the regrava component failed")
endif()
execute_process(COMMAND ${CXX} -std=c++20 ${FLAGS} -I${PREFIX}/include ${SOURCE} -o ${PREFIX}/consumer
                        -L${PREFIX}/lib -lregrava -Wl,-rpath,${PREFIX}/lib
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building against the installed headers and library failed")
endif()
execute_process(COMMAND ${PREFIX}/consumer RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the consumer's fit failed")
endif()
