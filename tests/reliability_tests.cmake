# Bad input and faults: one table of cases per program, each run as a whole
# in a scratch folder, with what its output files hold afterwards.
korvant_test(reliability_korvant_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/reliability_korvant_test.cc
  LIBS korvant_run)
if(TARGET reliability_korvant_test)
  target_compile_definitions(reliability_korvant_test PRIVATE
    KORVANT_RELIABILITY_DATA="${CMAKE_CURRENT_LIST_DIR}/data/reliability"
    KORVANT_RUN_DATA="${CMAKE_CURRENT_LIST_DIR}/data/run"
    KORVANT_BINARY="$<TARGET_FILE:korvant>")
  add_dependencies(reliability_korvant_test korvant)
endif()
korvant_test(reliability_dalmeno_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/reliability_dalmeno_test.cc
  LIBS dalmeno_core)
if(TARGET reliability_dalmeno_test)
  target_compile_definitions(reliability_dalmeno_test PRIVATE
    DALMENO_DATA="${CMAKE_CURRENT_LIST_DIR}/data/dalmeno"
    DALMENO_PROGRAM="$<TARGET_FILE:dalmeno>")
  add_dependencies(reliability_dalmeno_test dalmeno)
endif()
if(TARGET korvant-plot)
  korvant_test(reliability_plot_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/reliability_plot_test.cc
    LIBS test_support)
  if(TARGET reliability_plot_test)
    target_compile_definitions(reliability_plot_test PRIVATE
      PLOT_BINARY="$<TARGET_FILE:korvant-plot>")
    add_dependencies(reliability_plot_test korvant-plot)
  endif()
endif()
