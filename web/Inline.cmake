cmake_minimum_required(VERSION 3.25)
# Puts the page's style and scripts, and the module (its WebAssembly already
# inlined), into index.html: one file that opens from anywhere.
#   cmake -DSOURCE_DIR=web -DMODULE=vorn-web.js -DOUTPUT=page.html -DVERSION=x -P Inline.cmake
file(READ ${SOURCE_DIR}/index.html html)
file(READ ${SOURCE_DIR}/page.css css)
file(READ ${SOURCE_DIR}/canvas.js canvas)
file(READ ${SOURCE_DIR}/menus.js menus)
file(READ ${SOURCE_DIR}/page.js script)
file(READ ${SOURCE_DIR}/export.js export)
# The GIF encoder, from the npm registry at the version package-lock.json
# pins (npm ci in web/), with its licence; its CommonJS build given an exports
# object of its own.
set(gifenc_dir ${SOURCE_DIR}/node_modules/gifenc)
if(NOT EXISTS ${gifenc_dir}/dist/gifenc.js)
  message(FATAL_ERROR "${gifenc_dir} is missing: run npm ci in ${SOURCE_DIR} (tests/web/build-web.sh does)")
endif()
file(READ ${gifenc_dir}/dist/gifenc.js gifenc_code)
file(READ ${gifenc_dir}/LICENSE.md gifenc_licence)
file(READ ${gifenc_dir}/package.json gifenc_package)
string(JSON gifenc_version GET "${gifenc_package}" version)
string(REGEX REPLACE "//# sourceMappingURL=[^\n]*" "" gifenc_code "${gifenc_code}")
# Its code without comment lines and indentation, as the page's own scripts
# below (it has no template strings, so no text of its changes).
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" gifenc_code "${gifenc_code}")
string(REGEX REPLACE "\n[ ]+" "\n" gifenc_code "${gifenc_code}")
string(REPLACE "*/" "* /" gifenc_licence "${gifenc_licence}")
set(gifenc "/* gifenc ${gifenc_version}, bundled from the npm registry.\n${gifenc_licence}*/\nconst GifEnc = (() => {\nconst exports = {};\n${gifenc_code}\nreturn exports;\n})();")
# The page's documents (new ones, share links, kept work) go before the page
# script, which installs them.
foreach(part share recovery document shape)
  file(READ ${SOURCE_DIR}/${part}.js ${part})
  string(PREPEND script "${${part}}\n")
endforeach()
file(READ ${MODULE} module)
# The page's own scripts without their comment lines and indentation: the
# page stays small; the sources keep them.
foreach(part canvas menus script export)
  string(REGEX REPLACE "\n[ ]*//[^\n]*" "" ${part} "${${part}}")
  string(REGEX REPLACE "\n[ ]+" "\n" ${part} "${${part}}")
endforeach()
# A script must not close its own element early.
foreach(part canvas menus script export gifenc module)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
string(REPLACE "@VERSION@" "${VERSION}" html "${html}")
string(REPLACE "/*@STYLE@*/" "${css}" html "${html}")
string(REPLACE "/*@CANVAS@*/" "${canvas}" html "${html}")
string(REPLACE "/*@MENUS@*/" "${menus}" html "${html}")
string(REPLACE "/*@GIFENC@*/" "${gifenc}" html "${html}")
string(REPLACE "/*@EXPORT@*/" "${export}" html "${html}")
string(REPLACE "/*@PAGE@*/" "${script}" html "${html}")
# Last: the module is large and its text is not looked into.
string(REPLACE "/*@MODULE@*/" "${module}" html "${html}")
file(WRITE ${OUTPUT}.part "${html}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
