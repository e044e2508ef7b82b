# Writes SITE/sw.js: the worker of web/sw.js (TEMPLATE) headed by the
# version of this build, a digest of every file of the site, and each of
# those files with its SHA-256, which the worker checks before it takes the
# build. Run as: cmake -DSITE=... -DTEMPLATE=... -P service_worker.cmake

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(names "")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND digests "${f} ${digest}\n")
  string(APPEND names "'${f}': '${digest}', ")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
file(WRITE ${SITE}/sw.js.new "const version = '${version}';\nconst siteDigests = { ${names}};\n${worker}")
file(RENAME ${SITE}/sw.js.new ${SITE}/sw.js)
