# cmake -DPAGE=DIR -DOUT=DIR -P hold-module.cmake: the page of PAGE, copied
# to OUT, whose program's module comes only when the page's
# window.arithdemoHeld() is called: each module script holds it back, as a
# slow network or device brings it late, long after the page is there.
file(REMOVE_RECURSE ${OUT})
file(COPY ${PAGE}/ DESTINATION ${OUT})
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
