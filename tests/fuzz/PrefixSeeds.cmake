# cmake -DOUT=DIR -DPREFIX=C -DFILES="a;b" -P PrefixSeeds.cmake
# Copies each file into OUT with the byte PREFIX in front, which tells the content fuzzer
# what kind of file it is.
foreach(file IN LISTS FILES)
  file(READ ${file} text)
  get_filename_component(name ${file} NAME)
  file(WRITE ${OUT}/${PREFIX}-${name} "${PREFIX}${text}")
endforeach()
