# Whole-program tests of the korvant analysis: studies run in-process in a
# fresh directory, their results, listing and console compared byte for byte
# with data/analysis/; and the physics of an example study against an
# independent double-precision computation.
korvant_test(analysis_run_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/analysis_run_test.cc
          ${CMAKE_CURRENT_LIST_DIR}/analysis_physics_test.cc
  LIBS korvant_run
  DEFINITIONS KORVANT_ANALYSIS_DATA="${CMAKE_CURRENT_LIST_DIR}/data/analysis"
              KORVANT_EXAMPLES="${CMAKE_CURRENT_LIST_DIR}/../examples")
