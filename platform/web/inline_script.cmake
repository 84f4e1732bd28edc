# Writes OUTPUT: the page PAGE with its <script defer src="portrait.js">
# replaced by SCRIPT's text inline at the end of the body, and its early
# fetch of portrait.wasm (which SCRIPT holds) taken out, so the one file
# needs nothing beside it.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} contains </script and cannot be inlined")
endif()
string(REGEX REPLACE "<link rel=\"preload\" href=\"portrait.wasm\"[^>]*>\n<script>\n  // The module is fetched[^<]*</script>\n"
       "" page "${page}")
foreach(tag "<script defer src=\"portrait.js\"></script>\n" "</body>")
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${tag}")
  endif()
endforeach()
string(FIND "${page}" "portrait.wasm" preload)
if(NOT preload EQUAL -1)
  message(FATAL_ERROR "${PAGE} still names portrait.wasm once its early fetch is taken out")
endif()
string(REPLACE "<script defer src=\"portrait.js\"></script>\n" "" page "${page}")
string(REPLACE "</body>" "<script>\n${script}</script>\n</body>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
