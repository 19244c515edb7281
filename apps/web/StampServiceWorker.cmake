# Writes the site's service worker with a version drawn from everything it caches, so a new
# build gets a fresh cache and the old one is dropped.
#   cmake -DSITE=... -DTEMPLATE=... -P StampServiceWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false ${SITE}/*)
list(FILTER files EXCLUDE REGEX "/clips/|/sw\\.js$")
list(SORT files)
set(digest "")
foreach(f ${files})
  file(SHA256 ${f} one)
  string(APPEND digest ${one})
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@TAPEPLAY_SITE_VERSION@" ${version} text "${text}")
file(WRITE ${SITE}/sw.js.new "${text}")
file(COPY_FILE ${SITE}/sw.js.new ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.new)
