# Whole-program tests of the dalmeno calculator: console answers in, the
# console text, sheet file and printer output compared byte for byte with
# the expected files of data/dalmeno/.
korvant_test(dalmeno_run_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dalmeno_run_test.cc
  LIBS dalmeno_core
  DEFINITIONS DALMENO_DATA="${CMAKE_CURRENT_LIST_DIR}/data/dalmeno")
korvant_test(dalmeno_program_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dalmeno_program_test.cc
  LIBS dalmeno_core
  DEFINITIONS DALMENO_DATA="${CMAKE_CURRENT_LIST_DIR}/data/dalmeno"
              DALMENO_PROGRAM="$<TARGET_FILE:dalmeno>"
  PROGRAMS dalmeno)
