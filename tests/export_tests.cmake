# Whole-program tests of korvant-export: the workbook and CSV files of the
# example studies and of an archive file, read back by openpyxl, pandas and
# LibreOffice Calc, and its errors.
if(TARGET korvant-export)
  korvant_test(export_program_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/export_program_test.cc
    DEFINITIONS KORVANT_BINARY="$<TARGET_FILE:korvant>"
                EXPORT_BINARY="$<TARGET_FILE:korvant-export>"
                EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
                EXPORT_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/export"
                EXPORT_CHECK="${CMAKE_CURRENT_SOURCE_DIR}/export/check_export.py"
    PROGRAMS korvant korvant-export)
endif()
# Bad input and faults: collisions of outputs, pipes, outputs put in place
# when whole, the console and the stop signals.
if(TARGET korvant-export)
  korvant_test(reliability_export_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/reliability_export_test.cc
    DEFINITIONS EXPORT_BINARY="$<TARGET_FILE:korvant-export>"
                EXPORT_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/export"
    PROGRAMS korvant-export)
endif()
