# Whole-program tests of korvant's run control: the dialogue, the devices,
# what a run makes of its data file, and the installed program, against the
# expected files in data/run; each test runs in a scratch folder of its own.
korvant_test(run_program_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/run_binary_test.cc
          ${CMAKE_CURRENT_SOURCE_DIR}/run_command_line_test.cc
          ${CMAKE_CURRENT_SOURCE_DIR}/run_data_test.cc
          ${CMAKE_CURRENT_SOURCE_DIR}/run_dialogue_test.cc
  LIBS korvant_run
  DEFINITIONS KORVANT_RUN_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/run"
              EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
              KORVANT_BINARY="$<TARGET_FILE:korvant>"
              KORVANT_CMAKE="${CMAKE_COMMAND}"
              KORVANT_BUILD_DIR="${CMAKE_BINARY_DIR}"
  PROGRAMS korvant)
