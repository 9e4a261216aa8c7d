# What the package tool refuses to pack, its listing of a package without
# members, and its help: cmake -DTOOL=<brevant_package> -DWORK=<dir>
# [-DEMULATOR=<command|arg|...>] [-DOPENSSL=<openssl>] -DFIXED_KEY=<text>
# -DFIXED_IV=<text> -P this file.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty" "${WORK}/no_members/sub.d")
file(WRITE "${WORK}/no_members/abc" "too short a name")
file(WRITE "${WORK}/no_members/sub.d/inner.txt" "not a member")
file(WRITE "${WORK}/plain.txt" "a file, not a folder")
file(WRITE "${WORK}/pass.txt" "a-passphrase-from-a-file\n")

function(run expect_rc out_var err_var)
  execute_process(COMMAND ${EMULATOR} "${TOOL}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expect_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, wanted ${expect_rc}\n${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

# Each refusal says why, exits 1, prints no success and writes no package,
# with every kind of key.
set(refusals
  "missing|No such file or directory"
  "plain.txt|is not a folder"
  "empty|holds no regular file"
  "no_members|holds no regular file")
foreach(key_args "" "--fixed-key" "--passphrase-file;${WORK}/pass.txt")
  foreach(refusal ${refusals})
    string(REPLACE "|" ";" refusal "${refusal}")
    list(GET refusal 0 folder)
    list(GET refusal 1 reason)
    set(output "${WORK}/out.pkg")
    run(1 out err pack "${WORK}/${folder}" "${output}" ${key_args})
    if(NOT err MATCHES "${reason}")
      message(FATAL_ERROR "pack ${folder} ${key_args}: printed [${err}], wanted the reason [${reason}]")
    endif()
    if(out MATCHES "success")
      message(FATAL_ERROR "pack ${folder} ${key_args}: reported [${out}]")
    endif()
    if(EXISTS "${output}")
      message(FATAL_ERROR "pack ${folder} ${key_args}: wrote ${output}")
    endif()
  endforeach()
endforeach()

# A package made from no files (as the writer makes for its own callers):
# 16 zero plaintext bytes under the fixed key, which lists no member.
if(OPENSSL)
  execute_process(COMMAND head -c 16 /dev/zero OUTPUT_FILE "${WORK}/zeros" RESULT_VARIABLE rc)
  string(HEX "${FIXED_KEY}" key)
  string(LENGTH "${key}" key_digits)
  math(EXPR fill "64 - ${key_digits}")
  string(REPEAT "0" ${fill} zeros)
  string(HEX "${FIXED_IV}" iv)
  execute_process(COMMAND "${OPENSSL}" enc -aes-256-cbc -nopad -K "${key}${zeros}" -iv "${iv}"
                          -in "${WORK}/zeros" -out "${WORK}/nothing.pkg" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "openssl could not encipher the empty package")
  endif()
  run(0 out err list "${WORK}/nothing.pkg" --fixed-key)
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "list of a package without members printed [${out}]")
  endif()
endif()

# The help names every option and exits 0; a usage error points to it.
run(0 out err --help)
foreach(option pack list --passphrase-file --fixed-key --help)
  string(FIND "${out}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--help does not name ${option}:\n${out}")
  endif()
endforeach()
run(2 out err pack)
if(NOT err MATCHES "--help")
  message(FATAL_ERROR "a usage error printed [${err}]")
endif()
file(REMOVE_RECURSE "${WORK}")
