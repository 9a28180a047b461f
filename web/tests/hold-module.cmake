# cmake -DPAGE=DIR -DOUT=DIR -P hold-module.cmake: the page of PAGE, copied
# to OUT, whose program's module comes only when the page's
# window.arithdemoHeld() is called: each module script holds it back, as a
# slow network or device brings it late, long after the page is there.
file(REMOVE_RECURSE ${OUT})
file(COPY ${PAGE}/ DESTINATION ${OUT})
# The build for JSPI comes in the page itself, which nothing could hold
# back: here it is taken out into a script of its own, which the loader
# asks for where the page holds none, as it asks for the Asyncify build.
file(READ ${OUT}/index.html page)
string(REGEX MATCH "<script type=\"text/plain\" id=\"module-jspi\">[^<]*</script>" block "${page}")
if(NOT block)
  message(FATAL_ERROR "${PAGE}/index.html holds no build for JSPI")
endif()
string(REGEX REPLACE "^<[^>]*>([^<]*)</script>$" "\\1" base64 "${block}")
string(REPLACE "${block}" "" page "${page}")
file(WRITE ${OUT}/index.html "${page}")
file(WRITE ${OUT}/module-jspi.js "'use strict';\nwindow.arithdemoModule('${base64}');\n")
foreach(way jspi asyncify)
  set(script ${OUT}/module-${way}.js)
  file(READ ${script} text)
  string(REPLACE "window.arithdemoModule(" "window.arithdemoHeld = () => window.arithdemoModule("
    held "${text}")
  if(held STREQUAL text)
    message(FATAL_ERROR "${script} hands over no module through window.arithdemoModule()")
  endif()
  file(WRITE ${script} "${held}")
endforeach()
# Copied files keep their times: the page's own is the one made now.
file(TOUCH ${OUT}/index.html)
