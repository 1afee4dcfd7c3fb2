cmake_minimum_required(VERSION 3.25)
# Puts the page's style and scripts, and the module (its WebAssembly already
# inlined), into index.html: one file that opens from anywhere.
#   cmake -DSOURCE_DIR=web -DMODULE=vorn-web.js -DOUTPUT=page.html -DVERSION=x -P Inline.cmake
file(READ ${SOURCE_DIR}/index.html html)
file(READ ${SOURCE_DIR}/page.css css)
file(READ ${SOURCE_DIR}/canvas.js canvas)
file(READ ${SOURCE_DIR}/page.js script)
# The page's documents (new ones, share links, kept work) go before the page
# script, which installs them.
foreach(part share recovery document)
  file(READ ${SOURCE_DIR}/${part}.js ${part})
  string(PREPEND script "${${part}}\n")
endforeach()
file(READ ${MODULE} module)
# A script must not close its own element early.
foreach(part canvas script module)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "@VERSION@" "${VERSION}" html "${html}")
string(REPLACE "/*@STYLE@*/" "${css}" html "${html}")
string(REPLACE "/*@CANVAS@*/" "${canvas}" html "${html}")
string(REPLACE "/*@PAGE@*/" "${script}" html "${html}")
# Last: the module is large and its text is not looked into.
string(REPLACE "/*@MODULE@*/" "${module}" html "${html}")
file(WRITE ${OUTPUT}.part "${html}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
