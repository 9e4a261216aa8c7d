# Round trip through the package tool: cmake -DTOOL=<brevant_package> -DWORK=<dir>
# [-DEMULATOR=<command|arg|...>] -P this file.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src/sub.d")
file(WRITE "${WORK}/src/a.txt" "xyz")
file(WRITE "${WORK}/src/b.bin" "")
file(WRITE "${WORK}/src/abc" "too short a name")
file(WRITE "${WORK}/src/sub.d/inner.txt" "not a member")
file(WRITE "${WORK}/pass.txt" "a-passphrase-from-a-file\n")
file(WRITE "${WORK}/wrong.txt" "another-passphrase-entirely")

function(run expect_rc expect_out)
  execute_process(COMMAND ${EMULATOR} "${TOOL}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, wanted ${expect_rc}\n${out}${err}")
  endif()
  if(NOT "${expect_out}" STREQUAL "-" AND NOT out STREQUAL expect_out)
    message(FATAL_ERROR "${ARGN}: printed\n[${out}]\nwanted\n[${expect_out}]")
  endif()
endfunction()

set(listing "a.txt\t3\nb.bin\t0\n")
run(0 "files total size (with metadata): 48\nencryption success.\n" pack "${WORK}/src" "${WORK}/p1")
run(0 "${listing}" list "${WORK}/p1")
run(1 "encrypt failed, key is wrong\n" list "${WORK}/p1" --passphrase-file "${WORK}/wrong.txt")

run(0 - pack "${WORK}/src" "${WORK}/p2" --passphrase-file "${WORK}/pass.txt")
run(0 "${listing}" list "${WORK}/p2" --passphrase-file "${WORK}/pass.txt")
run(1 - list "${WORK}/p2")

run(0 - pack "${WORK}/src" "${WORK}/p3" --fixed-key)
run(0 "${listing}" list "${WORK}/p3" --fixed-key)

run(1 - list "${WORK}/missing")
run(1 - list "${WORK}/p1" --passphrase-file "${WORK}/missing")
# Usage errors: the passphrase is never an argument.
run(2 "" pack "${WORK}/src" "${WORK}/p4" a-passphrase-on-the-line)
run(2 "" list)
run(2 "" list "${WORK}/p1" --fixed-key --passphrase-file "${WORK}/pass.txt")
file(REMOVE_RECURSE "${WORK}")
