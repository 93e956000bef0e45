# How the suite's source checks end: each finding on a line of its own, unwrapped, so that it can
# be found in the output, then a failure that counts them; without findings, the summary.
function(px5_check_end findings what summary)
  if(findings)
    foreach(_f IN LISTS findings)
      message(NOTICE "${_f}")
    endforeach()
    list(LENGTH findings _n)
    message(FATAL_ERROR "${_n} ${what} (listed above)")
  endif()
  message(STATUS "${summary}")
endfunction()
